// The main page: its paint-and-click pass.
#pragma once

#include "panel/estado_painel.h"

// One paint-and-click pass into BufferPainel, ending with the copy to `dc`. In
// slicer mode the whole pass belongs to the slicer screen.
void DesenharPainel(HWND janela, HDC dc);
