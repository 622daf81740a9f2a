/*
 * Defines stored(), which returns 1 every time and takes no input.
 */
#include "store/store.h"

int stored() {
    return 1;
}
