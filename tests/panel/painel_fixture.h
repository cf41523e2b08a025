// The panel window opened in this process against the simulated host, driven
// with the messages the system would send it. The panel's state lives as long
// as the test program, so every test starts it from the values of a fresh load.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "panel/bombear.h"
#include "panel/estado_painel.h"
#include "panel/moldura.h"
#include "panel/pagina_principal.h"
#include "support/host_fixture.h"

class PainelTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Abrir(HWND dono = nullptr) {
    Call("CriarJanelaPainel", [&] { CriarJanelaPainel(dono, pasta); });
  }
  void Fechar() { SendMessageA(JanelaPainel, WM_CLOSE, 0, 0); }

  // Mouse messages as the system sends them; every one is followed by the
  // repaint that the message loop would run next.
  void Mover(int x, int y);
  void Pressionar(int x, int y);  // left button
  void Soltar();
  void PressionarDireito(int x, int y);
  void SoltarDireito();
  void Clicar(int x, int y) {
    Pressionar(x, y);
    Soltar();
  }
  void Repintar();

  static void Bombear(int ms) { BombearMensagens(ms); }

  // Host actions run since the mark.
  void Marcar() { marca_ = host.Commands().size(); }
  std::vector<int> AcoesDesdeMarca() const;

  std::string ArquivoJanela() const { return pasta + "\\lumora_janela.ini"; }
  void EscreverArquivoJanela(const std::string& conteudo) const;
  std::string LerArquivoJanela() const;

  std::string pasta;

 private:
  std::size_t marca_ = 0;
};

// One pixel of the panel's picture.
LICE_pixel PixelPainel(int x, int y);

// The box of `largura` by `altura` pixels from (x, y) of the panel's picture
// against the same box of `esperado`; empty when they match, else the first
// differing pixels, each with what `onde` says lies there.
std::string DiferencaQuadro(LICE_IBitmap& esperado, int x, int y, int largura, int altura,
                            const std::function<std::string(int x, int y)>& onde = {});

// The status line as it is drawn for `texto`, compared with the rows of the
// panel's picture that hold it; empty when they match, else the first
// differing pixels.
std::string DiferencaBarraStatus(const char* texto);
