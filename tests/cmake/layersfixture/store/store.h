/*
 * Declares stored(), the int function that store.cpp defines.
 */
#pragma once

int stored();
