// The panel window: placement and its position file, opening and raising,
// closing, the message handling and the slicer-mode watch.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "panel/painel_fixture.h"
#include "panel/tela_fatiador.h"
#include "support/casos.h"
#include "support/janelas.h"

namespace {

const RECT kTela = {0, 0, 1920, 1040};

struct CasoPosicao {
  const char* nome;
  const char* arquivo;  // null: no position file
  RECT trabalho;
  bool comDono;
  RECT dono;
  int x, y, largura, altura;
};

const CasoPosicao kCasosPosicao[] = {
    {"no file: beside the owner", nullptr, kTela, true, kTela, 1560, 40, 340, 699},
    {"no file, no owner: on the work area", nullptr, kTela, false, {}, 1560, 40, 340, 699},
    {"owner elsewhere: its corner, then the work area", nullptr, kTela, true, {300, 100, 1100, 700},
     740, 140, 340, 699},
    {"owner on a monitor to the left", nullptr, kTela, true, {-1920, 0, 0, 1040}, 0, 40, 340, 699},
    {"stored place and size", "1500 120 336 698", kTela, true, kTela, 1500, 120, 336, 698},
    {"two integers: position only, pulled into the work area", "5000 -300", kTela, true, kTela,
     1580, 0, 340, 699},
    {"three integers: position only", "100 200 330", kTela, true, kTela, 100, 200, 340, 699},
    {"size outside the limits", "100 200 500 100", kTela, true, kTela, 100, 200, 340, 200},
    {"height above the limit", "100 200 320 900", kTela, true, kTela, 100, 200, 320, 699},
    {"stored width 380: kept", "100 200 380 600", kTela, true, kTela, 100, 200, 380, 600},
    {"stored width 381: default", "100 200 381 600", kTela, true, kTela, 100, 200, 340, 600},
    {"stored width 319: default", "100 200 319 600", kTela, true, kTela, 100, 200, 340, 600},
    {"one integer: default", "100", kTela, true, kTela, 1560, 40, 340, 699},
    {"empty file: default", "", kTela, true, kTela, 1560, 40, 340, 699},
    {"not a number: default", "abc 1 2 3", kTela, true, kTela, 1560, 40, 340, 699},
    {"a minimised window's rectangle", "-32000 -32000 160 24", kTela, true, kTela, 0, 0, 340, 200},
    {"a place on another monitor", "-1500 100 340 699", kTela, true, kTela, 0, 100, 340, 699},
    {"white space and a line end", "  12\n34 330\t600\r\n", kTela, true, kTela, 12, 34, 330, 600},
    {"the ends of the integer range", "2147483647 -2147483648 340 699", kTela, true, kTela, 1580,
     0, 340, 699},
    {"an integer beyond 32 bits: default", "99999999999 5", kTela, true, kTela, 1560, 40, 340,
     699},
    {"a work area below a top taskbar", "100 0", {0, 30, 1920, 1040}, false, {}, 100, 30, 340,
     699},
};

void PrintTo(const CasoPosicao& c, std::ostream* os) { *os << c.nome; }

class PosicaoTest : public PainelTest, public ::testing::WithParamInterface<CasoPosicao> {};

TEST_P(PosicaoTest, PlacesTheWindow) {
  const CasoPosicao& c = GetParam();
  CaminhoPainel = pasta;
  if (c.arquivo) EscreverArquivoJanela(c.arquivo);
  int x = 0, y = 0, largura = 0, altura = 0;
  CalcularPosicaoJanela(c.trabalho, c.comDono ? &c.dono : nullptr, &x, &y, &largura, &altura);
  EXPECT_EQ(x, c.x);
  EXPECT_EQ(y, c.y);
  EXPECT_EQ(largura, c.largura);
  EXPECT_EQ(altura, c.altura);
}

INSTANTIATE_TEST_SUITE_P(Casos, PosicaoTest, ::testing::ValuesIn(kCasosPosicao),
                         PeloNome());

// A restored place kept by Windows in workspace coordinates, whose (0, 0) is
// the upper-left corner of the work area, back in screen pixels.
struct CasoEspacoDeTrabalho {
  const char* nome;
  RECT monitor, trabalho;
  POINT espaco;  // the normal rectangle's corner as the placement gives it
  POINT tela;    // where the window was on the screen
};

const CasoEspacoDeTrabalho kCasosEspacoDeTrabalho[] = {
    {"no taskbar", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {437, 60}, {437, 60}},
    {"taskbar at the bottom", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {437, 60}, {437, 60}},
    {"taskbar on top", {0, 0, 1920, 1080}, {0, 40, 1920, 1080}, {437, 20}, {437, 60}},
    {"taskbar on the left", {0, 0, 1920, 1080}, {60, 0, 1920, 1080}, {377, 60}, {437, 60}},
    {"a monitor left of the primary, taskbar on top", {-1920, 0, 0, 1080}, {-1920, 30, 0, 1080},
     {-1483, 30}, {-1483, 60}},
};

void PrintTo(const CasoEspacoDeTrabalho& c, std::ostream* os) { *os << c.nome; }

class EspacoDeTrabalhoTest : public ::testing::TestWithParam<CasoEspacoDeTrabalho> {};

TEST_P(EspacoDeTrabalhoTest, TheRestoredPlaceComesBackInScreenPixels) {
  const CasoEspacoDeTrabalho& c = GetParam();
  const RECT espaco = {c.espaco.x, c.espaco.y, c.espaco.x + 328, c.espaco.y + 686};
  const RECT tela = TelaDeEspacoDeTrabalho(espaco, c.monitor, c.trabalho);
  EXPECT_EQ(tela.left, c.tela.x);
  EXPECT_EQ(tela.top, c.tela.y);
  EXPECT_EQ(tela.right - tela.left, 328);
  EXPECT_EQ(tela.bottom - tela.top, 686);
}

INSTANTIATE_TEST_SUITE_P(Casos, EspacoDeTrabalhoTest, ::testing::ValuesIn(kCasosEspacoDeTrabalho),
                         PeloNome());

using ArquivoJanelaTest = PainelTest;

TEST_F(ArquivoJanelaTest, WritesFourSignedIntegersWithoutALineEnd) {
  CaminhoPainel = pasta;
  EXPECT_EQ(CaminhoArquivoJanela(), pasta + "\\lumora_janela.ini");
  SalvarPosicaoJanela(-5, 7, 330, 690);
  EXPECT_EQ(LerArquivoJanela(), "-5 7 330 690");
  int x = 0, y = 0, largura = 0, altura = 0;
  ASSERT_TRUE(LerPosicaoJanela(&x, &y, &largura, &altura));
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 7);
  EXPECT_EQ(largura, 330);
  EXPECT_EQ(altura, 690);
}

TEST_F(ArquivoJanelaTest, AFolderThatCannotBeWrittenIsPassedOverInSilence) {
  CaminhoPainel = pasta + "\\no-such-folder";
  SalvarPosicaoJanela(1, 2, 3, 4);
  int x = 11, y = 12, largura = 13, altura = 14;
  EXPECT_FALSE(LerPosicaoJanela(&x, &y, &largura, &altura));
  EXPECT_EQ(largura, 13);
  EXPECT_EQ(altura, 14);
}

TEST_F(ArquivoJanelaTest, WidthAndHeightStayUntouchedWithoutBoth) {
  CaminhoPainel = pasta;
  EscreverArquivoJanela("10 20 30");
  int x = 0, y = 0, largura = 340, altura = 699;
  EXPECT_TRUE(LerPosicaoJanela(&x, &y, &largura, &altura));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(largura, 340);
  EXPECT_EQ(altura, 699);
}

// --- The window itself -------------------------------------------------------

// A stand-in for the host's main window.
class JanelaTest : public PainelTest {
 protected:
  void SetUp() override {
    PainelTest::SetUp();
    dono = CriarJanelaHost("Host");
    ASSERT_NE(dono, nullptr);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &trabalho, 0);
  }
  void TearDown() override {
    PainelTest::TearDown();
    DestroyWindow(dono);
  }

  static int ContarJanelasPainel() {
    return static_cast<int>(JanelasDaThread("LumoraPainelClass").size());
  }

  static RECT Retangulo(HWND j) {
    RECT r = {};
    GetWindowRect(j, &r);
    return r;
  }

  // The position file's text for a window closed with outer rectangle `r`.
  static std::string TextoPosicao(const RECT& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
  }

  HWND dono = nullptr;
  RECT trabalho = {};
};

TEST_F(JanelaTest, OpensOwnedWithItsClassTitleAndFixedClientArea) {
  Abrir(dono);
  ASSERT_NE(JanelaPainel, nullptr);
  EXPECT_TRUE(PainelAberto());
  EXPECT_EQ(CaminhoPainel, pasta);
  char classe[64] = {}, titulo[64] = {};
  GetClassNameA(JanelaPainel, classe, sizeof classe);
  GetWindowTextA(JanelaPainel, titulo, sizeof titulo);
  EXPECT_STREQ(classe, "LumoraPainelClass");
  EXPECT_STREQ(titulo, "Lumora");
  EXPECT_EQ(GetWindow(JanelaPainel, GW_OWNER), dono);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(JanelaPainel, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
            static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  EXPECT_TRUE(IsWindowVisible(JanelaPainel));
  RECT cliente = {};
  GetClientRect(JanelaPainel, &cliente);
  EXPECT_EQ(cliente.right, 320);
  EXPECT_EQ(cliente.bottom, 659);
  // The first pass ran before the opening returned.
  ASSERT_NE(BufferPainel, nullptr);
  EXPECT_EQ(BufferPainel->getWidth(), 320);
  EXPECT_EQ(BufferPainel->getHeight(), 659);
  // 20 left of the owner's right edge and 40 below its top, then pulled up
  // into the work area by the default height.
  RECT r = Retangulo(JanelaPainel);
  EXPECT_EQ(r.left, 900 - 340 - 20);
  EXPECT_EQ(r.top, std::min(50 + 40, static_cast<int>(trabalho.bottom) - 699));
  EXPECT_EQ(host.CommandIds(), std::vector<int>{40753});
}

TEST_F(JanelaTest, OpeningWhileOpenRestoresAndRaisesTheSameWindow) {
  Abrir(dono);
  HWND primeira = JanelaPainel;
  ShowWindow(primeira, SW_MINIMIZE);
  Bombear(50);
  ASSERT_TRUE(IsIconic(primeira));
  const std::string outraPasta = pasta + "\\outra";
  Call("CriarJanelaPainel", [&] { CriarJanelaPainel(dono, outraPasta); });
  EXPECT_EQ(JanelaPainel, primeira);
  EXPECT_EQ(ContarJanelasPainel(), 1);
  EXPECT_FALSE(IsIconic(primeira));
  EXPECT_EQ(GetActiveWindow(), primeira);
  EXPECT_EQ(CaminhoPainel, outraPasta);
  EXPECT_EQ(host.CommandIds(), (std::vector<int>{40753, 40753}));
  // One 250 ms timer still, and no other.
  ContadorTimers::Instalar(primeira, IdTimerPainel);
  const int maximo = ContadorTimers::EsperarTicks(4, 250);
  EXPECT_GE(ContadorTimers::ticks, 4);
  EXPECT_LE(ContadorTimers::ticks, maximo);
  EXPECT_EQ(ContadorTimers::outros, 0);
}

TEST_F(JanelaTest, TimerOneFlipsTheBlinkPhaseAndRepaints) {
  Abrir(dono);
  ValidateRect(JanelaPainel, nullptr);
  const bool antes = FaseIntermitente;
  SendMessageA(JanelaPainel, WM_TIMER, IdTimerPainel, 0);
  EXPECT_NE(FaseIntermitente, antes);
  EXPECT_TRUE(GetUpdateRect(JanelaPainel, nullptr, FALSE));
}

// The panel goes by its close, or with its owner as when the host quits
// (WM_DESTROY without WM_CLOSE), in whatever state its window is in. The file
// holds the place the window is restored to, at its normal size, and the next
// opening puts it there.
struct CasoLugarGuardado {
  const char* nome;
  UINT estados[2];  // ShowWindow commands after the move; 0 ends the list
  bool comODono;    // destroyed with its owner, else closed
};

const CasoLugarGuardado kCasosLugarGuardado[] = {
    {"normal, closed", {}, false},
    {"minimised, closed", {SW_MINIMIZE}, false},
    {"maximised, closed", {SW_MAXIMIZE}, false},
    {"minimised from maximised, closed", {SW_MAXIMIZE, SW_MINIMIZE}, false},
    {"normal, with its owner", {}, true},
    {"minimised, with its owner", {SW_MINIMIZE}, true},
    {"maximised, with its owner", {SW_MAXIMIZE}, true},
    {"minimised from maximised, with its owner", {SW_MAXIMIZE, SW_MINIMIZE}, true},
};
void PrintTo(const CasoLugarGuardado& c, std::ostream* os) { *os << c.nome; }

class LugarGuardadoTest : public JanelaTest,
                          public ::testing::WithParamInterface<CasoLugarGuardado> {};

TEST_P(LugarGuardadoTest, TheRestoredPlaceIsSavedAndTheNextOpeningUsesIt) {
  const CasoLugarGuardado& c = GetParam();
  Abrir(dono);
  SetWindowPos(JanelaPainel, nullptr, 437, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const RECT r = Retangulo(JanelaPainel);
  ASSERT_EQ(r.left, 437);
  ASSERT_EQ(r.top, 60);
  ASSERT_LE(r.bottom, trabalho.bottom) << "a place inside the work area, kept as it is";
  ASSERT_TRUE(DarEstados(JanelaPainel, c.estados)) << "the panel did not take its states";

  if (c.comODono) {
    DestroyWindow(dono);
    dono = CriarJanelaHost("Host");
  } else {
    Fechar();
  }
  EXPECT_FALSE(PainelAberto());
  EXPECT_EQ(BufferPainel, nullptr);
  EXPECT_EQ(ContarJanelasPainel(), 0);
  EXPECT_EQ(LerArquivoJanela(), TextoPosicao(r));

  Abrir(dono);
  ASSERT_NE(JanelaPainel, nullptr);
  EXPECT_EQ(Retangulo(JanelaPainel).left, 437) << "next opening";
  EXPECT_EQ(Retangulo(JanelaPainel).top, 60) << "next opening";
  RECT cliente = {};
  GetClientRect(JanelaPainel, &cliente);
  EXPECT_EQ(cliente.right, 320);
  EXPECT_EQ(cliente.bottom, 659);
}

INSTANTIATE_TEST_SUITE_P(Casos, LugarGuardadoTest, ::testing::ValuesIn(kCasosLugarGuardado),
                         PeloNome());

// Writes a mark over the position file when the window it watches gets
// WM_DESTROY, before the panel sees the message: a write of the panel's own
// after that replaces the mark.
struct MarcaNaDestruicao {
  static inline WNDPROC original = nullptr;
  static inline std::string arquivo;
  static LRESULT CALLBACK Proc(HWND j, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) std::ofstream(arquivo, std::ios::binary) << "marca";
    return CallWindowProcA(original, j, m, w, l);
  }
  static void Instalar(HWND j, const std::string& caminho) {
    arquivo = caminho;
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(j, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
};

TEST_F(JanelaTest, ACloseWritesThePlaceOnceAndTheDestroyAfterItLeavesItAlone) {
  Abrir(dono);
  MarcaNaDestruicao::Instalar(JanelaPainel, ArquivoJanela());
  Fechar();
  EXPECT_FALSE(PainelAberto());
  EXPECT_EQ(LerArquivoJanela(), "marca");

  // Without a close the destroy is the one write.
  Abrir(dono);
  SetWindowPos(JanelaPainel, nullptr, 210, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const RECT r = Retangulo(JanelaPainel);
  MarcaNaDestruicao::Instalar(JanelaPainel, ArquivoJanela());
  DestroyWindow(JanelaPainel);
  EXPECT_EQ(LerArquivoJanela(), TextoPosicao(r));
}

TEST_F(JanelaTest, TheSizeIsHeldToTheFrameAroundTheClientArea) {
  Abrir(dono);
  RECT cliente = {};
  GetClientRect(JanelaPainel, &cliente);
  ASSERT_EQ(cliente.right, 320);
  ASSERT_EQ(cliente.bottom, 659);
  // The tracking size is the outer size the window has around that client area.
  const RECT externo = Retangulo(JanelaPainel);
  const LONG largura = externo.right - externo.left;
  const LONG altura = externo.bottom - externo.top;
  MINMAXINFO info = {};
  info.ptMaxSize = {1234, 567};
  info.ptMaxPosition = {-4, -4};
  SendMessageA(JanelaPainel, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxTrackSize.x, largura);
  EXPECT_EQ(info.ptMaxTrackSize.y, altura);
  EXPECT_EQ(info.ptMinTrackSize.x, largura);
  EXPECT_EQ(info.ptMinTrackSize.y, altura);
  EXPECT_EQ(info.ptMaxSize.x, 1234);
  EXPECT_EQ(info.ptMaxPosition.x, -4);
  // A resize asked by anyone keeps that size.
  SetWindowPos(JanelaPainel, nullptr, 0, 0, 600, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(JanelaPainel, &cliente);
  EXPECT_EQ(cliente.right, 320);
  EXPECT_EQ(cliente.bottom, 659);
}

TEST_F(JanelaTest, TheMouseWheelDoesNothing) {
  Abrir(dono);
  Mover(160, 40);
  ValidateRect(JanelaPainel, nullptr);
  Marcar();
  EscreverStatus("antes");
  LRESULT r =
      SendMessageA(JanelaPainel, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(160, 40));
  EXPECT_EQ(r, 0);
  EXPECT_FALSE(GetUpdateRect(JanelaPainel, nullptr, FALSE));
  EXPECT_TRUE(AcoesDesdeMarca().empty());
  EXPECT_STREQ(MensagemStatus, "antes");
  EXPECT_EQ(MousePainel.x, 160);
  EXPECT_EQ(MousePainel.y, 40);
}

TEST_F(JanelaTest, MouseMovesAreSignedAndEveryMouseMessageRepaints) {
  Abrir(dono);
  ValidateRect(JanelaPainel, nullptr);
  SendMessageA(JanelaPainel, WM_MOUSEMOVE, 0, MAKELPARAM(-5, -30));
  EXPECT_EQ(MousePainel.x, -5);
  EXPECT_EQ(MousePainel.y, -30);
  EXPECT_TRUE(GetUpdateRect(JanelaPainel, nullptr, FALSE));
  Repintar();
  SendMessageA(JanelaPainel, WM_RBUTTONUP, 0, 0);
  EXPECT_TRUE(GetUpdateRect(JanelaPainel, nullptr, FALSE));
}

TEST_F(JanelaTest, TheLeftButtonIsCapturedUntilItsRelease) {
  Abrir(dono);
  Pressionar(-50, 40);  // a press outside the buttons
  EXPECT_TRUE(MousePainel.esquerdoPressionado);
  EXPECT_EQ(GetCapture(), JanelaPainel);
  Soltar();
  EXPECT_FALSE(MousePainel.esquerdoPressionado);
  EXPECT_EQ(GetCapture(), nullptr);
  PressionarDireito(-50, 40);
  EXPECT_TRUE(MousePainel.direitoPressionado);
  EXPECT_EQ(GetCapture(), nullptr);
  SoltarDireito();
  EXPECT_FALSE(MousePainel.direitoPressionado);
}

// The panel's own release gives the capture up; that is no lost capture, and
// the right button, which takes none, stays held until its own release.
TEST_F(JanelaTest, TheLeftReleaseLeavesTheRightButtonHeld) {
  Abrir(dono);
  PressionarDireito(-50, 40);
  Pressionar(-50, 40);
  Soltar();
  EXPECT_TRUE(MousePainel.direitoPressionado);
  SoltarDireito();
}

// At unload the panel goes as the user's close makes it go, and nothing of
// it is left for the system to call into or for the process to carry: no
// window, no class, no font.
TEST_F(JanelaTest, LettingGoAtUnloadClosesLikeTheUserAndLeavesNothingBehind) {
  Abrir(dono);
  SetWindowPos(JanelaPainel, nullptr, 200, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const RECT r = Retangulo(JanelaPainel);
  ASSERT_NE(CacheFontes[12], nullptr);
  EncerrarPainel();
  EXPECT_FALSE(PainelAberto());
  EXPECT_EQ(ContarJanelasPainel(), 0);
  EXPECT_EQ(BufferPainel, nullptr);
  EXPECT_EQ(LerArquivoJanela(), TextoPosicao(r));
  WNDCLASSA classe = {};
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "LumoraPainelClass", &classe));
  EXPECT_TRUE(std::all_of(std::begin(CacheFontes), std::end(CacheFontes),
                          [](LICE_CachedFont* f) { return f == nullptr; }));

  // With nothing open it does nothing more; a later opening starts afresh.
  EncerrarPainel();
  Abrir(dono);
  ASSERT_NE(JanelaPainel, nullptr);
  EXPECT_EQ(Retangulo(JanelaPainel).left, 200);
  EXPECT_NE(CacheFontes[12], nullptr);
}

int Repeticoes = 0;
void Repetir() { ++Repeticoes; }

TEST_F(JanelaTest, ARepeatTickRunsTheActionOnlyWhileAButtonIsHeld) {
  Abrir(dono);
  Repeticoes = 0;
  MousePainel.esquerdoPressionado = true;
  FuncaoRepeticao = Repetir;
  ValidateRect(JanelaPainel, nullptr);
  SendMessageA(JanelaPainel, WM_TIMER, IdTimerRepeticao, 0);
  EXPECT_EQ(Repeticoes, 1);
  EXPECT_TRUE(GetUpdateRect(JanelaPainel, nullptr, FALSE));
  EXPECT_EQ(FuncaoRepeticao, &Repetir);

  MousePainel.esquerdoPressionado = false;
  SendMessageA(JanelaPainel, WM_TIMER, IdTimerRepeticao, 0);
  EXPECT_EQ(Repeticoes, 1);
  EXPECT_EQ(FuncaoRepeticao, nullptr);

  // Either button's release ends the repetition at once.
  for (UINT soltura : {WM_LBUTTONUP, WM_RBUTTONUP}) {
    MousePainel.direitoPressionado = true;
    FuncaoRepeticao = Repetir;
    SendMessageA(JanelaPainel, soltura, 0, 0);
    EXPECT_EQ(FuncaoRepeticao, nullptr);
  }
}

// A press whose pass leaves an action to repeat starts the 90 ms timer; the
// repaint after the first tick finds no zoom button under the mouse, so the
// next tick stops it.
int RepeticoesPeloTimer = 0;
void RepetirPeloTimer() { ++RepeticoesPeloTimer; }

// The next tick of the window's timer `id`, delivered. The ticks of its other
// timers that a busy machine lets come first are held back undelivered: the
// panel's own tick would repaint, and a repaint lets the repeat go before it
// ever ran. Answers whether the tick came within a minute.
bool EntregarTique(HWND janela, UINT_PTR id) {
  const DWORD inicio = GetTickCount();
  while (GetTickCount() - inicio < 60000) {
    MSG m;
    while (PeekMessageA(&m, janela, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      if (m.wParam != id) continue;
      DispatchMessageA(&m);
      return true;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
  }
  return false;
}

TEST_F(JanelaTest, APressThatLeavesARepeatStartsTheRepeatTimer) {
  Abrir(dono);
  RepeticoesPeloTimer = 0;
  host.OnCommand(40042, [](hostsim::Host&) { FuncaoRepeticao = RepetirPeloTimer; });
  Pressionar(40, 150);
  EXPECT_EQ(FuncaoRepeticao, &RepetirPeloTimer);
  ASSERT_TRUE(EntregarTique(JanelaPainel, IdTimerRepeticao)) << "no repeat timer ticked";
  EXPECT_EQ(RepeticoesPeloTimer, 1);
  EXPECT_TRUE(BombearAte([] { return FuncaoRepeticao == nullptr; })) << "the repeat was not let go";
  EXPECT_EQ(RepeticoesPeloTimer, 1);
  Soltar();
}

// --- Slicer-mode watch ----------------------------------------------------------

class VigiaFatiadorTest : public JanelaTest {
 protected:
  void SetUp() override {
    JanelaTest::SetUp();
    Abrir(dono);
  }
  void EntrarModo() {
    ModoFatiadorAtivo = true;
    PainelTeveFoco = false;
  }
  static constexpr const char* kCancelado = "Modo Fatiador cancelado (atividade fora do painel)";
};

TEST_F(VigiaFatiadorTest, DeactivationEndsSlicerModeAtOnce) {
  EntrarModo();
  ValidateRect(JanelaPainel, nullptr);
  SendMessageA(JanelaPainel, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_FALSE(ModoFatiadorAtivo);
  EXPECT_STREQ(MensagemStatus, kCancelado);
  EXPECT_TRUE(GetUpdateRect(JanelaPainel, nullptr, FALSE));
}

TEST_F(VigiaFatiadorTest, DeactivationOutsideSlicerModeChangesNothing) {
  SendMessageA(JanelaPainel, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_FALSE(ModoFatiadorAtivo);
  EXPECT_STREQ(MensagemStatus, "");
}

TEST_F(VigiaFatiadorTest, TheForegroundWatchActsOnlyOnceThePanelHeldTheForeground) {
  SetForegroundWindow(JanelaPainel);
  ASSERT_EQ(GetForegroundWindow(), JanelaPainel);
  EntrarModo();
  SendMessageA(JanelaPainel, WM_TIMER, IdTimerPainel, 0);
  EXPECT_TRUE(PainelTeveFoco);
  EXPECT_TRUE(ModoFatiadorAtivo);

  // Another window in front before any tick saw the panel there: ticks only watch.
  ModoFatiadorAtivo = false;
  SetForegroundWindow(dono);
  ASSERT_EQ(GetForegroundWindow(), dono);
  EntrarModo();
  SendMessageA(JanelaPainel, WM_TIMER, IdTimerPainel, 0);
  EXPECT_TRUE(ModoFatiadorAtivo);
  EXPECT_FALSE(PainelTeveFoco);

  PainelTeveFoco = true;
  SendMessageA(JanelaPainel, WM_TIMER, IdTimerPainel, 0);
  EXPECT_FALSE(ModoFatiadorAtivo);
  EXPECT_STREQ(MensagemStatus, kCancelado);
}

// No window in front at all, as for a moment while the system switches
// between programs: a window of the test is brought to the front and closed
// while no other window can take its place.
void SemJanelaNaFrente(std::initializer_list<HWND> outras) {
  HWND frente = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  SetForegroundWindow(frente);
  for (HWND j : outras) EnableWindow(j, FALSE);
  DestroyWindow(frente);
  for (HWND j : outras) EnableWindow(j, TRUE);
}

TEST_F(VigiaFatiadorTest, ATickWithoutAForegroundWindowLeavesSlicerModeOn) {
  SetForegroundWindow(JanelaPainel);
  EntrarModo();
  SendMessageA(JanelaPainel, WM_TIMER, IdTimerPainel, 0);
  ASSERT_TRUE(PainelTeveFoco);

  SemJanelaNaFrente({JanelaPainel, dono});
  ASSERT_EQ(GetForegroundWindow(), nullptr);
  // The panel's deactivation on the way there ends the mode by itself; the
  // mode is put back to see what the tick alone does.
  ModoFatiadorAtivo = true;
  MensagemStatus[0] = '\0';
  SendMessageA(JanelaPainel, WM_TIMER, IdTimerPainel, 0);
  EXPECT_TRUE(ModoFatiadorAtivo);
  EXPECT_TRUE(PainelTeveFoco);
  EXPECT_STREQ(MensagemStatus, "");
  ModoFatiadorAtivo = false;
}

TEST_F(VigiaFatiadorTest, ClosingAnInactivePanelLeavesSlicerModeAsItWas) {
  SetForegroundWindow(dono);
  EntrarModo();
  DestroyWindow(JanelaPainel);
  EXPECT_TRUE(ModoFatiadorAtivo);
  ModoFatiadorAtivo = false;
}

}  // namespace
