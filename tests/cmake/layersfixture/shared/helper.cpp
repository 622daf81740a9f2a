// A folder that is no layer: a library compiling this source takes it from outside its folder.
#include "rules/clean.h"
