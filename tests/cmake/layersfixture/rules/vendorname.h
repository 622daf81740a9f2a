#pragma once
// The third-party header that store wraps, by its name alone: rules' flags do not find it.
#include <vendor.h>
