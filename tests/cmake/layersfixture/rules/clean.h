/*
 * Declares rule(), a function returning a QString, for this folder's sources.
 */
#pragma once

#include <QString>

QString rule();
