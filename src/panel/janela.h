// The panel window as the rest of the module sees it.
#pragma once

#include <string>

#include "platform/win32_tipos.h"

// Opens the panel owned by `dono`, or restores and raises it when it exists.
void CriarJanelaPainel(HWND dono, const std::string& caminhoRecursos);

// True while the panel window exists.
bool PainelAberto();
