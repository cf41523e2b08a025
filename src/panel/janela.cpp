#include "panel/janela.h"

// The window itself is not built yet: opening is a no-op and the panel is
// never reported open, so the action's toggle state reads off.
void CriarJanelaPainel(HWND, const std::string&) {}

bool PainelAberto() { return false; }
