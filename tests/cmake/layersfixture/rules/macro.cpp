// Includes the window header through a macro instead of a literal path.
#define VIEW "rules/windows/view.h"
#include VIEW
