// The frame every page of the panel is drawn in: the back buffer a pass paints
// into and the status line across its top, with the message it shows.
#pragma once

#include "panel/estado_painel.h"

// The last report of a panel operation, shown in the status line when no
// tooltip is hovered. Kept in memory only.
constexpr int TamanhoMensagemStatus = 160;
extern char MensagemStatus[TamanhoMensagemStatus];

// Formats into MensagemStatus, cut to 159 characters.
void EscreverStatus(const char* formato, ...) __attribute__((format(printf, 1, 2)));

// What the status line shows: the hovered tooltip, else the message, else
// null (the line then reads "PAINEL PRONTO").
const char* TextoBarraStatus(const char* dicaHover);

// The back buffer for a page's pass: made when there is none, sized to the
// client area and cleared. False when it cannot be had.
bool PrepararBufferPainel(HWND janela);

// Layout of the frame.
constexpr int XBarraStatus = 8;
constexpr int YBarraStatus = 3;
constexpr int AvancoBarraStatus = 18;  // from the status line's y to the rows' running y
constexpr LICE_pixel CorFundoPagina = 0xFF0D0D0F;
