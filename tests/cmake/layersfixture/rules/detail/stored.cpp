// A source of a subfolder, reaching a header of a subfolder of a layer its folder does not link.
#include "store/detail/count.h"
