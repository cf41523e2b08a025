// Until the screen's tuning widgets exist, slicer mode shows its status line
// and ends like any other visit.
#include "panel/tela_fatiador.h"

#include "panel/pagina_principal.h"

void DesenharModoFatiador(HWND janela, HDC dc) {
  CalcularCliques(&MousePainel);
  if (!PrepararBufferPainel(janela)) return;
  DesenharBarraStatus(BufferPainel, XBarraStatus, YBarraStatus,
                      BufferPainel->getWidth() - 2 * XBarraStatus, "MODO FATIADOR");
  BitBlt(dc, 0, 0, BufferPainel->getWidth(), BufferPainel->getHeight(), BufferPainel->getDC(), 0, 0,
         SRCCOPY);
}

void CancelarModoFatiador() {
  if (!ModoFatiadorAtivo) return;
  ModoFatiadorAtivo = false;
  EscreverStatus("Modo Fatiador cancelado (atividade fora do painel)");
}
