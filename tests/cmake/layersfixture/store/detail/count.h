/*
 * Declares counted() in store's detail subfolder, on top of store.h.
 */
#pragma once

#include "store/store.h"

int counted();
