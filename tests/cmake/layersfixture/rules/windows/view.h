/*
 * Declares show(), forward-declaring QWidget so no Qt Widgets header is included here.
 */
#pragma once

#include "rules/clean.h"

class QWidget;

void show(QWidget* parent);
