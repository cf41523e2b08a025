#include "slicer/fatiador.h"

LUMORA_EXPORT bool Lumora_AutoSplit(bool, int, double) { return false; }
