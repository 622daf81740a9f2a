#pragma once

#include <QStringList>

// The windows that write records: the document windows, the catalogues, departments, staff, units,
// the factory registration and the operators, by the names the registry opens them by.
QStringList writingWindows();
// A record current in every writing window: a document of the day each document window opens on, an
// item with a line in each catalogue, a department, a staff member, a unit, the factory and an operator
// beside admin.
void seedARecordForEveryWindow();
