/*
 * Declares plain(), a QString function, after including the header that declares rule().
 */
#pragma once

#include "rules/clean.h"

QString plain();
