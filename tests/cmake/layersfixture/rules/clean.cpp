// Its own folder, spelled every way, and Qt Core. Words that hold the vendor's names inside them are
// other words: myvendor_conn, VENDOR_OKish, vendor_connX.
#include "clean.h"
#include "../rules/clean.h"
#include <rules/clean.h>
#include <QString>

QString rule() {
    return {};
}
