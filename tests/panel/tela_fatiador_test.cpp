// The slicer screen: the entry from the main page with its refusals, the
// controls and their tries on the project, the presets through the save
// overlay and the file, the two ways out and the cancels from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "panel/painel_fixture.h"
#include "panel/tela_fatiador.h"
#include "slicer/bounce_entrada.h"
#include "slicer/fatiador.h"
#include "slicer/preview.h"
#include "support/casos.h"
#include "support/janelas.h"

namespace {

constexpr int kTaxa = 8000;
constexpr int kAcaoColarItens = 40362;

// Speech as the slicer sees it: a tone with a pause of 80 ms at 2.0 s and one
// of 200 ms at 3.0 s, in source seconds.
float Fala(double t) {
  const bool pausa = (t >= 2.0 && t < 2.08) || (t >= 3.0 && t < 3.2);
  return pausa ? 0.0f : static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
}

// Centres of the screen's widgets.
POINT Preset(int k) { return {8 + 51 * (k - 1) + 23, 47}; }
constexpr POINT kPisoMenos = {28, 87};
constexpr POINT kPisoMais = {292, 87};
constexpr POINT kBlocoMenos = {28, 133};
constexpr POINT kBlocoMais = {292, 133};
constexpr POINT kLacunas = {160, 179};
constexpr POINT kSalvarPreset = {160, 220};
constexpr POINT kVoltar = {82, 261};
constexpr POINT kAplicar = {236, 261};
constexpr int kYSliderPiso = 87;
constexpr int kYSliderBloco = 133;
// Below every widget of the screen.
constexpr POINT kLivre = {160, 600};
// The save overlay on the 659-pixel client area: its box starts at 229.
POINT SlotOverlay(int k) {
  return {30 + 88 * ((k - 1) % 3) + 41, 229 + 50 + 41 * ((k - 1) / 3) + 18};
}
constexpr POINT kCancelarOverlay = {160, 397};

const char kCancelado[] = "Modo Fatiador cancelado (atividade fora do painel)";
const char kPresetsDeFabrica[] =
    "P1=-37.00,50,false\nP2=-40.00,55,true\nP3=-30.00,60,true\nP4=-25.00,40,false\n"
    "P5=-45.00,100,true\nP6=-50.00,150,true\n";

class TelaFatiadorTest : public PainelTest {
 protected:
  void SetUp() override {
    PainelTest::SetUp();
    // The screen's and the slicer's state as a fresh load has it.
    ThresholdDbAtual = -37.0;
    BlocoMsAtual = 55;
    FecharLacunasAtual = true;
    for (PresetFatiador& p : PresetsFatiador) p = {};
    PresetsCarregados = false;
    OverlaySalvarPreset = false;
    SliderAtivo = nullptr;
    LimparBounceEntradaAtivo();
    DefinirPreviewAtivo(false);
    SalvarSelecao();  // nothing is selected yet
    ApagarPresets();

    dono = CriarJanelaHost("Host");
    ASSERT_NE(dono, nullptr);
    ShowWindow(dono, SW_SHOW);

    InstalarColagem();
    Abrir(dono);
    ASSERT_NE(JanelaPainel, nullptr);
  }

  void TearDown() override {
    ModoFatiadorAtivo = false;
    ApagarPresets();
    PainelTest::TearDown();
    DestroyWindow(dono);
  }

  // --- The project (also built by the entry cases' preparations) ---------------------
 public:
  PCM_source* Fonte(double inicio, double segundos) {
    PCM_source* fonte = host.MakeSource(
        kTaxa, 1, std::llround(segundos * kTaxa),
        [inicio](std::int64_t f, int) { return Fala(inicio + static_cast<double>(f) / kTaxa); });
    origem_[fonte] = inicio;
    return fonte;
  }

  // An item at 5.0 s of 3.0 s that plays its source from 1.0 s: 1.0 s of
  // hidden audio before it and 2.0 s after it.
  MediaItem* ItemFalado(int faixa = 0) {
    while (host.TrackCount() <= faixa) host.AddTrack();
    fonteOriginal = Fonte(0.0, 6.0);
    return host.Track(faixa).Item(5.0, 3.0).Source(fonteOriginal).StartOffset(1.0).Selected();
  }

  bool bounceDeixaNadaSelecionado = false;

 protected:
  // The host's glue: the selected items of each track become one selected
  // item, from offset 0 at rate 1.0; a single item keeps the audio it played.
  // It serves both the input bounce and the bounce of several items, and
  // keeps them apart from the simulated host's own glue, which models a
  // single item per track only.
  void InstalarColagem() {
    host.OnCommand(kAcaoColarItens, [this](hostsim::Host& h) {
      h.UndoStep("Glue items", [&] {
        struct Trecho {
          double inicio, fim, audio;
          int itens;
        };
        std::map<int, Trecho> porFaixa;
        for (const hostsim::ItemInfo& info : h.SelectedItems()) {
          const hostsim::TakeInfo* take = info.Active();
          const double audio = take ? origem_[take->source] + take->startOffset : 0.0;
          auto it =
              porFaixa.try_emplace(info.trackIndex, Trecho{info.position, info.End(), audio, 0})
                  .first;
          it->second.inicio = std::min(it->second.inicio, info.position);
          it->second.fim = std::max(it->second.fim, info.End());
          ++it->second.itens;
          h.DeleteItem(info.handle);
        }
        if (bounceDeixaNadaSelecionado) return;
        for (const auto& [faixa, t] : porFaixa) {
          const double comprimento = t.fim - t.inicio;
          h.Track(faixa)
              .Item(t.inicio, comprimento)
              .Source(Fonte(t.itens == 1 ? t.audio : 1.0, comprimento))
              .Selected();
        }
      });
    });
  }

  // --- Driving the screen ---------------------------------------------------------------

  void Entrar() {
    Call("EntrarModoFatiador", [] { EntrarModoFatiador(); });
    // The screen shows from the next pass on.
    Mover(kLivre.x, kLivre.y);
    host.ClearCalls();
  }
  using PainelTest::Clicar;
  void Clicar(POINT p) { PainelTest::Clicar(p.x, p.y); }

  // Tries of the slicer since the last mark (host.ClearCalls).
  int Tentativas() const {
    int n = 0;
    for (const hostsim::CallRecord& c : host.CallLog())
      if (c.name == "Undo_EndBlock2" && c.detail == "\"Fatiador Preview\" -1") ++n;
    return n;
  }

  int ItensNaFaixa(int faixa = 0) const { return static_cast<int>(host.Items(faixa).size()); }

  // --- The presets file ------------------------------------------------------------

  std::string ArquivoPresets() const { return pasta + "\\presets_fatiador.ini"; }
  void ApagarPresets() const { DeleteFileA(ArquivoPresets().c_str()); }
  void EscreverPresets(const std::string& conteudo) const {
    std::ofstream(ArquivoPresets()) << conteudo;
  }
  std::string LerPresets() const {
    std::ifstream in(ArquivoPresets());
    if (!in) return "(missing)";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // --- Pixels ------------------------------------------------------------------------


  // The box x..x+w by y..y+h of the panel's picture against the same box of
  // the page's background with only `desenhar` drawn on it.
  std::string DiferencaRetangulo(int x, int y, int w, int h,
                                 const std::function<void(LICE_IBitmap*)>& desenhar) const {
    if (!BufferPainel) return "no back buffer";
    LICE_MemBitmap esperado(BufferPainel->getWidth(), BufferPainel->getHeight());
    LICE_Clear(&esperado, CorFundoPagina);
    desenhar(&esperado);
    return DiferencaQuadro(esperado, x, y, w + 1, h + 1);
  }

  HWND dono = nullptr;
  PCM_source* fonteOriginal = nullptr;

 private:
  std::map<PCM_source*, double> origem_;  // where each source starts in the speech
};

// --- Entry ---------------------------------------------------------------------------

struct Caixa {
  std::string texto, titulo;
  int tipo;
};

struct CasoEntrada {
  const char* nome;
  void (*preparar)(TelaFatiadorTest&, hostsim::Host&);
  int resposta;  // to the bounce offer; 0: none scripted
  std::vector<Caixa> caixas;
  bool modo;
  bool presetsLidos;
  std::vector<std::string> passosUndo;
};

const char kOferta[] =
    "O Auto Fatiador so trabalha com UM item por vez.\n\nDeseja fazer um BOUNCE (juntar os itens "
    "selecionados num so) antes de continuar?";
const char kAindaVarios[] =
    "Ainda ha mais de um item (itens em faixas diferentes?).\nSelecione apenas um item e tente de "
    "novo.";

void SemItem(TelaFatiadorTest&, hostsim::Host& h) { h.AddTrack().Item(5.0, 3.0); }
void UmItem(TelaFatiadorTest& t, hostsim::Host&) { t.ItemFalado(); }
void DoisNaMesmaFaixa(TelaFatiadorTest& t, hostsim::Host& h) {
  t.ItemFalado();
  h.Track(0).Item(9.0, 1.0).Selected();
}
void DoisEmFaixasDiferentes(TelaFatiadorTest& t, hostsim::Host&) {
  t.ItemFalado(0);
  t.ItemFalado(1);
}
void BounceSemSelecao(TelaFatiadorTest& t, hostsim::Host&) {
  t.ItemFalado();
  t.bounceDeixaNadaSelecionado = true;
}

const CasoEntrada kCasosEntrada[] = {
    {"NothingSelected",
     SemItem,
     0,
     {{"Selecione itens de audio.", "A.SPLIT", 0}},
     false,
     false,
     {}},
    {"OneItem", UmItem, 0, {}, true, true, {"Fatiador Bounce Entrada", "Fatiador Preview"}},
    {"SeveralItemsRefuseTheBounce",
     DoisNaMesmaFaixa,
     7,
     {{kOferta, "Auto Fatiador", 4}},
     false,
     false,
     {}},
    {"SeveralItemsBouncedIntoOne",
     DoisNaMesmaFaixa,
     6,
     {{kOferta, "Auto Fatiador", 4}},
     true,
     true,
     {"Glue items", "Fatiador Bounce Entrada", "Fatiador Preview"}},
    {"SeveralItemsStillSeveralAfterTheBounce",
     DoisEmFaixasDiferentes,
     6,
     {{kOferta, "Auto Fatiador", 4}, {kAindaVarios, "Auto Fatiador", 0}},
     false,
     false,
     {"Glue items"}},
    {"TheFirstTryFindsNothingSelected",
     BounceSemSelecao,
     0,
     {{"Selecione itens de audio.", "A.SPLIT", 0}},
     false,
     true,
     {"Fatiador Bounce Entrada"}},
};

void PrintTo(const CasoEntrada& c, std::ostream* os) { *os << c.nome; }

class EntradaTest : public TelaFatiadorTest, public ::testing::WithParamInterface<CasoEntrada> {};

TEST_P(EntradaTest, EntersOrRefusesAsTheSelectionAllows) {
  const CasoEntrada& c = GetParam();
  c.preparar(*this, host);
  if (c.resposta) host.AnswerMessageBox(c.resposta);
  // A file that the first entry past the checks reads, and no refusal before.
  EscreverPresets("LAST_USED=-42.50,80,false\n");
  SetForegroundWindow(dono);
  EscreverStatus("antes");

  Call("EntrarModoFatiador", [] { EntrarModoFatiador(); });

  std::vector<Caixa> caixas;
  for (const hostsim::MessageBoxCall& m : host.MessageBoxes())
    caixas.push_back({m.text, m.caption, m.type});
  ASSERT_EQ(caixas.size(), c.caixas.size());
  for (std::size_t i = 0; i < caixas.size(); ++i) {
    EXPECT_EQ(caixas[i].texto, c.caixas[i].texto) << i;
    EXPECT_EQ(caixas[i].titulo, c.caixas[i].titulo) << i;
    EXPECT_EQ(caixas[i].tipo, c.caixas[i].tipo) << i;
  }
  EXPECT_EQ(ModoFatiadorAtivo, c.modo);
  EXPECT_EQ(ObterPreviewAtivo(), c.modo);
  EXPECT_EQ(PresetsCarregados, c.presetsLidos);
  EXPECT_EQ(ThresholdDbAtual, c.presetsLidos ? -42.5 : -37.0);
  EXPECT_EQ(BlocoMsAtual, c.presetsLidos ? 80 : 55);
  EXPECT_EQ(PresetsFatiador[0].definido, c.presetsLidos);
  EXPECT_EQ(host.UndoSteps(), c.passosUndo);
  EXPECT_STREQ(MensagemStatus, "antes");
  if (c.modo) {
    EXPECT_FALSE(PainelTeveFoco);
    EXPECT_FALSE(OverlaySalvarPreset);
    EXPECT_EQ(GetForegroundWindow(), JanelaPainel);
  }
  // The file was only read.
  EXPECT_EQ(LerPresets(), "LAST_USED=-42.50,80,false\n");
}

INSTANTIATE_TEST_SUITE_P(Casos, EntradaTest, ::testing::ValuesIn(kCasosEntrada),
                         PeloNome());

// The main page's "AUTO FATIADOR" button.
constexpr POINT kAutoFatiador = {84, 287};

TEST_F(TelaFatiadorTest, TheMainPageButtonEntersAndTheScreenShowsFromTheNextPass) {
  ItemFalado();
  Pressionar(kAutoFatiador.x, kAutoFatiador.y);
  EXPECT_TRUE(ModoFatiadorAtivo);
  EXPECT_STREQ(MensagemStatus, "Executado: EntrarModoFatiador");
  // The pass of the press finished the main page, with the button's tooltip.
  EXPECT_EQ(DiferencaBarraStatus("FATIAR AUTOMATICAMENTE O ITEM"), "");
  Soltar();
  EXPECT_EQ(DiferencaBarraStatus("MODO FATIADOR"), "");
  EXPECT_EQ(host.UndoSteps(),
            (std::vector<std::string>{"Fatiador Bounce Entrada", "Fatiador Preview"}));
}

TEST_F(TelaFatiadorTest, TheMainPageButtonReportsARefusedEntryToo) {
  Clicar(kAutoFatiador);
  EXPECT_FALSE(ModoFatiadorAtivo);
  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_STREQ(MensagemStatus, "Executado: EntrarModoFatiador");
}

TEST_F(TelaFatiadorTest, TheEntryGivesTheItemHandlesAndRemembersTheBouncedSelection) {
  ItemFalado();
  Entrar();
  // The try sliced the bounced item at both pauses and closed the gaps.
  EXPECT_EQ(ItensNaFaixa(), 3);
  // The remembered selection is the bounced item, found again after the try
  // is taken back.
  DesfazerPreviewFatiador();
  RestaurarSelecao();
  const std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_TRUE(itens[0].selected);
  EXPECT_DOUBLE_EQ(itens[0].position, 5.0);
  EXPECT_DOUBLE_EQ(itens[0].length, 3.0);
  ASSERT_NE(itens[0].Active(), nullptr);
  EXPECT_NE(itens[0].Active()->source, fonteOriginal);
  EXPECT_DOUBLE_EQ(itens[0].Active()->startOffset, 1.0);  // the left handle
}

TEST_F(TelaFatiadorTest, AStaleTryIsTakenBackBeforeTheInputBounce) {
  ItemFalado();
  Call("Lumora_AutoSplit", [] { return Lumora_AutoSplit(true, 55, -37.0); });
  ASSERT_EQ(ItensNaFaixa(), 3);
  DefinirPreviewAtivo(true);
  host.SelectOnlyItems({host.Items(0)[0].handle});
  Entrar();
  EXPECT_TRUE(ModoFatiadorAtivo);
  // The stale try went first, and with it the pieces: the bounce and the new
  // try lie on the whole item that it had cut.
  EXPECT_EQ(host.UndoSteps(),
            (std::vector<std::string>{"Fatiador Bounce Entrada", "Fatiador Preview"}));
  DesfazerPreviewFatiador();
  DesfazerBounceEntrada();
  EXPECT_TRUE(host.UndoSteps().empty());
  EXPECT_EQ(ItensNaFaixa(), 1);
}

// --- Controls -------------------------------------------------------------------------

struct Valores {
  double db;
  int ms;
  bool lacunas;
};

struct CasoControle {
  const char* nome;
  Valores antes;
  POINT ponto;
  Valores depois;
  int tentativas;
};

const CasoControle kCasosControle[] = {
    {"P1LoadsTheBuiltInPreset", {-37.0, 55, true}, Preset(1), {-37.0, 50, false}, 1},
    {"P5LoadsTheBuiltInPreset", {-37.0, 55, true}, Preset(5), {-45.0, 100, true}, 1},
    {"APresetEqualToTheValuesStillTries", {-40.0, 55, true}, Preset(2), {-40.0, 55, true}, 1},
    {"FloorDown", {-37.0, 55, true}, kPisoMenos, {-38.0, 55, true}, 1},
    {"FloorUp", {-37.0, 55, true}, kPisoMais, {-36.0, 55, true}, 1},
    {"FloorDownKeepsTheFraction", {-37.5, 55, true}, kPisoMenos, {-38.5, 55, true}, 1},
    {"FloorDownAtTheLimitStaysAndTries", {-80.0, 55, true}, kPisoMenos, {-80.0, 55, true}, 1},
    {"FloorUpAtTheLimitStaysAndTries", {-6.0, 55, true}, kPisoMais, {-6.0, 55, true}, 1},
    {"FloorFromTheFileBelowTheRangeDown", {-100.0, 55, true}, kPisoMenos, {-80.0, 55, true}, 1},
    {"FloorFromTheFileBelowTheRangeUp", {-100.0, 55, true}, kPisoMais, {-99.0, 55, true}, 1},
    {"FloorFarBeyondAFloatUp", {-1e300, 55, true}, kPisoMais, {-1e300 + 1.0, 55, true}, 1},
    {"BlockDown", {-37.0, 55, true}, kBlocoMenos, {-37.0, 54, true}, 1},
    {"BlockUp", {-37.0, 55, true}, kBlocoMais, {-37.0, 56, true}, 1},
    {"BlockDownAtTheLimit", {-37.0, 1, true}, kBlocoMenos, {-37.0, 1, true}, 1},
    {"BlockUpAtTheLimit", {-37.0, 500, true}, kBlocoMais, {-37.0, 500, true}, 1},
    {"BlockFromTheFileAboveTheRangeDown", {-37.0, 900, true}, kBlocoMenos, {-37.0, 899, true}, 1},
    {"BlockFromTheFileAboveTheRangeUp", {-37.0, 900, true}, kBlocoMais, {-37.0, 500, true}, 1},
    {"BlockAtTheBottomOfTheIntRangeDown", {-37.0, INT_MIN, true}, kBlocoMenos, {-37.0, 1, true}, 1},
    {"BlockAtTheTopOfTheIntRangeUp", {-37.0, INT_MAX, true}, kBlocoMais, {-37.0, 500, true}, 1},
    {"CloseGapsOff", {-37.0, 55, true}, kLacunas, {-37.0, 55, false}, 1},
    {"CloseGapsOn", {-37.0, 55, false}, kLacunas, {-37.0, 55, true}, 1},
    {"SaveOpensTheOverlayWithoutATry", {-37.0, 55, true}, kSalvarPreset, {-37.0, 55, true}, 0},
    {"AGapBetweenWidgetsDoesNothing", {-37.0, 55, true}, {160, 110}, {-37.0, 55, true}, 0},
};

void PrintTo(const CasoControle& c, std::ostream* os) { *os << c.nome; }

class ControleTest : public TelaFatiadorTest, public ::testing::WithParamInterface<CasoControle> {};

TEST_P(ControleTest, AClickSetsTheValuesAndTriesOnce) {
  const CasoControle& c = GetParam();
  ItemFalado();
  Entrar();
  ThresholdDbAtual = c.antes.db;
  BlocoMsAtual = c.antes.ms;
  FecharLacunasAtual = c.antes.lacunas;
  Pressionar(c.ponto.x, c.ponto.y);
  // On the press, as on the main page.
  EXPECT_EQ(Tentativas(), c.tentativas);
  Soltar();
  Mover(kLivre.x, kLivre.y);
  EXPECT_EQ(ThresholdDbAtual, c.depois.db);
  EXPECT_EQ(BlocoMsAtual, c.depois.ms);
  EXPECT_EQ(FecharLacunasAtual, c.depois.lacunas);
  EXPECT_EQ(Tentativas(), c.tentativas);
  EXPECT_TRUE(ModoFatiadorAtivo);
  EXPECT_EQ(OverlaySalvarPreset, c.tentativas == 0 && c.ponto.y == kSalvarPreset.y);
  // Every try replaced the last one on top of the bounce.
  EXPECT_EQ(host.UndoSteps(),
            (std::vector<std::string>{"Fatiador Bounce Entrada", "Fatiador Preview"}));
  EXPECT_EQ(LerPresets(), "(missing)");
}

INSTANTIATE_TEST_SUITE_P(Casos, ControleTest, ::testing::ValuesIn(kCasosControle),
                         PeloNome());

TEST_F(TelaFatiadorTest, EveryChangeSlicesTheRememberedItemAgainWithTheNewValues) {
  ItemFalado();
  Entrar();
  EXPECT_EQ(ItensNaFaixa(), 3);  // 55 ms: both pauses
  Clicar(Preset(5));             // 100 ms: only the 200 ms pause
  EXPECT_EQ(ItensNaFaixa(), 2);
  Clicar(Preset(2));  // back to 55 ms
  EXPECT_EQ(ItensNaFaixa(), 3);
  Clicar(kLacunas);  // the pieces stay where they were cut
  std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 3u);
  EXPECT_GT(itens[1].position, itens[0].End());
  // A floor of -6 dB hears only silence: the item stays whole.
  ThresholdDbAtual = -7.0;
  Clicar(kPisoMais);
  EXPECT_EQ(ItensNaFaixa(), 1);
  EXPECT_EQ(host.UndoSteps(),
            (std::vector<std::string>{"Fatiador Bounce Entrada", "Fatiador Preview"}));
  EXPECT_EQ(Tentativas(), 4);
}

TEST_F(TelaFatiadorTest, TheFloorSliderGivesWholeDecibelsAndTriesOnRelease) {
  ItemFalado();
  Entrar();
  ThresholdDbAtual = -37.5;
  Pressionar(160, kYSliderPiso);  // the middle of 53..267
  EXPECT_EQ(ThresholdDbAtual, -43.0);
  EXPECT_STREQ(SliderAtivo, "db");
  Mover(400, kYSliderPiso);  // beyond the right end
  EXPECT_EQ(ThresholdDbAtual, -6.0);
  Mover(-20, 300);  // beyond the left end, anywhere below
  EXPECT_EQ(ThresholdDbAtual, -80.0);
  EXPECT_EQ(Tentativas(), 0);
  Soltar();
  EXPECT_EQ(SliderAtivo, nullptr);
  EXPECT_EQ(ThresholdDbAtual, -80.0);
  EXPECT_EQ(Tentativas(), 1);
}

TEST_F(TelaFatiadorTest, TheBlockSliderGivesWholeMillisecondsAndTriesAlsoWithoutAChange) {
  ItemFalado();
  Entrar();
  Pressionar(160, kYSliderBloco);
  EXPECT_EQ(BlocoMsAtual, 250);
  Soltar();
  EXPECT_EQ(Tentativas(), 1);
  // A press on the value the slider already has, and back to it after a move.
  Pressionar(160, kYSliderBloco);
  Mover(200, kYSliderBloco);
  Mover(160, kYSliderBloco);
  Soltar();
  EXPECT_EQ(BlocoMsAtual, 250);
  EXPECT_EQ(Tentativas(), 2);
}

TEST_F(TelaFatiadorTest, RightClicksDoNothing) {
  ItemFalado();
  Entrar();
  for (POINT p : {Preset(1), kPisoMenos, kLacunas, kSalvarPreset, kVoltar, kAplicar}) {
    PressionarDireito(p.x, p.y);
    SoltarDireito();
  }
  PressionarDireito(160, kYSliderPiso);
  SoltarDireito();
  EXPECT_EQ(Tentativas(), 0);
  EXPECT_EQ(ThresholdDbAtual, -37.0);
  EXPECT_EQ(BlocoMsAtual, 55);
  EXPECT_TRUE(FecharLacunasAtual);
  EXPECT_TRUE(ModoFatiadorAtivo);
  EXPECT_FALSE(OverlaySalvarPreset);
}

// --- Looks ----------------------------------------------------------------------------

TEST_F(TelaFatiadorTest, TheStatusLineAlwaysReadsModoFatiador) {
  ItemFalado();
  EscreverStatus("Executado: EntrarModoFatiador");
  Entrar();
  EXPECT_EQ(DiferencaBarraStatus("MODO FATIADOR"), "");
  Mover(Preset(1).x, Preset(1).y);
  EXPECT_EQ(DiferencaBarraStatus("MODO FATIADOR"), "");
  EXPECT_STREQ(MensagemStatus, "Executado: EntrarModoFatiador");
}

TEST_F(TelaFatiadorTest, LabelsShowTheValuesAndTheToggleShowsItsStateFromTheNextPass) {
  ItemFalado();
  Entrar();
  ThresholdDbAtual = -37.5;
  Clicar(kPisoMenos);
  Clicar(kBlocoMais);
  EstadoMouse fora;
  const char* nenhum = nullptr;
  Mover(kLivre.x, kLivre.y);
  EXPECT_EQ(DiferencaRetangulo(53, 69, 214, 36,
                               [&](LICE_IBitmap* b) {
                                 BotaoSlider(b, &fora, "db", &nenhum, 53, 69, 214, 36,
                                             "Piso de Silencio: -38.5 dB", 45, 100, 120, -38.5f,
                                             -80.0f, -6.0f, false, nullptr);
                               }),
            "");
  EXPECT_EQ(DiferencaRetangulo(53, 115, 214, 36,
                               [&](LICE_IBitmap* b) {
                                 BotaoSlider(b, &fora, "ms", &nenhum, 53, 115, 214, 36,
                                             "Bloco Min.: 56 ms", 45, 100, 120, 56.0f, 1.0f, 500.0f,
                                             false, nullptr);
                               }),
            "");

  // The pass of the click still shows the toggle as it was, lit and pressed.
  Pressionar(kLacunas.x, kLacunas.y);
  EXPECT_FALSE(FecharLacunasAtual);
  EstadoMouse segurando;
  segurando.x = kLacunas.x;
  segurando.y = kLacunas.y;
  segurando.esquerdoPressionado = segurando.esquerdoAnterior = true;
  EXPECT_EQ(DiferencaRetangulo(8, 161, 304, 36,
                               [&](LICE_IBitmap* b) {
                                 Botao(b, &segurando, 8, 161, 304, 36, "[X] FECHAR LACUNAS", 70, 70,
                                       75, nullptr, true, false, nullptr);
                               }),
            "");
  Soltar();
  Mover(kLivre.x, kLivre.y);
  EXPECT_EQ(DiferencaRetangulo(8, 161, 304, 36,
                               [&](LICE_IBitmap* b) {
                                 Botao(b, &fora, 8, 161, 304, 36, "[ ] FECHAR LACUNAS", 70, 70, 75,
                                       nullptr, false, false, nullptr);
                               }),
            "");
}

// --- Presets and the save overlay ------------------------------------------------------

TEST_F(TelaFatiadorTest, TheFirstEntryWithoutAFileStartsFromTheLoadValuesAndTheBuiltInPresets) {
  ItemFalado();
  Entrar();
  EXPECT_EQ(ThresholdDbAtual, -37.0);
  EXPECT_EQ(BlocoMsAtual, 55);
  EXPECT_TRUE(FecharLacunasAtual);
  for (int k = 0; k < kNumPresetsFatiador; ++k) {
    EXPECT_EQ(PresetsFatiador[k].thresholdDb, PresetsFatiadorPadrao[k].thresholdDb) << k;
    EXPECT_EQ(PresetsFatiador[k].blocoMs, PresetsFatiadorPadrao[k].blocoMs) << k;
    EXPECT_TRUE(PresetsFatiador[k].definido) << k;
  }
}

TEST_F(TelaFatiadorTest, StoringIntoASlotWritesTheFileAndClosesTheOverlayWithoutATry) {
  ItemFalado();
  Entrar();
  Clicar(kPisoMais);
  Clicar(kLacunas);
  host.ClearCalls();
  Clicar(kSalvarPreset);
  ASSERT_TRUE(OverlaySalvarPreset);
  Clicar(SlotOverlay(3));
  EXPECT_FALSE(OverlaySalvarPreset);
  EXPECT_EQ(Tentativas(), 0);
  EXPECT_TRUE(ModoFatiadorAtivo);
  EXPECT_EQ(PresetsFatiador[2].thresholdDb, -36.0);
  EXPECT_EQ(PresetsFatiador[2].blocoMs, 55);
  EXPECT_FALSE(PresetsFatiador[2].fecharLacunas);
  EXPECT_TRUE(PresetsFatiador[2].definido);
  EXPECT_EQ(LerPresets(),
            "LAST_USED=-36.00,55,false\nP1=-37.00,50,false\nP2=-40.00,55,true\n"
            "P3=-36.00,55,false\nP4=-25.00,40,false\nP5=-45.00,100,true\nP6=-50.00,150,true\n");
  // The body answers again from the next pass: P1, then the stored P3.
  Clicar(Preset(1));
  Clicar(Preset(3));
  EXPECT_EQ(ThresholdDbAtual, -36.0);
  EXPECT_FALSE(FecharLacunasAtual);
  EXPECT_EQ(Tentativas(), 2);
}

TEST_F(TelaFatiadorTest, TheSlotsOfTheOverlayStandInTwoRowsOfThree) {
  ItemFalado();
  Entrar();
  for (int k = 1; k <= kNumPresetsFatiador; ++k) {
    BlocoMsAtual = 10 * k;
    Clicar(kSalvarPreset);
    Clicar(SlotOverlay(k));
    EXPECT_EQ(PresetsFatiador[k - 1].blocoMs, 10 * k) << "P" << k;
  }
}

TEST_F(TelaFatiadorTest, WhileTheOverlayIsOpenTheBodyIsDisabled) {
  ItemFalado();
  Entrar();
  Clicar(kSalvarPreset);
  ASSERT_TRUE(OverlaySalvarPreset);
  Clicar(kVoltar);
  Clicar(kAplicar);
  Clicar(Preset(1));
  Clicar(kPisoMenos);
  Pressionar(160, kYSliderPiso);
  EXPECT_EQ(SliderAtivo, nullptr);
  Soltar();
  EXPECT_TRUE(ModoFatiadorAtivo);
  EXPECT_TRUE(OverlaySalvarPreset);
  EXPECT_EQ(ThresholdDbAtual, -37.0);
  EXPECT_EQ(BlocoMsAtual, 55);
  EXPECT_EQ(Tentativas(), 0);
  EXPECT_EQ(LerPresets(), "(missing)");

  Clicar(kCancelarOverlay);
  EXPECT_FALSE(OverlaySalvarPreset);
  EXPECT_EQ(LerPresets(), "(missing)");
  Clicar(Preset(1));
  EXPECT_EQ(BlocoMsAtual, 50);
}

TEST_F(TelaFatiadorTest, TheOverlayDimsThePageUnderItsBox) {
  ItemFalado();
  Entrar();
  Clicar(kSalvarPreset);
  Mover(kLivre.x, kLivre.y);
  LICE_MemBitmap esperado(1, 1);
  LICE_Clear(&esperado, CorFundoPagina);
  LICE_FillRect(&esperado, 0, 0, 1, 1, 0xD9000000, 0.85f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(PixelPainel(2, 640), esperado.getBits()[0]);
  EXPECT_EQ(PixelPainel(24, 300), 0xFF28282Du);           // inside the box, beside the slots
  EXPECT_EQ(PixelPainel(4, 220), esperado.getBits()[0]);  // above the box, over no widget
}

// --- The ways out --------------------------------------------------------------------------

TEST_F(TelaFatiadorTest, VoltarWritesTheFileAndPutsTheProjectBackAsBeforeTheEntry) {
  ItemFalado();
  EscreverStatus("Executado: EntrarModoFatiador");
  Entrar();
  Clicar(kVoltar);
  EXPECT_FALSE(ModoFatiadorAtivo);
  EXPECT_FALSE(ObterPreviewAtivo());
  EXPECT_EQ(LerPresets(), std::string("LAST_USED=-37.00,55,true\n") + kPresetsDeFabrica);
  EXPECT_TRUE(host.UndoSteps().empty());
  const std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_DOUBLE_EQ(itens[0].position, 5.0);
  EXPECT_DOUBLE_EQ(itens[0].length, 3.0);
  EXPECT_EQ(itens[0].Active()->source, fonteOriginal);
  EXPECT_DOUBLE_EQ(itens[0].Active()->startOffset, 1.0);
  EXPECT_TRUE(itens[0].selected);
  EXPECT_STREQ(MensagemStatus, "Executado: EntrarModoFatiador");
  // The main page is back from the next pass; its margin holds no button.
  Mover(4, 600);
  EXPECT_EQ(DiferencaBarraStatus("Executado: EntrarModoFatiador"), "");
}

TEST_F(TelaFatiadorTest, AplicarKeepsTheSlicesAndTheNextEntryLeavesThemStanding) {
  ItemFalado();
  Entrar();
  Clicar(kBlocoMais);
  Clicar(kAplicar);
  EXPECT_FALSE(ModoFatiadorAtivo);
  EXPECT_FALSE(ObterPreviewAtivo());
  EXPECT_EQ(LerPresets(), std::string("LAST_USED=-37.00,56,true\n") + kPresetsDeFabrica);
  EXPECT_EQ(ItensNaFaixa(), 3);
  EXPECT_EQ(host.SelectedItems().size(), 3u);
  const std::vector<std::string> aplicados = {"Fatiador Bounce Entrada", "Fatiador Preview"};
  EXPECT_EQ(host.UndoSteps(), aplicados);

  // Neither a later entry nor its way out takes the applied slicing back.
  host.SelectOnlyItems({host.Items(0)[0].handle});
  Entrar();
  EXPECT_EQ(host.UndoSteps(),
            (std::vector<std::string>{"Fatiador Bounce Entrada", "Fatiador Preview",
                                      "Fatiador Bounce Entrada", "Fatiador Preview"}));
  Clicar(kVoltar);
  EXPECT_EQ(host.UndoSteps(), aplicados);
  EXPECT_EQ(ItensNaFaixa(), 3);
}

// --- Cancels from outside -------------------------------------------------------------

TEST_F(TelaFatiadorTest, DeactivationCancelsWithoutWritingAndKeepsTheValuesForTheNextEntry) {
  ItemFalado();
  Entrar();
  ASSERT_EQ(GetForegroundWindow(), JanelaPainel);
  Clicar(kPisoMais);
  Clicar(kSalvarPreset);
  ASSERT_TRUE(OverlaySalvarPreset);

  SetForegroundWindow(dono);
  Bombear(20);
  EXPECT_FALSE(ModoFatiadorAtivo);
  EXPECT_FALSE(OverlaySalvarPreset);
  EXPECT_FALSE(ObterPreviewAtivo());
  EXPECT_STREQ(MensagemStatus, kCancelado);
  EXPECT_EQ(LerPresets(), "(missing)");
  EXPECT_TRUE(host.UndoSteps().empty());
  const std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].Active()->source, fonteOriginal);
  EXPECT_TRUE(itens[0].selected);
  EXPECT_EQ(ThresholdDbAtual, -36.0);

  // The file is read once per load: a second entry starts from memory.
  EscreverPresets("LAST_USED=-42.50,80,false\n");
  Entrar();
  EXPECT_TRUE(ModoFatiadorAtivo);
  EXPECT_EQ(ThresholdDbAtual, -36.0);
  EXPECT_EQ(BlocoMsAtual, 55);
  EXPECT_FALSE(OverlaySalvarPreset);
}

// Lets through every message but the panel's deactivation, so that only the
// foreground watch of timer 1 can end slicer mode.
struct SemDesativacao {
  static inline WNDPROC original = nullptr;
  static LRESULT CALLBACK Proc(HWND j, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ACTIVATE && LOWORD(w) == WA_INACTIVE) return DefWindowProcA(j, m, w, l);
    return CallWindowProcA(original, j, m, w, l);
  }
  static void Instalar(HWND j) {
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(j, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
};

TEST_F(TelaFatiadorTest, TheForegroundWatchCancelsOnceThePanelHeldTheForeground) {
  ItemFalado();
  SemDesativacao::Instalar(JanelaPainel);
  Entrar();
  auto tique = [] { SendMessageA(JanelaPainel, WM_TIMER, IdTimerPainel, 0); };

  // Another window in front before any tick saw the panel there: only watched.
  SetForegroundWindow(dono);
  tique();
  EXPECT_TRUE(ModoFatiadorAtivo);

  SetForegroundWindow(JanelaPainel);
  tique();
  EXPECT_TRUE(PainelTeveFoco);
  EXPECT_TRUE(ModoFatiadorAtivo);

  SetForegroundWindow(dono);
  tique();
  EXPECT_FALSE(ModoFatiadorAtivo);
  EXPECT_STREQ(MensagemStatus, kCancelado);
  EXPECT_TRUE(host.UndoSteps().empty());
  EXPECT_EQ(LerPresets(), "(missing)");
}

TEST_F(TelaFatiadorTest, ADragCutShortByACancelDoesNotMoveTheFloorAtTheNextEntry) {
  ItemFalado();
  Entrar();
  Pressionar(100, kYSliderPiso);
  ASSERT_EQ(ThresholdDbAtual, -64.0);
  SetForegroundWindow(dono);
  Bombear(20);
  ASSERT_FALSE(ModoFatiadorAtivo);
  Soltar();  // on the main page, which declares no slider

  // The first pass of the screen finds the pointer elsewhere.
  Call("EntrarModoFatiador", [] { EntrarModoFatiador(); });
  host.ClearCalls();
  Mover(300, 600);
  Pressionar(300, 600);
  Soltar();
  EXPECT_EQ(ThresholdDbAtual, -64.0);
  EXPECT_EQ(SliderAtivo, nullptr);
  EXPECT_EQ(Tentativas(), 0);
}

TEST_F(TelaFatiadorTest, CancelOutsideSlicerModeDoesNothing) {
  ItemFalado();
  EscreverStatus("antes");
  host.ClearCalls();
  CancelarModoFatiador();
  EXPECT_STREQ(MensagemStatus, "antes");
  EXPECT_TRUE(host.CallLog().empty());
  EXPECT_EQ(host.SelectedItems().size(), 1u);
}

TEST_F(TelaFatiadorTest, APanelOpenedAgainInSlicerModeShowsTheScreen) {
  ItemFalado();
  Entrar();
  SemDesativacao::Instalar(JanelaPainel);
  DestroyWindow(JanelaPainel);
  ASSERT_TRUE(ModoFatiadorAtivo);
  Abrir(dono);
  EXPECT_EQ(DiferencaBarraStatus("MODO FATIADOR"), "");
  Clicar(kVoltar);
  EXPECT_FALSE(ModoFatiadorAtivo);
  EXPECT_TRUE(host.UndoSteps().empty());
}

}  // namespace
