#pragma once

#include <QString>

// Writes at path the first page of an Access database as engine ("Jet" for an .mdb, "ACE" for an .accdb)
// begins it: the bytes 00 01 00 00, the engine's name, the rest nought. Enough to be told by its header.
void writeAccessFile(const QString& path, const QString& engine);
