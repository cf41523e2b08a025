// The gap and selection popup menus. A button only asks for its menu; the
// window opens it after the paint pass that asked has ended.
#pragma once

#include "platform/win32_tipos.h"

// Each builds its menu afresh at the mouse pointer, runs the chosen command,
// reports it in the status message and has the panel repainted. "Fechar", a
// dismissal or a menu that cannot be shown runs nothing.
void MenuLacunas(HWND janela);
void MenuSelecao(HWND janela);
