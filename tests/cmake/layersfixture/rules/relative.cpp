#include "windows/view.h"
