// No button asks for a menu yet; the window already opens them after EndPaint.
#include "panel/menus.h"

void MenuLacunas(HWND) {}
void MenuSelecao(HWND) {}
