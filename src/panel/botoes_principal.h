// The main page's buttons: their rows, the ripple-mode flag, the region
// actions, the colour palette and the small actions that the buttons hand to
// the grid.
#pragma once

#include "panel/estado_painel.h"
#include "panel/grade.h"

// While true, "[< TRIM", "TRIM >]" and "DEL" ripple; while false they run the
// plain cuts and the host's own delete. In memory only, true at load.
extern bool RippleAtivo;

// Entry n - 1 plays region n, for n = 1 to 7.
constexpr int NumAcoesRegiao = 7;
extern const Acao AcoesRegiao[NumAcoesRegiao];

// Red, green and blue of the swatches: entries 0 to 7 in the first swatch row,
// 8 to 14 in the second beside the clearing swatch.
constexpr int NumCoresPaleta = 15;
extern const int PaletaCores[NumCoresPaleta][3];

// The Shift key is down at the moment of the call.
bool ShiftPressionado();

// With Shift down, the selected items 20 ms earlier (later); else glued to the
// item before (after) them.
void ColaOuMoveClipEsq();
void ColaOuMoveClipDir();
// The selected items 20 ms earlier (later).
void MvClipEsq();
void MvClipDir();

// The page's rows, top to bottom; `y` is the running y below the status line.
void DeclararBotoesPaginaPrincipal(ContextoCelula& contexto, int y);
