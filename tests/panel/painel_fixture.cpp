#include "panel/painel_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/casos.h"

void PainelTest::SetUp() {
  HostTest::SetUp();
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  pasta = std::string(temp) + "lumora-painel-" +
          NomeDeTeste(::testing::UnitTest::GetInstance()->current_test_info()->name());
  CreateDirectoryA(pasta.c_str(), nullptr);
  DeleteFileA(ArquivoJanela().c_str());
  host.SetResourcePath(pasta);

  MousePainel = EstadoMouse{};
  FuncaoRepeticao = nullptr;
  FaseIntermitente = false;
  PedidoMenuLacunas = PedidoMenuSelecao = false;
  ModoFatiadorAtivo = PainelTeveFoco = false;
  MensagemStatus[0] = '\0';
}

void PainelTest::TearDown() {
  // Before the host goes away: a live window would keep calling into it.
  if (JanelaPainel) DestroyWindow(JanelaPainel);
  Bombear(0);
  DeleteFileA(ArquivoJanela().c_str());
  RemoveDirectoryA(pasta.c_str());
  HostTest::TearDown();
}

void PainelTest::Repintar() {
  if (JanelaPainel) UpdateWindow(JanelaPainel);
}

void PainelTest::Mover(int x, int y) {
  SendMessageA(JanelaPainel, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  Repintar();
}

void PainelTest::Pressionar(int x, int y) {
  Mover(x, y);
  SendMessageA(JanelaPainel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  Repintar();
}

void PainelTest::Soltar() {
  SendMessageA(JanelaPainel, WM_LBUTTONUP, 0, MAKELPARAM(MousePainel.x, MousePainel.y));
  Repintar();
}

void PainelTest::PressionarDireito(int x, int y) {
  Mover(x, y);
  SendMessageA(JanelaPainel, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
  Repintar();
}

void PainelTest::SoltarDireito() {
  SendMessageA(JanelaPainel, WM_RBUTTONUP, 0, MAKELPARAM(MousePainel.x, MousePainel.y));
  Repintar();
}

std::vector<int> PainelTest::AcoesDesdeMarca() const {
  std::vector<int> ids;
  const auto& todas = host.Commands();
  for (std::size_t i = marca_; i < todas.size(); ++i) ids.push_back(todas[i].id);
  return ids;
}

void PainelTest::EscreverArquivoJanela(const std::string& conteudo) const {
  std::ofstream(ArquivoJanela(), std::ios::binary) << conteudo;
}

std::string PainelTest::LerArquivoJanela() const {
  std::ifstream in(ArquivoJanela(), std::ios::binary);
  if (!in) return "(missing)";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

LICE_pixel PixelPainel(int x, int y) {
  return BufferPainel->getBits()[y * BufferPainel->getRowSpan() + x];
}

std::string DiferencaQuadro(LICE_IBitmap& esperado, int x, int y, int largura, int altura,
                            const std::function<std::string(int x, int y)>& onde) {
  if (!BufferPainel) return "no back buffer";
  std::ostringstream relato;
  int diferentes = 0;
  for (int yy = y; yy < y + altura; ++yy) {
    for (int xx = x; xx < x + largura; ++xx) {
      const LICE_pixel e = esperado.getBits()[yy * esperado.getRowSpan() + xx];
      const LICE_pixel a = PixelPainel(xx, yy);
      if (e != a && diferentes++ < 5) {
        char linha[80];
        std::snprintf(linha, sizeof linha, "(%d,%d) drawn %08X, expected %08X", xx, yy, a, e);
        relato << linha;
        if (onde) relato << " in " << onde(xx, yy);
        relato << "; ";
      }
    }
  }
  if (diferentes) relato << diferentes << " pixel(s) differ";
  return relato.str();
}

std::string DiferencaBarraStatus(const char* texto) {
  if (!BufferPainel) return "no back buffer";
  const int largura = BufferPainel->getWidth();
  // Rows 0 to 25: the margin above and the bar with its frame, nothing else.
  const int linhas = 26;
  LICE_MemBitmap esperado(largura, linhas);
  LICE_Clear(&esperado, CorFundoPagina);
  DesenharBarraStatus(&esperado, XBarraStatus, YBarraStatus, largura - 2 * XBarraStatus, texto);
  return DiferencaQuadro(esperado, 0, 0, largura, linhas);
}
