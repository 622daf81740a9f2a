// A Qt header by its bare name, which only the flags of a library linking Qt Widgets find: included by
// a window, it would build.
#pragma once

#include <QWidget>
