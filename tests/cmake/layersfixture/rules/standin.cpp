#include "tests/support/standin.h"
