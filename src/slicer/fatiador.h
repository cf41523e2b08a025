// The automatic slicer: cuts the silences out of the selected audio items.
#pragma once

#include "core/funcoes_host.h"

LUMORA_EXPORT bool Lumora_AutoSplit(bool fecharLacunas, int blocoMs, double thresholdDb);
