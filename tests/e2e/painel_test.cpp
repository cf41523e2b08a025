// The panel of the shipped DLL, opened inside the simulated host the way the
// host opens it (the action through the command hook, or Lumora_AbrirPainel
// from the registry), and driven with the messages the system sends a window.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/hostsim.h"
#include "modulo_lumora.h"
#include "panel/bombear.h"
#include "support/casos.h"
#include "support/janelas.h"

namespace {

constexpr int kIdAcao = 40777;

// Centres of buttons of the first rows, and a strip between two of them.
constexpr POINT kParar = {160, 112};
constexpr POINT kInicio = {40, 150};
constexpr POINT kVao = {84, 150};
// ZOOM H: zooms in (host action 1012) on the press and then every 90 ms while held.
constexpr POINT kZoomH = {45, 462};
constexpr int kAcaoZoomH = 1012;

class PainelDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // A case of a table is named "test/case": one folder, not two.
    pasta_ = std::string(temp) + "lumora-e2e-painel-" +
             NomeDeTeste(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CreateDirectoryA(pasta_.c_str(), nullptr);
    DeleteFileA(Log().c_str());
    DeleteFileA(Posicao().c_str());
    host_.SetResourcePath(pasta_);
    host_.SetFaultHandler([](const std::string& f) { ADD_FAILURE() << "host fault: " << f; });
    host_.SetRegisterResult("command_id", kIdAcao);
    ASSERT_NO_FATAL_FAILURE(Iniciar());
  }

  // The host's start: its main window, then the module loaded and entered.
  void Iniciar() {
    dono_ = CriarJanelaHost("REAPER");
    ASSERT_NE(dono_, nullptr);
    host_.SetMainHwnd(dono_);
    ASSERT_NO_FATAL_FAILURE(CarregarModulo(host_, modulo_));
    abrir_ = AbrirPainelRegistrado(host_);
    ASSERT_NE(abrir_, nullptr);
  }

  void TearDown() override {
    // As at the end of the host's process: the window goes with its owner,
    // and the class with the module, so the next test's load starts afresh.
    DestroyWindow(dono_);
    DescarregarModulo(modulo_);
    DeleteFileA(Log().c_str());
    DeleteFileA(Posicao().c_str());
    RemoveDirectoryA(pasta_.c_str());
  }

  std::string Log() const { return pasta_ + "\\lumora_extension_log.txt"; }
  std::string Posicao() const { return pasta_ + "\\lumora_janela.ini"; }
  int LinhasLog() const {
    std::ifstream in(Log());
    int n = 0;
    for (std::string l; std::getline(in, l);) ++n;
    return n;
  }
  std::string LerPosicao() const {
    std::ifstream in(Posicao(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  void Abrir() { host_.Call("Lumora_AbrirPainel", abrir_); }

  // Opens the panel and moves it to (x, y); its outer rectangle there.
  RECT AbrirEm(int x, int y) {
    Abrir();
    RECT r = {};
    if (HWND p = Painel()) {
      SetWindowPos(p, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      GetWindowRect(p, &r);
    }
    return r;
  }

  // The position file's text for a window closed with rectangle `r`.
  static std::string PosicaoDe(const RECT& r) {
    std::ostringstream s;
    s << r.left << ' ' << r.top << ' ' << r.right - r.left << ' ' << r.bottom - r.top;
    return s.str();
  }

  static std::vector<HWND> Paineis() { return JanelasDaThread(kClassePainel); }
  static HWND Painel() {
    auto lista = Paineis();
    return lista.size() == 1 ? lista[0] : nullptr;
  }

  static void Bombear(int ms) { BombearMensagens(ms); }

  static void Mover(HWND p, POINT pt) {
    SendMessageA(p, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    UpdateWindow(p);
  }
  static void Pressionar(HWND p, POINT pt) {
    Mover(p, pt);
    SendMessageA(p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  }
  static void Soltar(HWND p, POINT pt) {
    SendMessageA(p, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    UpdateWindow(p);
  }

  // Pixels of the status line's text in the colour of a report or a tooltip,
  // read back from what the panel copied to its window.
  static int PixelsAzuisBarraStatus(HWND p) {
    HDC janela = GetDC(p);
    HDC memoria = CreateCompatibleDC(janela);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 320;
    info.bmiHeader.biHeight = -26;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memoria, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ antigo = SelectObject(memoria, dib);
    BitBlt(memoria, 0, 0, 320, 26, janela, 0, 0, SRCCOPY);
    int azuis = 0;
    const auto* px = static_cast<const unsigned*>(bits);
    for (int i = 0; i < 320 * 26; ++i) {
      const int r = (px[i] >> 16) & 0xFF, b = px[i] & 0xFF;
      if (b - r > 100) ++azuis;
    }
    SelectObject(memoria, antigo);
    DeleteObject(dib);
    DeleteDC(memoria);
    ReleaseDC(p, janela);
    return azuis;
  }

  int Contar(int id) const {
    int n = 0;
    for (int c : host_.CommandIds()) n += c == id;
    return n;
  }

  hostsim::Host host_;
  std::string pasta_;
  HWND dono_ = nullptr;
  HMODULE modulo_ = nullptr;
  void (*abrir_)() = nullptr;
};

// The host runs the action by its key or from the action list, or as a step
// of a custom action of the user's, which reaches only the "hookcommand" hooks.
struct CasoAcao {
  const char* nome;
  bool (*executar)(hostsim::Host& host, int id);  // true when the module claimed it
};

const CasoAcao kCasosAcao[] = {
    {"its key or the action list", [](hostsim::Host& host, int id) { return host.RunAction(id); }},
    {"a step of a custom action",
     [](hostsim::Host& host, int id) { return host.RunCustomAction({id}) == std::vector{true}; }},
};
void PrintTo(const CasoAcao& c, std::ostream* os) { *os << c.nome; }

class AcaoTest : public PainelDllTest, public ::testing::WithParamInterface<CasoAcao> {};

TEST_P(AcaoTest, TheActionOpensThePanelAndLogsIt) {
  EXPECT_EQ(host_.ToggleActionState(kIdAcao), 0);
  EXPECT_TRUE(GetParam().executar(host_, kIdAcao));
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetWindow(p, GW_OWNER), dono_);
  EXPECT_TRUE(IsWindowVisible(p));
  EXPECT_EQ(LinhasLog(), 2);
  EXPECT_EQ(host_.ToggleActionState(kIdAcao), 1);
  RECT cliente = {};
  GetClientRect(p, &cliente);
  EXPECT_EQ(cliente.right, 320);
  EXPECT_EQ(cliente.bottom, 659);
  EXPECT_EQ(Contar(40753), 1);
}

INSTANTIATE_TEST_SUITE_P(Caminhos, AcaoTest, ::testing::ValuesIn(kCasosAcao), PeloNome());

TEST_F(PainelDllTest, TheApiFunctionOpensItWithoutALogLine) {
  Abrir();
  ASSERT_NE(Painel(), nullptr);
  EXPECT_EQ(LinhasLog(), 1);
  EXPECT_EQ(host_.ToggleActionState(kIdAcao), 1);
}

TEST_F(PainelDllTest, OpeningWhileOpenRestoresAndRaisesTheOneWindow) {
  Abrir();
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  ShowWindow(p, SW_MINIMIZE);
  Bombear(50);
  ASSERT_TRUE(IsIconic(p));
  // Still open while minimised.
  EXPECT_EQ(host_.ToggleActionState(kIdAcao), 1);
  EXPECT_TRUE(host_.RunAction(kIdAcao));
  EXPECT_EQ(Paineis(), std::vector<HWND>{p});
  EXPECT_FALSE(IsIconic(p));
  // Active in this thread: other test programs may share the desktop.
  EXPECT_EQ(GetActiveWindow(), p);
  EXPECT_EQ(Contar(40753), 2);

  // The one 250 ms timer goes on, and no other runs.
  ContadorTimers::Instalar(p, 1);
  const int maximo = ContadorTimers::EsperarTicks(4, 250);
  EXPECT_GE(ContadorTimers::ticks, 4);
  EXPECT_LE(ContadorTimers::ticks, maximo);
  EXPECT_EQ(ContadorTimers::outros, 0);
}

TEST_F(PainelDllTest, APressRunsTheCommandOnceAndTheReportShowsBesideTheButtons) {
  Abrir();
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  Mover(p, kVao);
  EXPECT_EQ(PixelsAzuisBarraStatus(p), 0) << "the line should read PAINEL PRONTO";

  Pressionar(p, kParar);
  EXPECT_EQ(Contar(40297), 1) << "PARAR runs on the press";
  // Held: the timer's repaints click nothing again.
  Bombear(700);
  Soltar(p, kParar);
  EXPECT_EQ(Contar(40297), 1);
  EXPECT_EQ(Contar(40020), 1);
  EXPECT_EQ(Contar(1016), 1);

  Mover(p, kVao);
  EXPECT_GT(PixelsAzuisBarraStatus(p), 20) << "the report should show";
  // A host action by number clears the report.
  Pressionar(p, kInicio);
  Soltar(p, kInicio);
  EXPECT_EQ(Contar(40042), 1);
  Mover(p, kVao);
  EXPECT_EQ(PixelsAzuisBarraStatus(p), 0);
}

TEST_F(PainelDllTest, TheMouseWheelDoesNothing) {
  Abrir();
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  Mover(p, kParar);
  ValidateRect(p, nullptr);
  const std::size_t antes = host_.CommandIds().size();
  EXPECT_EQ(SendMessageA(p, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(160, 112)), 0);
  EXPECT_FALSE(GetUpdateRect(p, nullptr, FALSE));
  EXPECT_EQ(host_.CommandIds().size(), antes);
}

TEST_F(PainelDllTest, ThePanelClosedInsideACommandsModalLoopRunsWithoutFault) {
  Abrir();
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  // The host action runs a modal loop, as a dialog would, while the panel's
  // timer repaints it; the user closes the panel from there.
  host_.OnCommand(40042, [&](hostsim::Host&) {
    Bombear(600);
    SendMessageA(p, WM_CLOSE, 0, 0);
    Bombear(300);
  });
  Pressionar(p, kInicio);
  EXPECT_TRUE(Paineis().empty());
  EXPECT_EQ(Contar(40042), 1);
  EXPECT_FALSE(LerPosicao().empty());
  // And it opens again as before.
  Abrir();
  ASSERT_NE(Painel(), nullptr);
  Bombear(300);
}

// The host may run on after unloading the module, and the system then still
// delivers the panel's timers and messages: nothing may be left that calls
// into the freed code. The panel goes as the user's close makes it go.
TEST_F(PainelDllTest, UnloadingWithThePanelOpenClosesItAndLeavesNothingToCall) {
  const RECT r = AbrirEm(230, 70);
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  // A zoom button held down, so both of the panel's timers are running.
  Pressionar(p, kZoomH);
  ASSERT_EQ(GetCapture(), p);

  EXPECT_EQ(host_.Call("ReaperPluginEntry", [&] { return EntradaDe(modulo_)(modulo_, nullptr); }),
            0);
  EXPECT_TRUE(Paineis().empty());
  EXPECT_EQ(LerPosicao(), PosicaoDe(r));
  WNDCLASSA classe = {};
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kClassePainel, &classe));
  EXPECT_EQ(host_.AcceleratorCount(), 0);
  EXPECT_TRUE(host_.Held().empty());

  ASSERT_TRUE(FreeLibrary(modulo_));
  modulo_ = nullptr;
  // Timer 1 would tick twice and timer 2 six times in here.
  Bombear(600);
  ReleaseCapture();
}

TEST_F(PainelDllTest, KeysTypedInThePanelGoToTheHostsShortcuts) {
  Abrir();
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  // The click that made the panel active leaves it able to be in front, as
  // the slicer screen's watch needs.
  ClicarNoPainel(p, kVao.x, kVao.y);
  EXPECT_EQ(GetActiveWindow(), p);
  for (UINT mensagem : {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN}) {
    EXPECT_EQ(host_.RouteKey(p, mensagem, VK_SPACE), hostsim::KeyRoute::MainShortcuts)
        << mensagem;
  }
  EXPECT_EQ(host_.RouteKey(dono_, WM_KEYDOWN, VK_SPACE), hostsim::KeyRoute::Unclaimed);
  EXPECT_EQ(host_.RouteKey(nullptr, WM_KEYDOWN, VK_SPACE), hostsim::KeyRoute::Unclaimed);
  SendMessageA(p, WM_CLOSE, 0, 0);
  EXPECT_EQ(host_.RouteKey(p, WM_KEYDOWN, VK_SPACE), hostsim::KeyRoute::Unclaimed)
      << "a closed panel's handle is nobody's";
}

// The panel goes by the user's close, or with the host when it quits (the
// notification, then the main window destroyed with the panel it owns, then
// the unload, which finds no panel left), in whatever state its window is in.
// The file holds the place the window is restored to, at its normal size, and
// the next opening, after the next start when the host quit, puts it there.
struct CasoLugarGuardado {
  const char* nome;
  UINT estados[2];  // ShowWindow commands after the move; 0 ends the list
  bool hostSai;     // else the user closes the panel
};

const CasoLugarGuardado kCasosLugarGuardado[] = {
    {"normal, closed", {}, false},
    {"minimised, closed", {SW_MINIMIZE}, false},
    {"maximised, closed", {SW_MAXIMIZE}, false},
    {"minimised from maximised, closed", {SW_MAXIMIZE, SW_MINIMIZE}, false},
    {"normal, the host quits", {}, true},
    {"minimised, the host quits", {SW_MINIMIZE}, true},
    {"maximised, the host quits", {SW_MAXIMIZE}, true},
    {"minimised from maximised, the host quits", {SW_MAXIMIZE, SW_MINIMIZE}, true},
};
void PrintTo(const CasoLugarGuardado& c, std::ostream* os) { *os << c.nome; }

class LugarGuardadoTest : public PainelDllTest,
                          public ::testing::WithParamInterface<CasoLugarGuardado> {};

TEST_P(LugarGuardadoTest, TheRestoredPlaceIsSavedAndTheNextOpeningUsesIt) {
  const CasoLugarGuardado& c = GetParam();
  const RECT r = AbrirEm(437, 60);
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(r.left, 437);
  ASSERT_EQ(r.top, 60);
  RECT trabalho = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &trabalho, 0);
  ASSERT_LE(r.bottom, trabalho.bottom) << "a place inside the work area, kept as it is";
  ASSERT_TRUE(DarEstados(p, c.estados)) << "the panel did not take its states";

  if (c.hostSai) {
    host_.Quit(EntradaDe(modulo_), modulo_);
    dono_ = nullptr;
    EXPECT_TRUE(host_.Held().empty());
  } else {
    SendMessageA(p, WM_CLOSE, 0, 0);
    EXPECT_EQ(host_.ToggleActionState(kIdAcao), 0);
  }
  EXPECT_TRUE(Paineis().empty());
  EXPECT_EQ(LerPosicao(), PosicaoDe(r));

  if (c.hostSai) {
    // The next start loads the module afresh.
    DescarregarModulo(modulo_);
    modulo_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(Iniciar());
  }
  Abrir();
  p = Painel();
  ASSERT_NE(p, nullptr);
  RECT de_novo = {};
  GetWindowRect(p, &de_novo);
  EXPECT_EQ(de_novo.left, 437) << "next opening";
  EXPECT_EQ(de_novo.top, 60) << "next opening";
}

INSTANTIATE_TEST_SUITE_P(Casos, LugarGuardadoTest, ::testing::ValuesIn(kCasosLugarGuardado),
                         PeloNome());

// The release of a held button can go elsewhere: another window takes the
// mouse mid-press (Alt+Tab, a window grabbing the capture), or the system
// cancels the mode for a dialog.
struct CasoCapturaPerdida {
  const char* nome;
  void (*perder)(HWND painel, HWND outra);
};

const CasoCapturaPerdida kCasosCapturaPerdida[] = {
    {"another window takes the capture", [](HWND, HWND outra) { SetCapture(outra); }},
    {"the system cancels the mode",
     [](HWND painel, HWND) { SendMessageA(painel, WM_CANCELMODE, 0, 0); }},
};
void PrintTo(const CasoCapturaPerdida& c, std::ostream* os) { *os << c.nome; }

class CapturaPerdidaTest : public PainelDllTest,
                           public ::testing::WithParamInterface<CasoCapturaPerdida> {};

TEST_P(CapturaPerdidaTest, ALostCaptureLetsGoOfTheHeldButton) {
  Abrir();
  HWND p = Painel();
  ASSERT_NE(p, nullptr);
  Pressionar(p, kZoomH);
  ASSERT_EQ(Contar(kAcaoZoomH), 1);
  GetParam().perder(p, dono_);
  EXPECT_NE(GetCapture(), p);
  Bombear(600);
  EXPECT_EQ(Contar(kAcaoZoomH), 1) << "no zoom without a button held";
  ReleaseCapture();

  // The first click after it runs its action.
  Pressionar(p, kParar);
  Soltar(p, kParar);
  EXPECT_EQ(Contar(40297), 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, CapturaPerdidaTest, ::testing::ValuesIn(kCasosCapturaPerdida),
                         PeloNome());

}  // namespace
