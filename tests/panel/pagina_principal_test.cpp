// The main page: the grid, the grid button and its reports, the status line,
// the click edges, the first rows of buttons and the passes nested inside a
// command's modal loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panel/grade.h"
#include "panel/painel_fixture.h"
#include "support/casos.h"

namespace {

// --- Grid and reports -----------------------------------------------------------

TEST(GradeTest, ColumnsStartEvery39PixelsFrom8) {
  const int esquerdas[] = {8, 47, 86, 125, 164, 203, 242, 281};
  for (int coluna = 1; coluna <= 8; ++coluna) {
    int x = -1, largura = -1;
    CelulaGrade(coluna, 1, &x, &largura);
    EXPECT_EQ(x, esquerdas[coluna - 1]) << "column " << coluna;
    EXPECT_EQ(largura, 35);
  }
}

TEST(GradeTest, SpansCoverTheirColumnsAndTheGapsBetween) {
  const struct {
    int span, largura;
  } casos[] = {{1, 35}, {2, 74}, {3, 113}, {4, 152}, {8, 308}};
  for (const auto& c : casos) {
    int x = -1, largura = -1;
    CelulaGrade(5, c.span, &x, &largura);
    EXPECT_EQ(x, 164);
    EXPECT_EQ(largura, c.largura) << "span " << c.span;
  }
  EXPECT_EQ(EspacoEntreLinhas(21), 26);
}

class RelatoTest : public ::testing::Test {
 protected:
  void SetUp() override { std::strcpy(MensagemStatus, "antes"); }
};

TEST_F(RelatoTest, AnOperationIsReportedByItsLogName) {
  RegistrarExecutado("MuteClip");
  EXPECT_STREQ(MensagemStatus, "Executado: MuteClip");
}

TEST_F(RelatoTest, AHostActionByNumberClearsTheMessage) {
  for (const char* nome : {"Action_40042", "Action_"}) {
    std::strcpy(MensagemStatus, "antes");
    RegistrarExecutado(nome);
    EXPECT_STREQ(MensagemStatus, "") << nome;
  }
  RegistrarExecutado("Action40042");
  EXPECT_STREQ(MensagemStatus, "Executado: Action40042");
}

TEST_F(RelatoTest, AReportLongerThan159CharactersIsCut) {
  const std::string nome(200, 'x');
  RegistrarExecutado(nome.c_str());
  EXPECT_EQ(std::strlen(MensagemStatus), 159u);
  EXPECT_EQ(std::string(MensagemStatus), "Executado: " + nome.substr(0, 159 - 11));
}

TEST_F(RelatoTest, TheStatusLinePrefersTheTooltipThenTheMessage) {
  EXPECT_STREQ(TextoBarraStatus("DICA"), "DICA");
  EXPECT_STREQ(TextoBarraStatus(nullptr), "antes");
  MensagemStatus[0] = '\0';
  EXPECT_EQ(TextoBarraStatus(nullptr), nullptr);
}

// --- The grid button, declared outside a window ------------------------------------

int ChamadasEsquerda = 0;
int ChamadasDireita = 0;
void AcaoEsquerda() { ++ChamadasEsquerda; }
void AcaoDireita() { ++ChamadasDireita; }

struct CasoBotaoGrade {
  const char* nome;
  int mouseX;
  bool cliqueEsquerdo, cliqueDireito;
  Acao esquerda;
  const char* nomeDireito;
  Acao direita;
  int esperadoEsquerda, esperadoDireita;
  const char* mensagem;
  bool dica;
};

const CasoBotaoGrade kCasosBotaoGrade[] = {
    {"left click runs the left action", 100, true, false, AcaoEsquerda, "Dir", AcaoDireita, 1, 0,
     "Executado: Esq", true},
    {"right click runs the right action", 100, false, true, AcaoEsquerda, "Dir", AcaoDireita, 0, 1,
     "Executado: Dir", true},
    {"right click without a right name reports the left one", 100, false, true, AcaoEsquerda,
     nullptr, AcaoDireita, 0, 1, "Executado: Esq", true},
    {"right click without a right action does nothing", 100, false, true, AcaoEsquerda, nullptr,
     nullptr, 0, 0, "antes", true},
    {"both edges in one pass run both, left first", 100, true, true, AcaoEsquerda, "Dir",
     AcaoDireita, 1, 1, "Executado: Dir", true},
    {"hover alone runs nothing", 100, false, false, AcaoEsquerda, "Dir", AcaoDireita, 0, 0, "antes",
     true},
    {"a click beside the cell is not the button's", 85, true, true, AcaoEsquerda, "Dir",
     AcaoDireita, 0, 0, "antes", false},
    {"a click on the cell's left edge is", 86, true, false, AcaoEsquerda, "Dir", AcaoDireita, 1,
     0, "Executado: Esq", true},
    {"a click on the cell's right edge is", 160, true, false, AcaoEsquerda, "Dir", AcaoDireita, 1,
     0, "Executado: Esq", true},
};

void PrintTo(const CasoBotaoGrade& c, std::ostream* os) { *os << c.nome; }

class BotaoGradeTest : public ::testing::TestWithParam<CasoBotaoGrade> {
 protected:
  void SetUp() override {
    BufferPainel = new LICE_SysBitmap(320, 100);
    std::strcpy(MensagemStatus, "antes");
    ChamadasEsquerda = ChamadasDireita = 0;
  }
  void TearDown() override {
    delete BufferPainel;
    BufferPainel = nullptr;
    MousePainel = EstadoMouse{};
  }
};

TEST_P(BotaoGradeTest, RunsAndReports) {
  const CasoBotaoGrade& c = GetParam();
  MousePainel = EstadoMouse{};
  MousePainel.x = c.mouseX;
  MousePainel.y = 40;
  MousePainel.cliqueEsquerdo = c.cliqueEsquerdo;
  MousePainel.cliqueDireito = c.cliqueDireito;
  int x = 0, largura = 0;
  const char* dica = nullptr;
  ContextoCelula contexto = {&x, &largura, &dica};
  ResultadoBotao r = BotaoGrade(contexto, 3, 2, 36, 20, "B", nullptr, 42, 50, 58, "DICA", false,
                                "Esq", c.esquerda, c.nomeDireito, c.direita);
  EXPECT_EQ(x, 86);
  EXPECT_EQ(largura, 74);
  EXPECT_EQ(ChamadasEsquerda, c.esperadoEsquerda);
  EXPECT_EQ(ChamadasDireita, c.esperadoDireita);
  EXPECT_STREQ(MensagemStatus, c.mensagem);
  EXPECT_EQ(r.hover, c.dica);
  EXPECT_STREQ(dica, c.dica ? "DICA" : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Casos, BotaoGradeTest, ::testing::ValuesIn(kCasosBotaoGrade),
                         PeloNome());

// --- Auto-repeat rule ---------------------------------------------------------

void RepetirEsquerda() {}
void RepetirDireita() {}

TEST(RepeticaoTest, AHoveredButtonRepeatsTheActionOfTheButtonHeldTheLeftFirst) {
  const struct {
    bool hover, esquerdo, direito;
    Acao esperada;
  } casos[] = {
      {true, true, false, RepetirEsquerda}, {true, false, true, RepetirDireita},
      {true, true, true, RepetirEsquerda},  {true, false, false, nullptr},
      {false, true, false, nullptr},
  };
  for (const auto& c : casos) {
    FuncaoRepeticao = nullptr;
    MousePainel = EstadoMouse{};
    MousePainel.esquerdoPressionado = c.esquerdo;
    MousePainel.direitoPressionado = c.direito;
    ResultadoBotao r;
    r.hover = c.hover;
    DefinirRepeticao(r, RepetirEsquerda, RepetirDireita);
    EXPECT_EQ(FuncaoRepeticao, c.esperada)
        << "hover " << c.hover << " left " << c.esquerdo << " right " << c.direito;
  }
  FuncaoRepeticao = nullptr;
  MousePainel = EstadoMouse{};
}

// --- The page in its window ---------------------------------------------------------

// Centres of the first rows' buttons.
constexpr POINT kGravar = {160, 40};
constexpr POINT kPlay = {160, 78};
constexpr POINT kParar = {160, 112};
constexpr POINT kInicio = {40, 150};
constexpr POINT kAnterior = {120, 150};
constexpr POINT kSeguinte = {200, 150};
constexpr POINT kFim = {280, 150};
// Between the first two navigation buttons (8 to 82 and 86 to 160): no button's.
constexpr POINT kVao = {84, 150};

class PaginaTest : public PainelTest {
 protected:
  void SetUp() override {
    PainelTest::SetUp();
    Abrir();
    ASSERT_NE(JanelaPainel, nullptr);
  }
};

TEST_F(PaginaTest, BeforeAnyMouseMoveTheStatusLineIsReady) {
  EXPECT_EQ(DiferencaBarraStatus(nullptr), "");
  EXPECT_EQ(PixelPainel(0, 0), 0xFF0D0D0Fu);
  EXPECT_EQ(PixelPainel(319, 658), 0xFF0D0D0Fu);
}

TEST_F(PaginaTest, TheStatusLineShowsTheTooltipOverTheMessage) {
  EscreverStatus("Executado: MuteClip");
  Repintar();
  InvalidateRect(JanelaPainel, nullptr, FALSE);
  Repintar();
  EXPECT_EQ(DiferencaBarraStatus("Executado: MuteClip"), "");
  Mover(kGravar.x, kGravar.y);
  EXPECT_EQ(DiferencaBarraStatus("GRAVAR NA FAIXA SELECIONADA"), "");
  Mover(kPlay.x, kPlay.y);
  EXPECT_EQ(DiferencaBarraStatus("E: PLAY/PAUSE | D: PLAY/STOP"), "");
}

TEST_F(PaginaTest, TheStripsBetweenCellsHoverNothing) {
  EscreverStatus("mensagem");
  for (int x : {83, 84, 85}) {
    Mover(x, 150);
    EXPECT_EQ(DiferencaBarraStatus("mensagem"), "") << "x " << x;
  }
  Mover(82, 150);
  EXPECT_EQ(DiferencaBarraStatus("INICIO DO PROJETO"), "");
  Mover(86, 150);
  EXPECT_EQ(DiferencaBarraStatus("INICIO DO ITEM FAIXA SEL."), "");
  // The gap between two rows is no button's either.
  Mover(160, 60);
  EXPECT_EQ(DiferencaBarraStatus("mensagem"), "");
}

TEST_F(PaginaTest, AReportShowsOnceThePointerLeavesTheButton) {
  Clicar(kParar.x, kParar.y);
  EXPECT_STREQ(MensagemStatus, "Executado: PararTudo");
  EXPECT_EQ(DiferencaBarraStatus("PARAR + DESARMAR + LIMPAR"), "");
  Mover(kVao.x, kVao.y);
  EXPECT_EQ(DiferencaBarraStatus("Executado: PararTudo"), "");
  // A host action by number clears it: the line is ready again.
  Clicar(kFim.x, kFim.y);
  Mover(kVao.x, kVao.y);
  EXPECT_EQ(DiferencaBarraStatus(nullptr), "");
}

struct CasoLinha {
  const char* nome;
  POINT ponto;
  bool direito;
  void (*preparar)(hostsim::Host&);
  std::vector<int> acoes;
  const char* mensagem;
  double cursor;  // where the edit cursor ends, from 3.0
};

void Nada(hostsim::Host&) {}
void GravacaoLigada(hostsim::Host& h) { h.SetToggleState(1013, 1); }
void FaixaArmada(hostsim::Host& h) { h.AddTrack().Set("I_RECARM", 1.0); }
void DoisItens(hostsim::Host& h) { h.AddTrack().Item(1.0, 1.0).Item(4.0, 1.0); }

const CasoLinha kCasosLinhas[] = {
    {"GravarWithoutATrackOnlyTellsTheUser", kGravar, false, Nada, {}, "Executado: ExecutarGravacao",
     3.0},
    {"GravarWithAnArmedTrackRecords", kGravar, false, FaixaArmada, {1013},
     "Executado: ExecutarGravacao", 3.0},
    {"GravarWhileRecordingStops", kGravar, false, GravacaoLigada, {40328},
     "Executado: ExecutarGravacao", 3.0},
    {"GravarHasNoRightAction", kGravar, true, FaixaArmada, {}, "antes", 3.0},
    {"PlayPause", kPlay, false, Nada, {40073}, "Executado: Play/Pause", 3.0},
    {"PlayPauseWhileRecordingRunsNothingButReports", kPlay, false, GravacaoLigada, {},
     "Executado: Play/Pause", 3.0},
    {"PlayStop", kPlay, true, Nada, {40044}, "Executado: Play/Stop", 3.0},
    {"Parar", kParar, false, Nada, {40297, 40020, 1016}, "Executado: PararTudo", 3.0},
    {"PararHasNoRightAction", kParar, true, Nada, {}, "antes", 3.0},
    {"ProjectStartClearsTheMessage", kInicio, false, Nada, {40042}, "", 3.0},
    {"PreviousItemStart", kAnterior, false, DoisItens, {}, "Executado: PrevItemStart", 1.0},
    {"NextItemEnd", kSeguinte, false, DoisItens, {}, "Executado: NextItemEnd", 5.0},
    {"ProjectEndClearsTheMessage", kFim, false, Nada, {40043}, "", 3.0},
};

void PrintTo(const CasoLinha& c, std::ostream* os) { *os << c.nome; }

class LinhasTest : public PaginaTest, public ::testing::WithParamInterface<CasoLinha> {};

TEST_P(LinhasTest, APressRunsTheButtonOnceAndReports) {
  const CasoLinha& c = GetParam();
  c.preparar(host);
  host.SetCursor(3.0);
  std::strcpy(MensagemStatus, "antes");
  Marcar();
  if (c.direito)
    PressionarDireito(c.ponto.x, c.ponto.y);
  else
    Pressionar(c.ponto.x, c.ponto.y);
  // On the press, before any release.
  EXPECT_EQ(AcoesDesdeMarca(), c.acoes);
  EXPECT_STREQ(MensagemStatus, c.mensagem);
  EXPECT_DOUBLE_EQ(host.Cursor(), c.cursor);
  c.direito ? SoltarDireito() : Soltar();
  EXPECT_EQ(AcoesDesdeMarca(), c.acoes);
}

INSTANTIATE_TEST_SUITE_P(Linhas1a4, LinhasTest, ::testing::ValuesIn(kCasosLinhas),
                         PeloNome());

TEST_F(PaginaTest, GravarWithoutATrackAsksForOne) {
  Clicar(kGravar.x, kGravar.y);
  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.MessageBoxes()[0].text,
            "Nenhuma faixa selecionada. Selecione uma faixa para gravar.");
}

TEST_F(PaginaTest, AHeldButtonClicksOnce) {
  Marcar();
  Pressionar(kParar.x, kParar.y);
  Bombear(700);  // the 250 ms timer repaints meanwhile
  Repintar();
  Mover(kParar.x + 1, kParar.y);
  EXPECT_EQ(AcoesDesdeMarca(), (std::vector<int>{40297, 40020, 1016}));
  Soltar();
  EXPECT_EQ(AcoesDesdeMarca().size(), 3u);
}

TEST_F(PaginaTest, APressThatBeganElsewhereIsNoClick) {
  Marcar();
  Pressionar(kVao.x, kVao.y);
  Mover(kParar.x, kParar.y);
  Soltar();
  EXPECT_TRUE(AcoesDesdeMarca().empty());
}

TEST_F(PaginaTest, AQuickSecondPressIsASecondClick) {
  Marcar();
  Clicar(kInicio.x, kInicio.y);
  Clicar(kInicio.x, kInicio.y);
  EXPECT_EQ(AcoesDesdeMarca(), (std::vector<int>{40042, 40042}));
}

TEST_F(PaginaTest, TheRecordButtonBlinksWhileTheHostRecords) {
  const LICE_pixel apagado = CorPreenchimento(95, 38, 38, 0.88f);
  const LICE_pixel aceso = CorPreenchimento(160, 35, 35, 0.88f);
  FaseIntermitente = true;
  InvalidateRect(JanelaPainel, nullptr, FALSE);
  Repintar();
  EXPECT_EQ(PixelPainel(12, 42), apagado);
  host.SetPlayState(5);
  for (bool fase : {true, false, true}) {
    FaseIntermitente = fase;
    InvalidateRect(JanelaPainel, nullptr, FALSE);
    Repintar();
    EXPECT_EQ(PixelPainel(12, 42), fase ? aceso : apagado) << "phase " << fase;
  }
}

TEST_F(PaginaTest, ThePlayButtonShowsPlayingWhileTheHostPlaysWithoutRecording) {
  EXPECT_EQ(PixelPainel(12, 80), CorPreenchimento(50, 90, 130, 0.88f));
  host.SetPlayState(1);
  InvalidateRect(JanelaPainel, nullptr, FALSE);
  Repintar();
  EXPECT_EQ(PixelPainel(12, 80), CorPreenchimento(38, 98, 62, 0.88f));
  host.SetToggleState(1013, 1);
  InvalidateRect(JanelaPainel, nullptr, FALSE);
  Repintar();
  EXPECT_EQ(PixelPainel(12, 80), CorPreenchimento(50, 90, 130, 0.88f));
}

TEST_F(PaginaTest, InSlicerModeTheMainPageIsNeitherDrawnNorHit) {
  ModoFatiadorAtivo = true;
  Marcar();
  Clicar(kParar.x, kParar.y);
  EXPECT_TRUE(AcoesDesdeMarca().empty());
  EXPECT_EQ(DiferencaBarraStatus("MODO FATIADOR"), "");
  // Inside PARAR on the main page, between two rows of the slicer screen.
  EXPECT_EQ(PixelPainel(12, 110), 0xFF0D0D0Fu);
  ModoFatiadorAtivo = false;
}

// --- Passes nested inside a command's modal loop -----------------------------------

TEST_F(PaginaTest, PassesNestedInACommandsModalLoopDrawWholePagesAndClickNothing) {
  int passesAninhados = 0;
  LICE_pixel barraAninhada = 0, ultimoBotaoAninhado = 0;
  // The action runs a modal loop, as a dialog of the host would; the panel's
  // timer keeps repainting it.
  host.OnCommand(40042, [&](hostsim::Host& h) {
    const int antes = h.CountCalls("GetPlayState");
    BombearAte([&] { return h.CountCalls("GetPlayState") - antes >= 2; });
    passesAninhados = h.CountCalls("GetPlayState") - antes;
    // The interrupted pass had drawn neither the status line nor the
    // buttons after this one; the nested passes drew both.
    barraAninhada = PixelPainel(300, 14);
    ultimoBotaoAninhado = PixelPainel(250, 140);
  });
  Marcar();
  Pressionar(kInicio.x, kInicio.y);
  EXPECT_GE(passesAninhados, 2);
  EXPECT_NE(barraAninhada, CorFundoPagina);
  EXPECT_NE(ultimoBotaoAninhado, CorFundoPagina);
  EXPECT_EQ(AcoesDesdeMarca(), std::vector<int>{40042});
  ASSERT_NE(BufferPainel, nullptr);
  EXPECT_TRUE(PainelAberto());
  Soltar();
}

TEST_F(PaginaTest, ThePanelClosedInsideACommandsModalLoopKeepsItsBufferUntilThePassEnds) {
  bool abertoNoLaco = true;
  LICE_SysBitmap* bufferNoLaco = nullptr;
  host.OnCommand(40042, [&](hostsim::Host&) {
    Bombear(300);
    SendMessageA(JanelaPainel, WM_CLOSE, 0, 0);
    abertoNoLaco = PainelAberto();
    bufferNoLaco = BufferPainel;
    Bombear(300);
  });
  Pressionar(kInicio.x, kInicio.y);
  // The interrupted pass finished drawing its remaining buttons into the kept
  // buffer; only then was it freed.
  EXPECT_FALSE(abertoNoLaco);
  EXPECT_NE(bufferNoLaco, nullptr);
  EXPECT_EQ(BufferPainel, nullptr);
  EXPECT_FALSE(PainelAberto());
  EXPECT_NE(LerArquivoJanela(), "(missing)");

  // The next opening paints with a buffer of its own.
  MousePainel = EstadoMouse{};
  Abrir();
  ASSERT_NE(BufferPainel, nullptr);
  EXPECT_EQ(DiferencaBarraStatus(nullptr), "");
}

TEST_F(PaginaTest, APanelReopenedInsideTheModalLoopIsPaintedWhileTheOldPassFinishes) {
  HWND nova = nullptr;
  host.OnCommand(40042, [&](hostsim::Host&) {
    SendMessageA(JanelaPainel, WM_CLOSE, 0, 0);
    Abrir();
    nova = JanelaPainel;
    Bombear(300);
  });
  Pressionar(kInicio.x, kInicio.y);
  ASSERT_NE(nova, nullptr);
  EXPECT_EQ(JanelaPainel, nova);
  Repintar();
  InvalidateRect(JanelaPainel, nullptr, FALSE);
  Repintar();
  ASSERT_NE(BufferPainel, nullptr);
  EXPECT_EQ(BufferPainel->getWidth(), 320);
}

}  // namespace
