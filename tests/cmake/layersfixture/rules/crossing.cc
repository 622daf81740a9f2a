// A source whose name ends in .cc, compiled by its folder's library.
#include "rules/windows/view.h"
