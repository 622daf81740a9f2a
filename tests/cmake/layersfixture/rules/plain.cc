/*
 * Defines plain() as rule()'s result, from a .cc source and .hpp header.
 */
#include "rules/plain.hpp"

QString plain() {
    return rule();
}
