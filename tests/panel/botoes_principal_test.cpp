// The main page's 62 buttons: where each one is and how it looks (the whole
// page compared with one drawn from the table below), its tooltip, what a left
// and a right click run and report, the region row, the swatches, the ripple
// switch, Shift on the arrows, the zoom auto-repeat and the recording button.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "panel/botoes_principal.h"
#include "panel/painel_fixture.h"
#include "support/casos.h"

namespace {

// --- The page as the table gives it ------------------------------------------------

struct BotaoEsperado {
  const char* nome;  // how a report names it
  int x, y, w, h;
  const char* rotulo;
  const char* icone;
  int r, g, b;
  const char* dica;
  bool direito;  // has a right action
  bool aceso = false;
};

struct Celula {
  int x, w;
};

// The grid: column c, span s.
Celula C(int coluna, int span) { return {8 + 39 * (coluna - 1), 35 * span + 4 * (span - 1)}; }

// The top edge of rows 1 to 15.
constexpr int kLinhaY[16] = {0,   26,  62,  98,  134, 179, 224, 269,
                             314, 359, 399, 444, 489, 530, 575, 615};

BotaoEsperado Em(const char* nome, int linha, Celula c, const char* rotulo, const char* icone,
                 int r, int g, int b, const char* dica, bool direito) {
  const int altura = linha <= 3 ? 32 : 36;
  return {nome, c.x, kLinhaY[linha], c.w, altura, rotulo, icone, r, g, b, dica, direito};
}

const int kPaleta[15][3] = {
    {250, 206, 205}, {250, 223, 196}, {255, 251, 171}, {135, 254, 185}, {187, 227, 250},
    {220, 196, 222}, {196, 189, 217}, {244, 169, 200}, {252, 205, 224}, {150, 150, 150},
    {119, 146, 165}, {39, 190, 171},  {240, 75, 75},   {255, 130, 45},  {60, 220, 110},
};

std::vector<BotaoEsperado> PaginaEsperada() {
  std::vector<BotaoEsperado> p = {
      Em("GRAVAR", 1, C(1, 8), "GRAVAR", "rec", 95, 38, 38, "GRAVAR NA FAIXA SELECIONADA", false),
      Em("PLAY", 2, C(1, 8), "PLAY / PAUSE", "play", 50, 90, 130, "E: PLAY/PAUSE | D: PLAY/STOP",
         true),
      Em("PARAR", 3, C(1, 8), "PARAR", "stop", 85, 35, 45, "PARAR + DESARMAR + LIMPAR", false),
      Em("INICIO", 4, C(1, 2), nullptr, "start", 36, 44, 54, "INICIO DO PROJETO", false),
      Em("ANTERIOR", 4, C(3, 2), nullptr, "left", 36, 44, 54, "INICIO DO ITEM FAIXA SEL.", false),
      Em("SEGUINTE", 4, C(5, 2), nullptr, "right", 36, 44, 54, "FIM DO ITEM FAIXA SEL.", false),
      Em("FIM", 4, C(7, 2), nullptr, "end", 36, 44, 54, "FIM DO PROJETO", false),
  };
  static const char* const kDigitos[] = {"1", "2", "3", "4", "5", "6", "7"};
  for (int k = 0; k < 7; ++k)
    p.push_back(Em(kDigitos[k], 5, {8 + 34 * k, 30}, kDigitos[k], nullptr, 45, 100, 65,
                   "TOCA A REGIAO", false));
  const std::vector<BotaoEsperado> resto = {
      Em("+", 5, {246, 30}, "+", nullptr, 45, 110, 130,
         "ESQ: CRIA/RENOMEIA COM NOME | DIR: CRIA REGIAO NA SEL.", true),
      Em("-", 5, {280, 30}, "-", nullptr, 140, 50, 50,
         "ESQ: DELETA REGIAO (CURSOR) | DIR: LIMPA TODAS", true),
      Em("[< TRIM", 6, C(1, 2), "[< TRIM", nullptr, 80, 45, 95, "APARA BORDA ESQ", false),
      Em("PARTIR", 6, C(3, 2), "PARTIR", nullptr, 110, 60, 135, "DIVIDIR ITEM", false),
      Em("TRIM >]", 6, C(5, 2), "TRIM >]", nullptr, 80, 45, 95, "APARA BORDA DIR", false),
      Em("DEL", 6, C(7, 1), "DEL", nullptr, 105, 35, 40, "EXCLUIR SEL.", false),
      Em("[R]", 6, C(8, 1), "[R]", nullptr, 45, 140, 95, "RIPPLE: TRIM REMOVENDO", false),
      Em("AUTO FATIADOR", 7, C(1, 4), "AUTO FATIADOR", nullptr, 190, 95, 40,
         "FATIAR AUTOMATICAMENTE O ITEM", false),
      Em("FECHAR LACUNAS", 7, C(5, 4), "FECHAR LACUNAS", nullptr, 42, 50, 58, "OPCOES DE LACUNA",
         false),
      Em("SELECIONAR", 8, C(1, 3), "SELECIONAR", nullptr, 45, 80, 115, "MENU: SELECIONAR ITENS",
         false),
      Em("S. FLOW", 8, C(4, 3), "S. FLOW", nullptr, 45, 80, 115, "SEL. CONTINUA EM FLUXO", false),
      Em("S. TIME", 8, C(7, 2), "S. TIME", nullptr, 45, 80, 115,
         "SEL. DE TEMPO DOS ITENS SELECIONADOS", false),
      Em("DUP", 9, C(1, 2), "DUP", nullptr, 42, 50, 58, "E: DUPLICAR ITENS | D: DUPLICAR PISTAS",
         true),
      Em("VOL", 9, C(3, 2), "VOL", nullptr, 42, 50, 58, "ADICIONA ENVELOPE DE VOLUME", false),
      Em("CIMA", 9, C(5, 2), nullptr, "up", 42, 50, 58, "E: ITEM PARA CIMA | D: PISTA PARA CIMA",
         true),
      Em("MUTE", 9, C(7, 2), "MUTE", nullptr, 42, 50, 58, "MUTA OU DESMUTA ITEMS", false),
      Em("MEDIA", 10, C(1, 2), "MEDIA", nullptr, 42, 50, 58, "ABRIR/FECHAR O MEDIA EXPLORER",
         false),
      Em("COLA ESQ", 10, C(3, 2), nullptr, "left", 40, 58, 48,
         "L: COLA NO ANTERIOR | SHIFT+L / R: MOVE 20MS ESQ", true),
      Em("BAIXO", 10, C(5, 2), nullptr, "down", 42, 50, 58,
         "L: ITEM PARA BAIXO | R: PISTA PARA BAIXO", true),
      Em("COLA DIR", 10, C(7, 2), nullptr, "right", 40, 58, 48,
         "L: COLA ITEM SEGUINTE | SHIFT+L / R: MOVE 20MS DIR", true),
      Em("ZOOM H", 11, C(1, 2), nullptr, "zoom_in", 42, 50, 58,
         "L: ZOOM IN HORIZONTAL | R: ZOOM OUT HORIZONTAL", true),
      Em("ZOOM V", 11, C(3, 2), nullptr, "zoom_vert", 42, 50, 58,
         "L: ZOOM IN VERTICAL | R: ZOOM OUT VERTICAL", true),
      Em("ZOOM SEL", 11, C(5, 2), nullptr, "zoom_sel", 45, 80, 115, "ZOOM NA SELECAO", false),
      Em("ZOOM ALL", 11, C(7, 2), nullptr, "zoom_all", 42, 50, 58, "E: ESTICAR | R: AJUSTA ALTURA",
         true),
      Em("BOUNCE", 12, C(1, 2), "BOUNCE", nullptr, 40, 62, 75, "BOUNCE INTELIGENTE", false),
      Em("STEM", 12, C(3, 2), "STEM", nullptr, 40, 62, 75,
         "L: SEL. TRILHA BOUNCE | R: APAGA STEM SEL.", true),
      Em("STEREO", 12, C(5, 2), "STEREO", nullptr, 40, 62, 75, "GLUE STEREO", false),
      Em("MONO", 12, C(7, 2), "MONO", nullptr, 40, 62, 75, "GLUE MONO", false),
      Em("RENDER", 13, C(1, 2), "RENDER", nullptr, 82, 50, 25, "RENDERIZA PROJETO", false),
      Em("DESKTOP", 13, C(3, 2), "DESKTOP", nullptr, 35, 70, 42,
         "RENDERIZA PROJ. PARA AREA DE TRABALHO", false),
      Em("FOLDER", 13, C(5, 2), "FOLDER", nullptr, 40, 52, 70, "ABRE ARQUIVO DIRETO NO EXPLORER",
         false),
      Em("CONFIG", 13, C(7, 2), "CONFIG", nullptr, 55, 55, 55, "ABRE PREFERENCIAS DO RENDER",
         false),
  };
  p.insert(p.end(), resto.begin(), resto.end());
  static const char* const kAmostras[] = {"COR 0", "COR 1", "COR 2",  "COR 3",  "COR 4",
                                          "COR 5", "COR 6", "COR 7",  "COR 8",  "COR 9",
                                          "COR 10", "COR 11", "COR 12", "COR 13", "COR 14"};
  for (int c = 1; c <= 8; ++c) {
    const int* cor = kPaleta[c - 1];
    p.push_back(Em(kAmostras[c - 1], 14, C(c, 1), nullptr, nullptr, cor[0], cor[1], cor[2],
                   "E: COR DO ITEM | D: COR DA TRACK", true));
  }
  p.push_back(Em("LIMPAR COR", 15, C(1, 1), nullptr, "clear", 25, 25, 28,
                 "E: LIMPA COR DO ITEM | D: LIMPA COR DA TRACK", true));
  for (int c = 2; c <= 8; ++c) {
    const int* cor = kPaleta[c + 6];
    p.push_back(Em(kAmostras[c + 6], 15, C(c, 1), nullptr, nullptr, cor[0], cor[1], cor[2],
                   "E: COR DO ITEM | D: COR DA TRACK", true));
  }
  return p;
}

BotaoEsperado& Achar(std::vector<BotaoEsperado>& pagina, const char* nome) {
  for (BotaoEsperado& b : pagina)
    if (std::strcmp(b.nome, nome) == 0) return b;
  ADD_FAILURE() << "no button " << nome;
  return pagina[0];
}

BotaoEsperado Esperado(const char* nome) {
  std::vector<BotaoEsperado> pagina = PaginaEsperada();
  return Achar(pagina, nome);
}

POINT Centro(const char* nome) {
  const BotaoEsperado b = Esperado(nome);
  return {b.x + b.w / 2, b.y + b.h / 2};
}

// The whole page drawn from the table, no button hovered, with the status
// line showing `status`.
void DesenharEsperada(LICE_IBitmap* bm, const std::vector<BotaoEsperado>& pagina,
                      const char* status) {
  LICE_Clear(bm, CorFundoPagina);
  EstadoMouse longe;
  for (const BotaoEsperado& b : pagina)
    Botao(bm, &longe, b.x, b.y, b.w, b.h, b.rotulo, b.r, b.g, b.b, b.icone, b.aceso, false, b.dica);
  DesenharBarraStatus(bm, 8, 3, bm->getWidth() - 16, status);
}

std::string NomeEm(const std::vector<BotaoEsperado>& pagina, int x, int y) {
  for (const BotaoEsperado& b : pagina)
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return b.nome;
  return y < 26 ? "status line" : "background";
}

// Empty when the panel's picture is the page drawn from the table; else the
// first differing pixels and the buttons they belong to.
std::string DiferencaPagina(const std::vector<BotaoEsperado>& pagina, const char* status) {
  if (!BufferPainel) return "no back buffer";
  const int w = BufferPainel->getWidth(), h = BufferPainel->getHeight();
  LICE_MemBitmap esperada(w, h);
  DesenharEsperada(&esperada, pagina, status);
  return DiferencaQuadro(esperada, 0, 0, w, h,
                         [&](int x, int y) { return NomeEm(pagina, x, y); });
}

// --- The page in its window ----------------------------------------------------------

class BotoesTest : public PainelTest {
 protected:
  void SetUp() override {
    PainelTest::SetUp();
    RippleAtivo = true;
    Abrir();
    ASSERT_NE(JanelaPainel, nullptr);
  }
  void TearDown() override {
    RippleAtivo = true;
    PainelTest::TearDown();
  }
  void Redesenhar() {
    InvalidateRect(JanelaPainel, nullptr, FALSE);
    Repintar();
  }
  std::vector<std::string> UndoDesdeMarca() const {
    std::vector<std::string> passos = host.UndoSteps();
    return {passos.begin() + static_cast<long>(undoNaMarca_), passos.end()};
  }
  std::vector<std::string> CaixasDesdeMarca() const {
    std::vector<std::string> textos;
    const auto& caixas = host.MessageBoxes();
    for (std::size_t i = caixasNaMarca_; i < caixas.size(); ++i) textos.push_back(caixas[i].text);
    return textos;
  }
  void MarcarTudo() {
    Marcar();
    undoNaMarca_ = host.UndoSteps().size();
    caixasNaMarca_ = host.MessageBoxes().size();
  }

 private:
  std::size_t undoNaMarca_ = 0;
  std::size_t caixasNaMarca_ = 0;
};

TEST_F(BotoesTest, ThePageIsTheTableSixtyTwoButtonsInFifteenRows) {
  std::vector<BotaoEsperado> pagina = PaginaEsperada();
  ASSERT_EQ(pagina.size(), 62u);
  EXPECT_EQ(DiferencaPagina(pagina, nullptr), "");
  // The last row ends inside the client area.
  EXPECT_EQ(pagina.back().y + pagina.back().h, 651);
}

// The host records: its play state and its record toggle.
void Gravando(hostsim::Host& h) {
  h.SetPlayState(5);
  h.SetToggleState(1013, 1);
}

TEST_F(BotoesTest, TheButtonsThatShowAStateAreDrawnFromIt) {
  const struct {
    const char* nome;
    void (*preparar)(hostsim::Host&);
    bool ripple;
    void (*mudar)(std::vector<BotaoEsperado>&);
  } casos[] = {
      {"recording, blink phase off", Gravando, true,
       [](std::vector<BotaoEsperado>& p) { Achar(p, "GRAVAR").rotulo = "GRAVANDO..."; }},
      {"playing without recording", [](hostsim::Host& h) { h.SetPlayState(1); }, true,
       [](std::vector<BotaoEsperado>& p) {
         BotaoEsperado& b = Achar(p, "PLAY");
         b.rotulo = "PLAYING";
         b.icone = "pause";
         b.r = 38, b.g = 98, b.b = 62;
       }},
      {"ripple off", [](hostsim::Host&) {}, false,
       [](std::vector<BotaoEsperado>& p) {
         BotaoEsperado& b = Achar(p, "[R]");
         b.rotulo = "R";
         b.r = 42, b.g = 50, b.b = 58;
       }},
      {"every selected item muted",
       [](hostsim::Host& h) {
         h.AddTrack().Item(1.0, 1.0).Selected().Mute();
       },
       true, [](std::vector<BotaoEsperado>& p) { Achar(p, "MUTE").aceso = true; }},
      {"one selected item of two muted",
       [](hostsim::Host& h) {
         h.AddTrack().Item(1.0, 1.0).Selected().Mute().Track().Item(3.0, 1.0).Selected();
       },
       true, [](std::vector<BotaoEsperado>&) {}},
  };
  for (const auto& c : casos) {
    hostsim::Host& h = host;
    c.preparar(h);
    RippleAtivo = c.ripple;
    Redesenhar();
    std::vector<BotaoEsperado> pagina = PaginaEsperada();
    c.mudar(pagina);
    EXPECT_EQ(DiferencaPagina(pagina, nullptr), "") << c.nome;
    host.SetPlayState(0);
    host.SetToggleState(1013, 0);
  }
}

TEST_F(BotoesTest, TheRecordingButtonBlinksWithThePhaseOnlyWhileTheHostRecords) {
  Gravando(host);
  for (bool fase : {true, false, true}) {
    FaseIntermitente = fase;
    Redesenhar();
    std::vector<BotaoEsperado> pagina = PaginaEsperada();
    BotaoEsperado& gravar = Achar(pagina, "GRAVAR");
    gravar.rotulo = "GRAVANDO...";
    if (fase) gravar.r = 160, gravar.g = 35, gravar.b = 35;
    EXPECT_EQ(DiferencaPagina(pagina, nullptr), "") << "phase " << fase;
  }
  // Playing only: the phase changes nothing.
  host.SetPlayState(1);
  host.SetToggleState(1013, 0);
  FaseIntermitente = true;
  Redesenhar();
  std::vector<BotaoEsperado> pagina = PaginaEsperada();
  BotaoEsperado& play = Achar(pagina, "PLAY");
  play.rotulo = "PLAYING", play.icone = "pause", play.r = 38, play.g = 98, play.b = 62;
  EXPECT_EQ(DiferencaPagina(pagina, nullptr), "");
}

TEST_F(BotoesTest, EveryButtonShowsItsTooltipOverItsWholeCellAndNoFurther) {
  for (const BotaoEsperado& b : PaginaEsperada()) {
    for (POINT p :
         {POINT{b.x, b.y}, POINT{b.x + b.w, b.y + b.h}, POINT{b.x + b.w / 2, b.y + b.h / 2}}) {
      Mover(p.x, p.y);
      EXPECT_EQ(DiferencaBarraStatus(b.dica), "") << b.nome << " at " << p.x << "," << p.y;
    }
    // One pixel beyond either side lies in a strip or a margin.
    for (POINT p : {POINT{b.x - 1, b.y + b.h / 2}, POINT{b.x + b.w + 1, b.y + b.h / 2},
                    POINT{b.x + b.w / 2, b.y - 1}, POINT{b.x + b.w / 2, b.y + b.h + 1}}) {
      Mover(p.x, p.y);
      EXPECT_EQ(DiferencaBarraStatus(nullptr), "") << "beside " << b.nome << " at " << p.x << ","
                                                   << p.y;
    }
  }
}

// --- Clicks ------------------------------------------------------------------------------

// Track 1, selected: item A at 1.0 (selected, a mono source) and item B at 2.5,
// both 1 s long; track 2: an item at 1.0. Seven regions start at 10 to 16.
// The edit cursor is inside A, at 1.5.
void Projeto(hostsim::Host& h, int canais) {
  h.AddTrack()
      .Selected()
      .Item(1.0, 1.0)
      .Source(1000, canais, std::vector<float>(1000 * canais, 0.1f))
      .Selected()
      .Track()
      .Item(2.5, 1.0);
  h.AddTrack().Item(1.0, 1.0);
  for (int n = 0; n < 7; ++n) h.AddRegion(10.0 + n, 10.5 + n);
  h.SetCursor(1.5);
}

void Mono(hostsim::Host& h) { Projeto(h, 1); }
void Estereo(hostsim::Host& h) { Projeto(h, 2); }
void SemSelecao(hostsim::Host& h) {
  Projeto(h, 1);
  h.SelectOnlyItems({});
}
void ComNome(hostsim::Host& h) {
  Projeto(h, 1);
  h.AnswerUserInputs(true, "Voz");
}
void SemRipple(hostsim::Host& h) {
  Projeto(h, 1);
  RippleAtivo = false;
}
// The user last clicked a track panel: the host's focus-dependent delete
// would take the selected track.
void SemRippleFocoNasFaixas(hostsim::Host& h) {
  SemRipple(h);
  h.SetCursorContext(0);
}
void SemRegistroScript(hostsim::Host& h) {
  Projeto(h, 1);
  h.SetScriptRegistrationResult(0);
}

using Verificacao = void (*)(const hostsim::Host&);

void Nada(const hostsim::Host&) {}
void RegiaoComNome(const hostsim::Host& h) {
  bool achou = false;
  for (const auto& m : h.Markers()) achou = achou || (m.isRegion && m.name == "Voz");
  EXPECT_TRUE(achou) << "a region named Voz";
}
void SemDialogo(const hostsim::Host& h) { EXPECT_TRUE(h.UserInputs().empty()); }
void Partido(const hostsim::Host& h) { EXPECT_EQ(h.Items(0).size(), 3u); }
void SelecaoDeTempo(const hostsim::Host& h) {
  EXPECT_DOUBLE_EQ(h.TimeSelection().start, 1.0);
  EXPECT_DOUBLE_EQ(h.TimeSelection().end, 2.0);
}
void RippleDesligado(const hostsim::Host&) { EXPECT_FALSE(RippleAtivo); }
void RippleLigado(const hostsim::Host&) { EXPECT_TRUE(RippleAtivo); }
void AlturasEVista(const hostsim::Host& h) {
  for (const auto& t : h.Tracks()) EXPECT_EQ(t.heightOverride, 75.0);
  EXPECT_DOUBLE_EQ(h.View().end, 6.5);
}
void SoAlturas(const hostsim::Host& h) {
  for (const auto& t : h.Tracks()) EXPECT_EQ(t.heightOverride, 75.0);
  EXPECT_NE(h.View().end, 6.5);
}
void PadraoRegioes(const hostsim::Host& h) {
  EXPECT_EQ(h.ProjectInfoString("RENDER_PATTERN"), "$region");
}
void SoOItemSaiu(const hostsim::Host& h) {
  ASSERT_EQ(h.TrackCount(), 2);
  EXPECT_TRUE(h.TrackAt(0).selected);
  ASSERT_EQ(h.Items(0).size(), 1u);
  EXPECT_EQ(h.Items(0)[0].position, 2.5);
  EXPECT_EQ(h.Items(1).size(), 1u);
}
void AFoi20msAntes(const hostsim::Host& h) { EXPECT_NEAR(h.Items(0)[0].position, 0.98, 1e-9); }
void AFoi20msDepois(const hostsim::Host& h) { EXPECT_NEAR(h.Items(0)[0].position, 1.02, 1e-9); }

struct CasoClique {
  const char* nome;
  const char* botao;
  bool direito;
  void (*preparar)(hostsim::Host&);
  std::vector<int> acoes;
  std::vector<std::string> undo;
  std::vector<std::string> caixas;
  const char* mensagem;
  Verificacao verificar = Nada;
};

const CasoClique kCasosClique[] = {
    {"CriarRegiaoAsksForAName", "+", false, ComNome, {40297, 40020}, {"Criar Regiao (Itens)"}, {},
     "Executado: CriarOuRenomearRegiao", RegiaoComNome},
    {"RegiaoNaSelecao", "+", true, Mono, {40297, 40020}, {"Criar Regiao (Itens)"}, {},
     "Executado: SelTempoERegiao", SemDialogo},
    {"DeletarRegiao", "-", false, Mono, {}, {"Deletar regiao sob cursor ou item"}, {},
     "Executado: DeletarRegiaoSobCursor"},
    {"LimparRegioesAsksFirst", "-", true, Mono, {}, {},
     {"Tem certeza que deseja apagar TODAS as regioes?"}, "Executado: LimparRegioes"},
    {"TrimEsquerdaRipple", "[< TRIM", false, Mono, {}, {"Corta e Apaga Esquerda (Ripple)"}, {},
     "Executado: TrimEsquerda"},
    {"CortarEWithoutRipple", "[< TRIM", false, SemRipple, {41305}, {"Cortar Esquerda"}, {},
     "Executado: CortarE"},
    {"Partir", "PARTIR", false, Mono, {}, {}, {}, "Executado: SplitNoCursor", Partido},
    {"TrimDireitaRipple", "TRIM >]", false, Mono, {}, {"Corta e Apaga Direita (Ripple)"}, {},
     "Executado: TrimDireita"},
    {"CortarDWithoutRipple", "TRIM >]", false, SemRipple, {41311}, {"Cortar Direita"}, {},
     "Executado: CortarD"},
    {"DelRipple", "DEL", false, Mono, {}, {"Excluir Ripple Manual"}, {},
     "Executado: ExcluirRipple"},
    {"DelWithoutRippleIsTheHostsDelete", "DEL", false, SemRipple, {40006}, {"Item: Remove items"},
     {}, "Executado: Deletar Itens (nativo)", SoOItemSaiu},
    {"DelWithTheFocusOnTracksStillRemovesOnlyTheItem", "DEL", false, SemRippleFocoNasFaixas,
     {40006}, {"Item: Remove items"}, {}, "Executado: Deletar Itens (nativo)", SoOItemSaiu},
    {"RippleOff", "[R]", false, Mono, {}, {}, {}, "Ripple: OFF", RippleDesligado},
    {"RippleOn", "[R]", false, SemRipple, {}, {}, {}, "Ripple: ON", RippleLigado},
    {"AutoFatiadorWithoutASelection", "AUTO FATIADOR", false, SemSelecao, {}, {},
     {"Selecione itens de audio."}, "Executado: EntrarModoFatiador"},
    {"SelecaoFluxo", "S. FLOW", false, Mono, {}, {"Selecao em Fluxo"}, {},
     "Executado: SelecaoFluxo"},
    {"SelTempoItens", "S. TIME", false, Mono, {}, {}, {}, "Executado: SelTempoItens",
     SelecaoDeTempo},
    {"DuplicarItens", "DUP", false, Mono, {41295}, {}, {}, ""},
    {"DuplicarPistas", "DUP", true, Mono, {40062}, {}, {}, ""},
    {"VolEnvelope", "VOL", false, Mono, {40693}, {"Acionar Take Volume Envelope"}, {},
     "Executado: VolEnvelope"},
    {"ItemParaCima", "CIMA", false, Mono, {}, {"Move itens para faixa acima"}, {},
     "Executado: MvClipCima"},
    {"PistaParaCima", "CIMA", true, Mono, {}, {"Move Pista para Cima"}, {},
     "Executado: MvPistaCima"},
    {"Mute", "MUTE", false, Mono, {}, {"Mute/Unmute Clips"}, {}, "Executado: MuteClip"},
    {"MediaExplorer", "MEDIA", false, Mono, {50124}, {}, {}, ""},
    {"ColaNoAnterior", "COLA ESQ", false, Mono, {}, {"Colar Clips Esquerda"}, {},
     "Executado: ColaClipEsq"},
    {"Move20msEsq", "COLA ESQ", true, Mono, {}, {"Move Clip Esq", "Move Clip Esq"}, {},
     "Executado: MvClipEsq", AFoi20msAntes},
    {"ItemParaBaixo", "BAIXO", false, Mono, {}, {"Move itens para faixa abaixo"}, {},
     "Executado: MvClipBaixo"},
    {"PistaParaBaixo", "BAIXO", true, Mono, {40297}, {"Move Pista para Baixo"}, {},
     "Executado: MvPistaBaixo"},
    {"ColaNoSeguinte", "COLA DIR", false, Mono, {}, {"Colar Clips Direita"}, {},
     "Executado: ColaClipDir"},
    {"Move20msDir", "COLA DIR", true, Mono, {}, {"Move Clip Dir", "Move Clip Dir"}, {},
     "Executado: MvClipDir", AFoi20msDepois},
    {"ZoomInHorizontal", "ZOOM H", false, Mono, {1012}, {}, {}, ""},
    {"ZoomOutHorizontal", "ZOOM H", true, Mono, {1011}, {}, {}, ""},
    {"ZoomInVertical", "ZOOM V", false, Mono, {40111}, {}, {}, ""},
    {"ZoomOutVertical", "ZOOM V", true, Mono, {40112}, {}, {}, ""},
    {"VerSelecao", "ZOOM SEL", false, Mono, {41622}, {"Ver Selecao"}, {}, "Executado: VerSelecao"},
    {"ZoomAllEsticar", "ZOOM ALL", false, Mono, {}, {}, {}, "Executado: ZoomAllFaixas(esticar)",
     AlturasEVista},
    {"ZoomAllSoAltura", "ZOOM ALL", true, Mono, {}, {}, {}, "Executado: ZoomAllFaixas(so_altura)",
     SoAlturas},
    {"BounceMono", "BOUNCE", false, Mono, {40361}, {}, {}, "Executado: BounceInteligente"},
    {"BounceStereo", "BOUNCE", false, Estereo, {41993}, {}, {}, "Executado: BounceInteligente"},
    {"StemSelecionar", "STEM", false, Mono, {40435}, {}, {}, ""},
    {"StemApagar", "STEM", true, Mono, {40129}, {}, {}, ""},
    {"StereoOnAMonoItem", "STEREO", false, Mono, {41993}, {}, {}, "Executado: StereoRender"},
    {"MonoOnAStereoItem", "MONO", false, Estereo, {40361}, {}, {}, "Executado: MonoRender"},
    {"RenderProjetoByRegions", "RENDER", false, Mono, {42230}, {}, {}, "Executado: RenderProjeto",
     PadraoRegioes},
    {"Desktop", "DESKTOP", false, SemRegistroScript, {}, {},
     {"Nao foi possivel registrar o script temporario de render."}, "Executado: RenderPreLeigo"},
    {"Folder", "FOLDER", false, Mono, {42411}, {}, {}, "Executado: AbrirDiretorio"},
    {"Config", "CONFIG", false, Mono, {40015}, {}, {}, ""},
};

void PrintTo(const CasoClique& c, std::ostream* os) { *os << c.nome; }

class CliqueTest : public BotoesTest, public ::testing::WithParamInterface<CasoClique> {};

TEST_P(CliqueTest, APressRunsTheButtonsCommandOnceAndReportsIt) {
  const CasoClique& c = GetParam();
  c.preparar(host);
  Redesenhar();
  std::strcpy(MensagemStatus, "antes");
  MarcarTudo();
  const POINT p = Centro(c.botao);
  if (c.direito)
    PressionarDireito(p.x, p.y);
  else
    Pressionar(p.x, p.y);
  // On the press, before any release.
  EXPECT_EQ(AcoesDesdeMarca(), c.acoes);
  EXPECT_EQ(UndoDesdeMarca(), c.undo);
  EXPECT_EQ(CaixasDesdeMarca(), c.caixas);
  EXPECT_STREQ(MensagemStatus, c.mensagem);
  c.verificar(host);
  c.direito ? SoltarDireito() : Soltar();
  EXPECT_EQ(AcoesDesdeMarca(), c.acoes);
  EXPECT_EQ(UndoDesdeMarca(), c.undo);
}

INSTANTIATE_TEST_SUITE_P(Linhas5a13, CliqueTest, ::testing::ValuesIn(kCasosClique),
                         PeloNome());

TEST_F(BotoesTest, ARightClickOnAButtonWithoutARightActionDoesNothing) {
  Projeto(host, 1);
  for (const BotaoEsperado& b : PaginaEsperada()) {
    if (b.direito) continue;
    std::strcpy(MensagemStatus, "antes");
    MarcarTudo();
    PressionarDireito(b.x + b.w / 2, b.y + b.h / 2);
    SoltarDireito();
    EXPECT_TRUE(AcoesDesdeMarca().empty()) << b.nome;
    EXPECT_TRUE(UndoDesdeMarca().empty()) << b.nome;
    EXPECT_TRUE(CaixasDesdeMarca().empty()) << b.nome;
    EXPECT_STREQ(MensagemStatus, "antes") << b.nome;
    EXPECT_FALSE(PedidoMenuLacunas || PedidoMenuSelecao) << b.nome;
  }
  EXPECT_TRUE(RippleAtivo);
}

TEST_F(BotoesTest, TheReportShowsOnceThePointerLeavesTheButton) {
  Projeto(host, 1);
  const POINT mute = Centro("MUTE");
  Clicar(mute.x, mute.y);
  EXPECT_EQ(DiferencaBarraStatus("MUTA OU DESMUTA ITEMS"), "");
  Mover(mute.x, mute.y + 20);  // the strip between MUTE and the arrow below
  EXPECT_EQ(DiferencaBarraStatus("Executado: MuteClip"), "");
  // The item is muted now: the button is lit from the next pass on.
  std::vector<BotaoEsperado> pagina = PaginaEsperada();
  Achar(pagina, "MUTE").aceso = true;
  EXPECT_EQ(DiferencaPagina(pagina, "Executado: MuteClip"), "");

  const POINT dup = Centro("DUP");
  Clicar(dup.x, dup.y);
  Mover(dup.x, dup.y + 20);
  EXPECT_EQ(DiferencaBarraStatus(nullptr), "") << "a host action by number clears the report";
}

// --- The region row -----------------------------------------------------------------------

TEST_F(BotoesTest, EachRegionButtonPlaysItsRegion) {
  Projeto(host, 1);
  static const char* const kDigitos[] = {"1", "2", "3", "4", "5", "6", "7"};
  for (int n = 1; n <= 7; ++n) {
    MarcarTudo();
    const POINT p = Centro(kDigitos[n - 1]);
    Clicar(p.x, p.y);
    EXPECT_EQ(AcoesDesdeMarca(), std::vector<int>{1007}) << "region " << n;
    EXPECT_DOUBLE_EQ(host.Cursor(), 9.0 + n) << "region " << n;
    EXPECT_DOUBLE_EQ(host.Loop().start, 9.0 + n);
    EXPECT_DOUBLE_EQ(host.Loop().end, 9.5 + n);
    char esperada[40];
    std::snprintf(esperada, sizeof esperada, "Executado: PlayRegiao(%d)", n);
    EXPECT_STREQ(MensagemStatus, esperada);
  }
}

TEST_F(BotoesTest, ARegionBeyondTheProjectsIsReportedAllTheSame) {
  host.AddRegion(1.0, 2.0);
  host.AddRegion(3.0, 4.0);
  MarcarTudo();
  const POINT p = Centro("3");
  Clicar(p.x, p.y);
  EXPECT_TRUE(AcoesDesdeMarca().empty());
  EXPECT_EQ(CaixasDesdeMarca(),
            std::vector<std::string>{"Regiao 3 nao existe. O projeto tem 2 regiao(oes)."});
  EXPECT_STREQ(MensagemStatus, "Executado: PlayRegiao(3)");
}

using AcoesRegiaoTest = HostTest;

TEST_F(AcoesRegiaoTest, EntryNMinusOnePlaysRegionN) {
  for (int n = 0; n < 7; ++n) host.AddRegion(10.0 + n, 10.5 + n);
  for (int n = 1; n <= NumAcoesRegiao; ++n) {
    host.Call("AcoesRegiao", AcoesRegiao[n - 1]);
    EXPECT_DOUBLE_EQ(host.Cursor(), 9.0 + n);
  }
}

// --- The swatches ------------------------------------------------------------------------

int CorNativa(const int* c) { return c[0] | c[1] << 8 | c[2] << 16 | 0x1000000; }

TEST_F(BotoesTest, EachSwatchColoursTheSelectedItemsOrTheSelectedTracks) {
  Projeto(host, 1);
  for (int i = 0; i < 15; ++i) {
    const BotaoEsperado b = Esperado(("COR " + std::to_string(i)).c_str());
    const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    MarcarTudo();
    Clicar(cx, cy);
    EXPECT_EQ(host.Items(0)[0].color, CorNativa(kPaleta[i])) << b.nome;
    EXPECT_EQ(host.TrackAt(0).color, i == 0 ? 0 : CorNativa(kPaleta[i - 1])) << b.nome;
    EXPECT_STREQ(MensagemStatus, "Executado: AplicarCorItens") << b.nome;
    PressionarDireito(cx, cy);
    SoltarDireito();
    EXPECT_EQ(host.TrackAt(0).color, CorNativa(kPaleta[i])) << b.nome;
    EXPECT_EQ(host.TrackAt(1).color, 0) << b.nome << ": not selected";
    EXPECT_STREQ(MensagemStatus, "Executado: AplicarCorFaixas") << b.nome;
    EXPECT_TRUE(AcoesDesdeMarca().empty());
    EXPECT_TRUE(UndoDesdeMarca().empty());
  }
}

TEST_F(BotoesTest, TheClearingSwatchTakesTheColourAway) {
  Projeto(host, 1);
  host.Track(0).Set("I_CUSTOMCOLOR", 0x10000FF);
  host.Item(host.Items(0)[0].handle).Color(0x100FF00);
  const POINT p = Centro("LIMPAR COR");
  Clicar(p.x, p.y);
  EXPECT_EQ(host.Items(0)[0].color, 0);
  EXPECT_EQ(host.TrackAt(0).color, 0x10000FF);
  EXPECT_STREQ(MensagemStatus, "Executado: LimparCorItens");
  PressionarDireito(p.x, p.y);
  SoltarDireito();
  EXPECT_EQ(host.TrackAt(0).color, 0);
  EXPECT_STREQ(MensagemStatus, "Executado: LimparCorFaixas");
}

// --- Ripple, Shift and the menus' buttons ---------------------------------------------------

TEST_F(BotoesTest, RippleOffTurnsTheTrimsIntoCutsFromTheNextPass) {
  Projeto(host, 1);
  const POINT r = Centro("[R]");
  Clicar(r.x, r.y);
  EXPECT_STREQ(MensagemStatus, "Ripple: OFF");
  Mover(r.x, r.y + 20);  // the space below the row
  std::vector<BotaoEsperado> pagina = PaginaEsperada();
  BotaoEsperado& botao = Achar(pagina, "[R]");
  botao.rotulo = "R", botao.r = 42, botao.g = 50, botao.b = 58;
  EXPECT_EQ(DiferencaPagina(pagina, "Ripple: OFF"), "");

  MarcarTudo();
  for (const char* nome : {"[< TRIM", "TRIM >]", "DEL"}) {
    const POINT p = Centro(nome);
    Clicar(p.x, p.y);
  }
  EXPECT_EQ(AcoesDesdeMarca(), (std::vector<int>{41305, 41311, 40006}));
  EXPECT_EQ(UndoDesdeMarca(),
            (std::vector<std::string>{"Cortar Esquerda", "Cortar Direita", "Item: Remove items"}));

  Clicar(r.x, r.y);
  EXPECT_STREQ(MensagemStatus, "Ripple: ON");
  EXPECT_TRUE(RippleAtivo);
}

// Shift held down for the length of a scope, as the user would hold it.
class ShiftSeguro {
 public:
  ShiftSeguro() { keybd_event(VK_SHIFT, 0, 0, 0); }
  ~ShiftSeguro() { keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0); }
};

TEST_F(BotoesTest, ShiftTurnsTheGluingArrowsIntoTwentyMillisecondMoves) {
  const struct {
    const char* botao;
    double posicao;
    const char* undo;
    const char* mensagem;
  } casos[] = {
      {"COLA ESQ", 0.98, "Move Clip Esq", "Executado: ColaClipEsq"},
      {"COLA DIR", 1.00, "Move Clip Dir", "Executado: ColaClipDir"},
  };
  Projeto(host, 1);
  for (const auto& c : casos) {
    MarcarTudo();
    {
      ShiftSeguro shift;
      ASSERT_TRUE(ShiftPressionado());
      const POINT p = Centro(c.botao);
      Clicar(p.x, p.y);
    }
    EXPECT_FALSE(ShiftPressionado());
    EXPECT_EQ(UndoDesdeMarca(), (std::vector<std::string>{c.undo, c.undo})) << c.botao;
    EXPECT_NEAR(host.Items(0)[0].position, c.posicao, 1e-9) << c.botao;
    EXPECT_STREQ(MensagemStatus, c.mensagem);
  }
}

TEST_F(BotoesTest, TheMenuButtonsOnlyAskForTheirMenus) {
  const struct {
    const char* botao;
    bool* pedido;
  } casos[] = {{"FECHAR LACUNAS", &PedidoMenuLacunas}, {"SELECIONAR", &PedidoMenuSelecao}};
  for (const auto& c : casos) {
    std::strcpy(MensagemStatus, "antes");
    MarcarTudo();
    const POINT p = Centro(c.botao);
    // The pass alone, without the window that would open the menu after it.
    Mover(p.x, p.y);
    MousePainel.esquerdoPressionado = true;
    HDC dc = GetDC(JanelaPainel);
    DesenharPainel(JanelaPainel, dc);
    ReleaseDC(JanelaPainel, dc);
    MousePainel.esquerdoPressionado = false;
    EXPECT_TRUE(*c.pedido) << c.botao;
    EXPECT_FALSE(PedidoMenuLacunas && PedidoMenuSelecao) << c.botao;
    EXPECT_STREQ(MensagemStatus, "antes") << c.botao;
    EXPECT_TRUE(AcoesDesdeMarca().empty());
    PedidoMenuLacunas = PedidoMenuSelecao = false;
  }
}

// --- Zoom auto-repeat ------------------------------------------------------------------------

int Contar(const std::vector<int>& ids, int id) {
  int n = 0;
  for (int i : ids) n += i == id;
  return n;
}

TEST_F(BotoesTest, AHeldZoomButtonRepeatsEvery90msUntilThePointerLeavesIt) {
  const struct {
    const char* botao;
    bool direito;
    int acao;
  } casos[] = {
      {"ZOOM H", false, 1012}, {"ZOOM H", true, 1011}, {"ZOOM V", false, 40111},
      {"ZOOM V", true, 40112},
  };
  for (const auto& c : casos) {
    Marcar();
    const POINT p = Centro(c.botao);
    const DWORD inicio = GetTickCount();
    c.direito ? PressionarDireito(p.x, p.y) : Pressionar(p.x, p.y);
    EXPECT_EQ(AcoesDesdeMarca(), std::vector<int>{c.acao}) << "once on the press";
    // Repeats, a tick each. A busy machine may hold the ticks back and then
    // deliver them in a burst, but never more than one per 90 ms since the
    // press (one more for the tick count's steps).
    ASSERT_TRUE(BombearAte([&] { return Contar(AcoesDesdeMarca(), c.acao) >= 3; }))
        << c.botao << " right " << c.direito;
    const int segurando = Contar(AcoesDesdeMarca(), c.acao);
    EXPECT_LE(segurando - 1, static_cast<int>((GetTickCount() - inicio) / 90) + 1)
        << c.botao << " right " << c.direito;
    EXPECT_EQ(AcoesDesdeMarca().size(), static_cast<std::size_t>(segurando));
    // Off the button: the next repaint clears the repeat, the next tick stops.
    Mover(p.x, p.y + 24);
    Bombear(300);
    const int fora = Contar(AcoesDesdeMarca(), c.acao);
    EXPECT_LE(fora, segurando + 1);
    Bombear(300);
    EXPECT_EQ(Contar(AcoesDesdeMarca(), c.acao), fora) << "stopped";
    c.direito ? SoltarDireito() : Soltar();
  }
}

TEST_F(BotoesTest, OtherButtonsHeldDownDoNotRepeat) {
  Projeto(host, 1);
  for (const char* nome : {"DUP", "ZOOM SEL", "ZOOM ALL"}) {
    Marcar();
    const POINT p = Centro(nome);
    Pressionar(p.x, p.y);
    EXPECT_EQ(FuncaoRepeticao, nullptr) << nome;
    Bombear(300);
    const std::size_t depois = AcoesDesdeMarca().size();
    EXPECT_LE(depois, 1u) << nome;
    Soltar();
  }
}

}  // namespace
