/*
 * Exports the row count from linhas.h, which the test rewrites between builds.
 */
#include "linhas.h"

extern "C" __declspec(dllexport) int Lumora_Linhas() { return LUMORA_LINHAS; }
