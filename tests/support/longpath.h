#pragma once

#include <QString>

// A path of exactly bytes bytes below folder, ending in ending: folders of up to 200 bytes each are made on
// the way, the last name before ending takes the rest, and every folder on the way is made. Empty when
// folder's path leaves no room for it.
QString pathOfLength(const QString& folder, int bytes, const QString& ending);
