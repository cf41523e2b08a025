// The gap and selection popup menus, opened by the window after a paint pass
// that asked for them.
#pragma once

#include "platform/win32_tipos.h"

void MenuLacunas(HWND janela);
void MenuSelecao(HWND janela);
