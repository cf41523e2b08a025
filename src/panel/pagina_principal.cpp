#include "panel/pagina_principal.h"

#include "panel/botoes_principal.h"
#include "panel/grade.h"
#include "panel/moldura.h"
#include "panel/tela_fatiador.h"

void DesenharPainel(HWND janela, HDC dc) {
  PassePainel passe;
  if (ModoFatiadorAtivo) {
    DesenharModoFatiador(janela, dc);
    return;
  }

  CalcularCliques(&MousePainel);
  FuncaoRepeticao = nullptr;

  if (!PrepararBufferPainel(janela)) return;

  int x = 0;
  int largura = 0;
  const char* dicaHover = nullptr;
  ContextoCelula contexto = {&x, &largura, &dicaHover};
  DeclararBotoesPaginaPrincipal(contexto, YBarraStatus + AvancoBarraStatus);

  // Drawn last, so it knows which button is hovered.
  DesenharBarraStatus(BufferPainel, XBarraStatus, YBarraStatus,
                      BufferPainel->getWidth() - 2 * XBarraStatus, TextoBarraStatus(dicaHover));

  if (passe.JanelaDestruida()) return;
  BitBlt(dc, 0, 0, BufferPainel->getWidth(), BufferPainel->getHeight(), BufferPainel->getDC(), 0, 0,
         SRCCOPY);
}
