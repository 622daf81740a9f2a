/*
 * Defines part() as rule(), reaching headers by three spellings of path.
 */
#include "rules/detail/part.h"
#include "part.h"
#include "../clean.h"
#include <QString>

QString part() {
    return rule();
}
