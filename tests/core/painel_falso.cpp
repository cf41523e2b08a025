/*
 * Records each panel opening with its owner window and folder, reports the flags tests set, and
 * counts each time the panel is let go.
 */
#include "painel_falso.h"

#include "panel/janela.h"

std::vector<AberturaPainel> AberturasPainel;
bool PainelFalsoAberto = false;

void CriarJanelaPainel(HWND dono, const std::string& caminhoRecursos) {
  AberturasPainel.push_back({dono, caminhoRecursos});
}

bool PainelAberto() { return PainelFalsoAberto; }

HWND JanelaFalsaPainel = nullptr;
int EncerramentosPainel = 0;

bool JanelaDoPainel(HWND janela) { return janela != nullptr && janela == JanelaFalsaPainel; }

void EncerrarPainel() { ++EncerramentosPainel; }
