// A header of a subfolder that is no layer of its own: it is its folder's, rules'.
#pragma once

#include "rules/clean.h"

QString part();
