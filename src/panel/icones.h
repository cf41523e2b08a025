// The panel's small vector icons, drawn by name with a few kit primitives.
#pragma once

#include "lice/lice.h"

// Draws the named icon in the square of side s whose top-left corner is (x, y):
// "play", "pause", "stop", "rec", "up", "down", "left", "right", "start", "end",
// "zoom_in", "zoom_sel", "zoom_all" or "zoom_vert". Any other name draws
// nothing. Every primitive gets CorComAlfa(cor, opacidade) and the opacity.
void DesenharIcone(LICE_IBitmap* bitmap, int x, int y, float s, const char* nome, LICE_pixel cor,
                   float opacidade);

// The colour with its alpha byte replaced by trunc(255 x alpha).
LICE_pixel CorComAlfa(LICE_pixel cor, float alfa);

// Float to whole pixel, truncated toward zero, saturated to the int range
// (not a number gives 0), for coordinates worked out in single precision.
int TruncarPixel(float v);
