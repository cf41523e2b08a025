// The panel window as the rest of the module sees it.
#pragma once

#include <string>

#include "platform/win32_tipos.h"

// Opens the panel owned by `dono`, or restores and raises it when it exists.
void CriarJanelaPainel(HWND dono, const std::string& caminhoRecursos);

// True while the panel window exists.
bool PainelAberto();

// True for the panel window and its children: their keys belong to the host's
// shortcuts.
bool JanelaDoPainel(HWND janela);

// At unload: closes an open panel as the user's close does, unregisters the
// window class and frees the fonts, so nothing of the module's code is left
// for the system to call.
void EncerrarPainel();
