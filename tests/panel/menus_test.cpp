// The gap and selection popup menus, opened from their buttons in the panel
// window and driven as the user drives them: the keyboard inside the menu's
// own modal loop chooses an item or dismisses it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panel/menus.h"
#include "panel/painel_fixture.h"
#include "support/casos.h"
#include "support/janelas.h"

namespace {

// --- Watching the menus from inside their modal loop ----------------------------

struct ItemVisto {
  UINT id;
  UINT tipo;
  std::string texto;
  bool realcado;
};

struct MenuVisto {
  std::vector<ItemVisto> itens;
  POINT canto;  // top-left corner of the menu's window, in screen pixels
};

// What the user does in each menu that opens, in order: the keys, after the
// menu has been open for `esperaMs`. Menus beyond the list are dismissed.
struct Gesto {
  std::vector<WPARAM> teclas;
  int esperaMs = 0;
};

class Usuario {
 public:
  explicit Usuario(std::vector<Gesto> gestos) : gestos_(std::move(gestos)) {
    atual_ = this;
    timer_ = SetTimer(nullptr, 0, 10, &Usuario::Tique);
  }
  ~Usuario() {
    KillTimer(nullptr, timer_);
    atual_ = nullptr;
  }
  const std::vector<MenuVisto>& Vistos() const { return vistos_; }

 private:
  // The menu open now: a visible window of the system's popup menu class.
  static HWND MenuAberto() {
    for (HWND janela : JanelasDaThread("#32768"))
      if (IsWindowVisible(janela)) return janela;
    return nullptr;
  }

  static MenuVisto Ler(HWND janela) {
    MenuVisto visto;
    RECT r = {};
    GetWindowRect(janela, &r);
    visto.canto = {r.left, r.top};
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(janela, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char texto[128] = {};
      MENUITEMINFOA info = {};
      info.cbSize = sizeof info;
      info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
      info.dwTypeData = texto;
      info.cch = sizeof texto;
      GetMenuItemInfoA(menu, i, TRUE, &info);
      visto.itens.push_back({info.wID, info.fType, texto, (info.fState & MFS_HILITE) != 0});
    }
    return visto;
  }

  static void CALLBACK Tique(HWND, UINT, UINT_PTR, DWORD) {
    Usuario* u = atual_;
    if (!u) return;
    HWND menu = MenuAberto();
    if (!menu) return;
    if (menu != u->tratado_) {
      u->tratado_ = menu;
      u->aberturaMs_ = GetTickCount();
      u->enviado_ = false;
      u->vistos_.push_back(Ler(menu));
    }
    if (u->enviado_) return;
    const std::size_t k = u->vistos_.size() - 1;
    const Gesto gesto = k < u->gestos_.size() ? u->gestos_[k] : Gesto{{VK_ESCAPE}};
    if (static_cast<int>(GetTickCount() - u->aberturaMs_) < gesto.esperaMs) return;
    for (WPARAM tecla : gesto.teclas) PostMessageA(menu, WM_KEYDOWN, tecla, 0);
    u->enviado_ = true;
  }

  static inline Usuario* atual_ = nullptr;
  std::vector<Gesto> gestos_;
  std::vector<MenuVisto> vistos_;
  UINT_PTR timer_ = 0;
  HWND tratado_ = nullptr;
  DWORD aberturaMs_ = 0;
  bool enviado_ = false;
};

// The k-th item that can be chosen (1 = the first), then Enter.
Gesto Escolher(int k) {
  Gesto g;
  g.teclas.assign(static_cast<std::size_t>(k), VK_DOWN);
  g.teclas.push_back(VK_RETURN);
  return g;
}

// --- The menus as the table gives them ------------------------------------------------

constexpr UINT kTexto = 0;          // MF_STRING
constexpr UINT kSeparador = 0x800;  // MF_SEPARATOR

struct ItemEsperado {
  UINT id;
  UINT tipo;
  const char* texto;
};

const std::vector<ItemEsperado> kItensLacunas = {
    {1, kTexto, "Fecha Lacuna Entre Selecionados"},
    {2, kTexto, "Fecha Lacunas Subsequentes"},
    {3, kTexto, "Fecha Lacuna Selecionada com Mixagem"},
    {0, kSeparador, ""},
    {4, kTexto, "Fechar"},
};

const std::vector<ItemEsperado> kItensSelecao = {
    {1, kTexto, "Todos os itens do projeto"},
    {2, kTexto, "Todos os itens da faixa"},
    {0, kSeparador, ""},
    {3, kTexto, "Tudo antes do ponteiro"},
    {4, kTexto, "Tudo depois do ponteiro"},
    {0, kSeparador, ""},
    {5, kTexto, "Tudo antes do ponteiro (faixa selecionada)"},
    {6, kTexto, "Tudo depois do ponteiro (faixa selecionada)"},
    {0, kSeparador, ""},
    {7, kTexto, "Fechar"},
};

constexpr POINT kFecharLacunas = {240, 287};
constexpr POINT kSelecionar = {64, 332};
constexpr POINT kParar = {160, 112};
constexpr POINT kVao = {84, 150};

// Track 1, selected: A at 1.0 and B at 2.5 (both selected), C at 5.0; track
// 2: D at 1.0; every item 1 s long. The edit cursor at 2.2.
void Projeto(hostsim::Host& h) {
  h.AddTrack()
      .Selected()
      .Item(1.0, 1.0)
      .Selected()
      .Track()
      .Item(2.5, 1.0)
      .Selected()
      .Track()
      .Item(5.0, 1.0);
  h.AddTrack().Item(1.0, 1.0);
  h.SetCursor(2.2);
}

void SoA(hostsim::Host& h) {
  Projeto(h);
  h.SelectOnlyItems({h.Items(0)[0].handle});
}

class MenusTest : public PainelTest {
 protected:
  void SetUp() override {
    PainelTest::SetUp();
    Abrir();
    ASSERT_NE(JanelaPainel, nullptr);
  }
  std::vector<std::string> UndoDesde(std::size_t n) const {
    const std::vector<std::string> passos = host.UndoSteps();
    return {passos.begin() + static_cast<long>(n), passos.end()};
  }
};

// Empty when the menu held the items of the table; else what differs.
std::string Relato(const std::vector<ItemVisto>& vistos,
                   const std::vector<ItemEsperado>& esperados) {
  std::string r;
  if (vistos.size() != esperados.size())
    r += std::to_string(vistos.size()) + " items, expected " + std::to_string(esperados.size()) +
         "; ";
  for (std::size_t i = 0; i < vistos.size() && i < esperados.size(); ++i) {
    const ItemVisto& v = vistos[i];
    const ItemEsperado& e = esperados[i];
    if (v.id != e.id || v.tipo != e.tipo || v.texto != e.texto)
      r += "item " + std::to_string(i) + ": id " + std::to_string(v.id) + " type " +
           std::to_string(v.tipo) + " \"" + v.texto + "\", expected \"" + e.texto + "\"; ";
  }
  return r;
}

// --- Building and placing --------------------------------------------------------------

TEST_F(MenusTest, EachButtonOpensItsMenuAtThePointer) {
  const struct {
    POINT botao;
    POINT ponteiro;
    const std::vector<ItemEsperado>* itens;
  } casos[] = {
      {kFecharLacunas, {200, 150}, &kItensLacunas},
      {kSelecionar, {420, 260}, &kItensSelecao},
      {kFecharLacunas, {37, 411}, &kItensLacunas},
  };
  for (const auto& c : casos) {
    SetCursorPos(c.ponteiro.x, c.ponteiro.y);
    Usuario usuario({});
    Clicar(c.botao.x, c.botao.y);
    ASSERT_EQ(usuario.Vistos().size(), 1u);
    const MenuVisto& menu = usuario.Vistos()[0];
    EXPECT_EQ(Relato(menu.itens, *c.itens), "");
    EXPECT_EQ(menu.canto.x, c.ponteiro.x);
    EXPECT_EQ(menu.canto.y, c.ponteiro.y);
    EXPECT_FALSE(PedidoMenuLacunas || PedidoMenuSelecao);
  }
}

TEST_F(MenusTest, EveryOpeningBuildsANewMenuWithNothingOfTheLastOne) {
  Projeto(host);
  Usuario usuario({Escolher(2), Gesto{{VK_ESCAPE}}});
  Clicar(kSelecionar.x, kSelecionar.y);
  Clicar(kSelecionar.x, kSelecionar.y);
  ASSERT_EQ(usuario.Vistos().size(), 2u);
  EXPECT_EQ(Relato(usuario.Vistos()[1].itens, kItensSelecao), "");
  for (const ItemVisto& item : usuario.Vistos()[1].itens)
    EXPECT_FALSE(item.realcado) << item.texto;
}

TEST_F(MenusTest, WithBothRequestsTheGapMenuOpensFirst) {
  Usuario usuario({});
  PedidoMenuLacunas = PedidoMenuSelecao = true;
  InvalidateRect(JanelaPainel, nullptr, FALSE);
  Repintar();
  ASSERT_EQ(usuario.Vistos().size(), 2u);
  EXPECT_EQ(Relato(usuario.Vistos()[0].itens, kItensLacunas), "");
  EXPECT_EQ(Relato(usuario.Vistos()[1].itens, kItensSelecao), "");
}

// --- Choosing --------------------------------------------------------------------------

struct CasoEscolha {
  const char* nome;
  POINT botao;
  int item;  // among the items that can be chosen, from 1
  void (*preparar)(hostsim::Host&);
  std::vector<std::string> undo;
  std::vector<std::string> caixas;
  const char* mensagem;
  int selecionados;  // items selected afterwards, -1 when not looked at
  double posicaoB;   // where B starts afterwards
};

const CasoEscolha kCasosEscolha[] = {
    {"FechaLacuna", kFecharLacunas, 1, Projeto, {"Fechar Lacunas"}, {}, "Executado: FechaLacuna",
     2, 2.0},
    {"FechaLacunaRefusedStillReports", kFecharLacunas, 1, SoA, {},
     {"Selecione mais de 2 itens na mesma trilha para usar este script."},
     "Executado: FechaLacuna", 1, 2.5},
    {"FechaLacunaSubsequente", kFecharLacunas, 2, Projeto, {"Fechar Lacunas Subsequentes"}, {},
     "Executado: FechaLacunaSubsequente", 1, 2.0},
    {"JuntaClipCrossfade", kFecharLacunas, 3, Projeto, {}, {}, "Executado: JuntaClipCrossfade", 2,
     1.995},
    {"FecharInTheGapMenu", kFecharLacunas, 4, Projeto, {}, {}, "antes", 2, 2.5},
    {"SelecionarTodosProjeto", kSelecionar, 1, Projeto, {"Selecionar Todos os Itens"}, {},
     "Executado: SelecionarTodosProjeto", 4, 2.5},
    {"SelecionarTodosFaixa", kSelecionar, 2, Projeto, {"Selecionar Itens da Faixa"}, {},
     "Executado: SelecionarTodosFaixa", 3, 2.5},
    {"SelecionarAntesCursor", kSelecionar, 3, Projeto, {"Selecionar Antes do Cursor"}, {},
     "Executado: SelecionarAntesCursor", 2, 2.5},
    {"SelecionarDepoisCursor", kSelecionar, 4, Projeto, {"Selecionar Depois do Cursor"}, {},
     "Executado: SelecionarDepoisCursor", 2, 2.5},
    {"SelecionarAntesCursorFaixa", kSelecionar, 5, Projeto, {"Selecionar Antes do Cursor (Faixa)"},
     {}, "Executado: SelecionarAntesCursorFaixa", 1, 2.5},
    {"SelecionarDepoisCursorFaixa", kSelecionar, 6, Projeto,
     {"Selecionar Depois do Cursor (Faixa)"}, {}, "Executado: SelecionarDepoisCursorFaixa", 2, 2.5},
    {"FecharInTheSelectionMenu", kSelecionar, 7, Projeto, {}, {}, "antes", 2, 2.5},
};

void PrintTo(const CasoEscolha& c, std::ostream* os) { *os << c.nome; }

class EscolhaTest : public MenusTest, public ::testing::WithParamInterface<CasoEscolha> {};

TEST_P(EscolhaTest, TheChosenCommandRunsOnceAndIsReported) {
  const CasoEscolha& c = GetParam();
  c.preparar(host);
  std::strcpy(MensagemStatus, "antes");
  const std::size_t undo = host.UndoSteps().size();
  const std::size_t caixas = host.MessageBoxes().size();
  Marcar();
  Usuario usuario({Escolher(c.item)});
  Pressionar(c.botao.x, c.botao.y);
  // The whole menu, its command included, ran inside the press.
  ASSERT_EQ(usuario.Vistos().size(), 1u);
  EXPECT_EQ(UndoDesde(undo), c.undo);
  std::vector<std::string> textos;
  for (std::size_t i = caixas; i < host.MessageBoxes().size(); ++i)
    textos.push_back(host.MessageBoxes()[i].text);
  EXPECT_EQ(textos, c.caixas);
  EXPECT_STREQ(MensagemStatus, c.mensagem);
  EXPECT_EQ(static_cast<int>(host.SelectedItems().size()), c.selecionados);
  EXPECT_NEAR(host.Items(0)[1].position, c.posicaoB, 1e-9);
  EXPECT_EQ(AcoesDesdeMarca(), std::vector<int>{});
  Soltar();
  // The report shows once the pointer is off the buttons.
  Mover(kVao.x, kVao.y);
  EXPECT_EQ(DiferencaBarraStatus(std::strcmp(c.mensagem, "antes") == 0 ? "antes" : c.mensagem), "");
}

INSTANTIATE_TEST_SUITE_P(Itens, EscolhaTest, ::testing::ValuesIn(kCasosEscolha),
                         PeloNome());

// --- Dismissing ---------------------------------------------------------------------------

TEST_F(MenusTest, ADismissedMenuRunsNothingAndThePanelIsRepainted) {
  Projeto(host);
  for (POINT botao : {kFecharLacunas, kSelecionar}) {
    std::strcpy(MensagemStatus, "antes");
    const std::size_t undo = host.UndoSteps().size();
    const std::size_t acoes = host.Commands().size();
    Usuario usuario({Gesto{{VK_ESCAPE}}});
    Mover(botao.x, botao.y);
    SendMessageA(JanelaPainel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(botao.x, botao.y));
    ASSERT_EQ(usuario.Vistos().size(), 1u);
    EXPECT_TRUE(GetUpdateRect(JanelaPainel, nullptr, FALSE)) << "invalidated after the menu";
    EXPECT_EQ(UndoDesde(undo), std::vector<std::string>{});
    EXPECT_EQ(host.Commands().size(), acoes);
    EXPECT_STREQ(MensagemStatus, "antes");
    EXPECT_EQ(host.SelectedItems().size(), 2u);
    Repintar();
    Soltar();
  }
}

TEST_F(MenusTest, AfterTheMenuTheLeftButtonCountsAsReleased) {
  Usuario usuario({Gesto{{VK_ESCAPE}}});
  Pressionar(kFecharLacunas.x, kFecharLacunas.y);
  ASSERT_EQ(usuario.Vistos().size(), 1u);
  // The menu's loop took the release; the panel never saw it.
  EXPECT_FALSE(MousePainel.esquerdoPressionado);
  EXPECT_FALSE(MousePainel.esquerdoAnterior);
  // So the next press is a click, without a release in between.
  Marcar();
  Pressionar(kParar.x, kParar.y);
  EXPECT_EQ(AcoesDesdeMarca(), (std::vector<int>{40297, 40020, 1016}));
  Soltar();
}

TEST_F(MenusTest, TheRightButtonsFlagsAreLeftAsTheyWere) {
  MousePainel.direitoPressionado = MousePainel.direitoAnterior = true;
  Usuario usuario({});
  MenuSelecao(JanelaPainel);
  ASSERT_EQ(usuario.Vistos().size(), 1u);
  EXPECT_TRUE(MousePainel.direitoPressionado);
  EXPECT_TRUE(MousePainel.direitoAnterior);
  MousePainel = EstadoMouse{};
}

TEST_F(MenusTest, ThePanelGoesOnRepaintingWhileTheMenuIsOpen) {
  // Every main-page pass asks the host whether it plays: count the passes of
  // a click whose menu closes at once, then of one left open for 700 ms.
  int passes[2] = {};
  for (int espera : {0, 700}) {
    Usuario usuario({Gesto{{VK_ESCAPE}, espera}});
    const int antes = host.CountCalls("GetPlayState");
    Clicar(kSelecionar.x, kSelecionar.y);
    ASSERT_EQ(usuario.Vistos().size(), 1u);
    passes[espera ? 1 : 0] = host.CountCalls("GetPlayState") - antes;
  }
  // Timer 1 ticks every 250 ms inside the menu's loop.
  EXPECT_GE(passes[1] - passes[0], 2 * 2);
  EXPECT_FALSE(PedidoMenuSelecao) << "a nested pass opened no second menu";
}

TEST_F(MenusTest, AMenuOfAPanelThatCannotShowItEndsLikeADismissal) {
  std::strcpy(MensagemStatus, "antes");
  MousePainel.esquerdoPressionado = MousePainel.esquerdoAnterior = true;
  // An owner that is gone: the menu cannot be tracked and nothing was chosen.
  HWND extinta = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  DestroyWindow(extinta);
  Usuario usuario({});
  MenuLacunas(extinta);
  EXPECT_TRUE(usuario.Vistos().empty());
  EXPECT_STREQ(MensagemStatus, "antes");
  EXPECT_FALSE(MousePainel.esquerdoPressionado);
  EXPECT_FALSE(MousePainel.esquerdoAnterior);
}

}  // namespace
