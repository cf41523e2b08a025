// The slicer screen: the panel's second page, shown while slicer mode is on.
#pragma once

#include "panel/estado_painel.h"

// One paint-and-click pass of the slicer screen, in place of the main page's.
void DesenharModoFatiador(HWND janela, HDC dc);

// Leaves slicer mode because of activity outside the panel; does nothing when
// slicer mode is off.
void CancelarModoFatiador();
