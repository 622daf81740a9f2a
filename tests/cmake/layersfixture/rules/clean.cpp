// Its own folder, spelled every way, and Qt Core.
#include "clean.h"
#include "../rules/clean.h"
#include <rules/clean.h>
#include <QString>

QString rule() {
    return {};
}
