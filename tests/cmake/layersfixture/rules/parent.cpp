#include "../store/store.h"
