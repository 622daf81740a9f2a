// Included by no source of its folder.
#pragma once

#include "rules/clean.h"
#include "rules/windows/view.h"
