// The widgets' behaviour and the pixels that do not depend on text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lice/lice.h"
#include "lice/pixels.h"
#include "panel/widgets.h"
#include "support/casos.h"

namespace {

constexpr LICE_pixel kBranco = 0xFFFFFFFF;
constexpr LICE_pixel kPreto = 0xFF000000;

EstadoMouse MouseEm(int x, int y) {
  EstadoMouse m;
  m.x = x;
  m.y = y;
  return m;
}

// --- Mouse record -------------------------------------------------------------

TEST(Widgets, CadaPressaoViraCliqueEmUmaSoPassada) {
  EstadoMouse m;
  const struct {
    bool esquerdo, direito;
    bool cliqueEsquerdo, cliqueDireito;
  } passadas[] = {
      {true, false, true, false},   // press
      {true, false, false, false},  // still held: no second click
      {true, true, false, true},    // right pressed as well
      {false, true, false, false},
      {false, false, false, false},
      {true, false, true, false},  // a new press
  };
  for (const auto& p : passadas) {
    m.esquerdoPressionado = p.esquerdo;
    m.direitoPressionado = p.direito;
    CalcularCliques(&m);
    EXPECT_EQ(m.cliqueEsquerdo, p.cliqueEsquerdo);
    EXPECT_EQ(m.cliqueDireito, p.cliqueDireito);
  }
}

// --- Push button behaviour -------------------------------------------------------

struct CasoAcerto {
  int mx, my;
  bool hover;
};

// Button at (10, 20), 35 x 32: inclusive on all four sides.
const CasoAcerto kAcertos[] = {
    {10, 20, true}, {45, 52, true},  {45, 20, true},  {10, 52, true},  {27, 36, true},
    {46, 36, false}, {9, 36, false}, {27, 53, false}, {27, 19, false}, {-1, -1, false},
};

void PrintTo(const CasoAcerto& c, std::ostream* os) { *os << "mouse " << c.mx << "," << c.my; }

class AcertoBotao : public testing::TestWithParam<CasoAcerto> {};

TEST_P(AcertoBotao, BordasIncluidas) {
  const CasoAcerto& c = GetParam();
  EstadoMouse m = MouseEm(c.mx, c.my);
  const ComportamentoBotao b = ReagirBotao(&m, 10, 20, 35, 32, false, "DICA");
  EXPECT_EQ(b.resultado.hover, c.hover);
  EXPECT_EQ(b.resultado.dica != nullptr, c.hover);
}

INSTANTIATE_TEST_SUITE_P(Widgets, AcertoBotao, testing::ValuesIn(kAcertos),
                         PeloTexto());

TEST(Widgets, BotoesDaGradeQuatroPixelsAfastadosNuncaTemHoverJuntos) {
  for (int x = 0; x < 100; ++x) {
    EstadoMouse m = MouseEm(x, 30);
    const bool primeiro = ReagirBotao(&m, 8, 26, 35, 32, false, nullptr).resultado.hover;
    const bool segundo = ReagirBotao(&m, 47, 26, 35, 32, false, nullptr).resultado.hover;
    EXPECT_FALSE(primeiro && segundo) << x;
    EXPECT_EQ(primeiro || segundo, (x >= 8 && x <= 43) || (x >= 47 && x <= 82)) << x;
  }
}

TEST(Widgets, CliqueSoComABordaDaPressaoSobreOBotao) {
  EstadoMouse m = MouseEm(20, 30);
  m.esquerdoPressionado = true;  // held since elsewhere: pressed look, no click
  ComportamentoBotao b = ReagirBotao(&m, 10, 20, 35, 32, false, "DICA");
  EXPECT_TRUE(b.pressionado);
  EXPECT_FALSE(b.resultado.cliqueEsquerdo);

  m.cliqueEsquerdo = true;
  b = ReagirBotao(&m, 10, 20, 35, 32, false, "DICA");
  EXPECT_TRUE(b.resultado.cliqueEsquerdo);
  EXPECT_FALSE(b.resultado.cliqueDireito);

  EstadoMouse direito = MouseEm(20, 30);
  direito.direitoPressionado = direito.cliqueDireito = true;
  b = ReagirBotao(&direito, 10, 20, 35, 32, false, nullptr);
  EXPECT_TRUE(b.pressionado);
  EXPECT_TRUE(b.resultado.cliqueDireito);
  EXPECT_EQ(b.resultado.dica, nullptr);  // no tooltip given

  EstadoMouse fora = MouseEm(60, 30);
  fora.esquerdoPressionado = fora.cliqueEsquerdo = true;
  b = ReagirBotao(&fora, 10, 20, 35, 32, false, "DICA");
  EXPECT_FALSE(b.pressionado || b.resultado.cliqueEsquerdo || b.resultado.hover);
}

TEST(Widgets, BotaoDesabilitadoNaoReageNemDaDica) {
  EstadoMouse m = MouseEm(20, 30);
  m.esquerdoPressionado = m.cliqueEsquerdo = true;
  const ComportamentoBotao b = ReagirBotao(&m, 10, 20, 35, 32, true, "DICA");
  EXPECT_FALSE(b.resultado.hover || b.resultado.cliqueEsquerdo || b.pressionado);
  EXPECT_EQ(b.resultado.dica, nullptr);
  const AparenciaBotao a = AparenciaDoBotao(b, 42, 50, 58, true);
  // Unlit, but the "on" brightening and its white outline stay.
  EXPECT_EQ(a.corCorpo, 0xFF484F56u);
  EXPECT_EQ(a.corBorda, kBranco);
  EXPECT_FLOAT_EQ(a.opacidadeBorda, 0.4f);
}

// --- Push button looks -----------------------------------------------------------

struct CasoAparencia {
  int r, g, b;
  bool hover, pressionado, ativo;
  int er, eg, eb;
  LICE_pixel corpo, borda;
  float opacidadeBorda;
  LICE_pixel texto;
  float opacidadeIcone;
  int deslocamento;
};

const CasoAparencia kAparencias[] = {
    // dark base, at rest: factor 0.88, faint white outline
    {42, 50, 58, false, false, false, 42, 50, 58, 0xFF242C33, kBranco, 0.03f, kBranco, 0.88f, 0},
    {42, 50, 58, true, false, false, 57, 65, 73, 0xFF394149, kBranco, 0.12f, kBranco, 1.0f, 0},
    {42, 50, 58, true, true, false, 22, 30, 38, 0xFF161E26, kBranco, 0.12f, kBranco, 1.0f, 1},
    {42, 50, 58, false, false, true, 82, 90, 98, 0xFF484F56, kBranco, 0.4f, kBranco, 0.88f, 0},
    // lit and held: - 20 first, then + 40
    {42, 50, 58, true, true, true, 62, 70, 78, 0xFF3E464E, kBranco, 0.4f, kBranco, 1.0f, 1},
    // light base: dark text and a black outline
    {250, 206, 205, false, false, false, 250, 206, 205, 0xFFDCB5B4, kPreto, 0.04f, 0xFF14141A, 0.88f, 0},
    {250, 206, 205, true, false, false, 255, 221, 220, 0xFFFFDDDC, kPreto, 0.15f, 0xFF14141A, 1.0f, 0},
    // clamps at 0 and 255
    {10, 0, 19, true, true, false, 0, 0, 0, 0xFF000000, kBranco, 0.12f, kBranco, 1.0f, 1},
    {250, 240, 255, true, false, true, 255, 255, 255, 0xFFFFFFFF, kBranco, 0.4f, 0xFF14141A, 1.0f, 0},
    // brightness exactly 165.0 is not light; 166 is
    {165, 165, 165, false, false, false, 165, 165, 165, 0xFF919191, kBranco, 0.03f, kBranco, 0.88f, 0},
    {166, 166, 166, false, false, false, 166, 166, 166, 0xFF929292, kPreto, 0.04f, 0xFF14141A, 0.88f, 0},
};

void PrintTo(const CasoAparencia& c, std::ostream* os) {
  *os << c.r << "," << c.g << "," << c.b << (c.hover ? " hover" : "") << (c.pressionado ? " pressed" : "")
      << (c.ativo ? " on" : "");
}

class Aparencia : public testing::TestWithParam<CasoAparencia> {};

TEST_P(Aparencia, CanaisCoresEBordaPelaOrdemDosAjustes) {
  const CasoAparencia& c = GetParam();
  ComportamentoBotao b;
  b.resultado.hover = c.hover;
  b.pressionado = c.pressionado;
  const AparenciaBotao a = AparenciaDoBotao(b, c.r, c.g, c.b, c.ativo);
  EXPECT_EQ(a.r, c.er);
  EXPECT_EQ(a.g, c.eg);
  EXPECT_EQ(a.b, c.eb);
  EXPECT_EQ(a.corCorpo, c.corpo) << std::hex << a.corCorpo;
  EXPECT_EQ(a.corBorda, c.borda);
  EXPECT_FLOAT_EQ(a.opacidadeBorda, c.opacidadeBorda);
  EXPECT_EQ(a.corTexto, c.texto);
  EXPECT_FLOAT_EQ(a.opacidadeIcone, c.opacidadeIcone);
  EXPECT_EQ(a.deslocamento, c.deslocamento);
}

INSTANTIATE_TEST_SUITE_P(Widgets, Aparencia, testing::ValuesIn(kAparencias),
                         PeloTexto());

TEST(Widgets, CorDePreenchimentoGuardaOsOitoBitsBaixos) {
  EXPECT_EQ(CorPreenchimento(300, 0, 0, 1.0f), 0xFF2C0000u);
  EXPECT_EQ(CorPreenchimento(-1, 0, 0, 1.0f), 0xFFFF0000u);
  EXPECT_EQ(CorPreenchimento(50, 50, 50, 0.88f), 0xFF2C2C2Cu);
}

TEST(Widgets, TamanhoDoRotuloPelaLargura) {
  const struct {
    int largura, tamanho;
  } casos[] = {{308, 16}, {201, 16}, {200, 15}, {152, 15}, {100, 15}, {99, 14},
               {74, 14},  {50, 14},  {49, 12},  {35, 12},  {30, 12}};
  for (const auto& c : casos) EXPECT_EQ(TamanhoRotulo(c.largura), c.tamanho) << c.largura;
}

// --- Rounded fill and outline ----------------------------------------------------

struct Tela {
  LICE_MemBitmap bm;
  Tela(int w, int h, LICE_pixel fundo = kPreto) : bm(w, h) { LICE_Clear(&bm, fundo); }
  LICE_pixel operator()(int x, int y) { return PixelAt(bm, x, y); }
};

TEST(Widgets, PreenchimentoArredondadoRecuaAsLinhasDosCantos) {
  const int x = 2, y = 3, w = 20, h = 12;
  Tela t(30, 20);
  PreencherRetanguloArredondado(&t.bm, x, y, w, h, 5, kBranco, 1.0f);
  const int recuo[5] = {5, 2, 1, 1, 1};
  // Edge pixels of rows 3 and 4 carry 0.5826 and 0.8990 of the opacity:
  // a = 149 and 230 over black.
  const LICE_pixel borda[5] = {kPreto, kPreto, kPreto, 0xFF959595, 0xFFE6E6E6};
  for (int i = 0; i < 5; ++i) {
    for (int linha : {y + i, y + h - 1 - i}) {
      EXPECT_EQ(t(x + recuo[i], linha), kBranco) << "row " << linha;
      EXPECT_EQ(t(x + w - 1 - recuo[i], linha), kBranco) << "row " << linha;
      EXPECT_EQ(t(x + recuo[i] - 1, linha), borda[i]) << "row " << linha;
      EXPECT_EQ(t(x + w - recuo[i], linha), borda[i]) << "row " << linha;
      if (recuo[i] >= 2) {
        EXPECT_EQ(t(x + recuo[i] - 2, linha), kPreto) << "row " << linha;
      }
    }
  }
  for (int linha = y + 5; linha < y + h - 5; ++linha)
    for (int coluna = x; coluna < x + w; ++coluna) ASSERT_EQ(t(coluna, linha), kBranco);
}

TEST(Widgets, PixelDeBordaUsaOProdutoDaOpacidade) {
  Tela t(30, 20);
  PreencherRetanguloArredondado(&t.bm, 2, 3, 20, 12, 5, kBranco, 0.5f);
  EXPECT_EQ(t(2, 6), 0xFF4A4A4Au);  // row 3: a = trunc(0.5 x 0.5826 x 256) = 74
  EXPECT_EQ(t(2, 7), 0xFF737373u);  // row 4: a = 115
  EXPECT_EQ(t(10, 10), 0xFF808080u);
}

TEST(Widgets, RaioZeroEhORetanguloERaioGrandeNaoSaiDaCaixa) {
  // Half the smaller side (6) is the largest radius that keeps the corner
  // rows inside the box.
  for (int raio : {0, 6, 7, 50, 1 << 30}) {
    Tela t(30, 20);
    const auto antes = Snapshot(t.bm);
    PreencherRetanguloArredondado(&t.bm, 2, 3, 20, 12, raio, kBranco, 1.0f);
    EXPECT_EQ(ChangedBox(antes, t.bm), (Box{2, 3, 21, 14})) << raio;
    EXPECT_EQ(t(2, 3) == kBranco, raio == 0) << raio;
  }
}

TEST(Widgets, BordaArredondadaCobreAsColunasEAsLinhasDaCaixa) {
  Tela t(60, 80);
  const auto antes = Snapshot(t.bm);
  DesenharBordaArredondada(&t.bm, 8, 26, 35, 32, 5, kBranco, 1.0f);
  EXPECT_EQ(ChangedBox(antes, t.bm), (Box{8, 26, 42, 57}));
  EXPECT_EQ(t(25, 26), kBranco);
  EXPECT_EQ(t(25, 57), kBranco);
  EXPECT_EQ(t(8, 40), kBranco);
  EXPECT_EQ(t(42, 40), kBranco);
  EXPECT_EQ(t(8, 26), kPreto);  // rounded corner
}

// --- Status line ------------------------------------------------------------------

TEST(Widgets, BarraDeStatusEMolduraUmPixelAlem) {
  Tela t(320, 40, 0xFF0D0D0F);
  const auto antes = Snapshot(t.bm);
  DesenharBarraStatus(&t.bm, 8, 3, 304, nullptr);
  EXPECT_EQ(ChangedBox(antes, t.bm), (Box{8, 3, 312, 25}));
  EXPECT_EQ(t(300, 12), 0xFF141417u);  // the bar at 0.95 over the page
  EXPECT_EQ(t(312, 12), 0xFF141416u);  // frame alone, beyond the bar
  EXPECT_EQ(t(300, 25), 0xFF141416u);
  EXPECT_EQ(t(300, 3), 0xFF1B1B1Eu);   // frame over the bar
}

// --- Push button pixels without text ----------------------------------------------

TEST(Widgets, CorpoDoBotaoNaCorAjustada) {
  Tela t(60, 60);
  EstadoMouse longe;
  Botao(&t.bm, &longe, 10, 10, 35, 32, nullptr, 42, 50, 58, nullptr, false, false, nullptr);
  EXPECT_EQ(t(27, 26), 0xFF242C33u);
  EstadoMouse em = MouseEm(27, 26);
  Botao(&t.bm, &em, 10, 10, 35, 32, nullptr, 42, 50, 58, nullptr, false, false, nullptr);
  EXPECT_EQ(t(27, 26), 0xFF394149u);
}

TEST(Widgets, AmostraLimparRiscaEmVermelhoSemMoverAoPressionar) {
  for (bool pressionado : {false, true}) {
    Tela t(60, 60);
    EstadoMouse m = MouseEm(20, 20);
    m.esquerdoPressionado = pressionado;
    Botao(&t.bm, &m, 10, 10, 35, 36, "NAO", 25, 25, 28, "clear", false, false, nullptr);
    // From (x + 2, y + 2) to (x + w - 3, y + h - 3) and from (x + 3, y + 3)
    // to (x + w - 2, y + h - 2).
    EXPECT_EQ(t(12, 12), 0xFFD94040u);
    EXPECT_EQ(t(13, 13), 0xFFD94040u);
    EXPECT_EQ(t(42, 43), 0xFFD94040u);
    EXPECT_EQ(t(43, 44), 0xFFD94040u);
    EXPECT_NE(t(44, 45), 0xFFD94040u);
  }
}

// --- Slider ----------------------------------------------------------------------------

// Slider "limiar" at (10, 10), 100 x 30, range 0 .. 100.
struct Slider {
  const char* agarre = nullptr;
  EstadoMouse mouse;
  ComportamentoSlider Passada(int mx, bool segurando, float valor, bool desabilitado = false,
                              const char* id = "limiar") {
    mouse.x = mx;
    mouse.y = 20;
    mouse.esquerdoPressionado = segurando;
    CalcularCliques(&mouse);
    return ReagirSlider(&mouse, id, &agarre, 10, 10, 100, 30, valor, 0.0f, 100.0f, desabilitado, "DICA");
  }
};

TEST(Widgets, SliderPegaNoCliqueETomaOValorSobOMouse) {
  Slider s;
  const ComportamentoSlider c = s.Passada(35, true, 70.0f);
  EXPECT_TRUE(c.agarrado);
  EXPECT_STREQ(s.agarre, "limiar");
  EXPECT_FLOAT_EQ(c.resultado.valor, 25.0f);
  EXPECT_TRUE(c.resultado.mudou);
  EXPECT_TRUE(c.resultado.hover);
  EXPECT_STREQ(c.resultado.dica, "DICA");
}

TEST(Widgets, SliderArrastadoAlemDasPontasDaMinimoOuMaximo) {
  Slider s;
  s.Passada(35, true, 70.0f);
  const struct {
    int mx;
    float valor;
  } passos[] = {{200, 100.0f}, {-50, 0.0f}, {109, 99.0f}, {110, 100.0f}, {60, 50.0f}, {10, 0.0f}};
  float valor = 25.0f;
  for (const auto& p : passos) {
    const ComportamentoSlider c = s.Passada(p.mx, true, valor);
    EXPECT_FLOAT_EQ(c.resultado.valor, p.valor) << p.mx;
    EXPECT_EQ(c.resultado.mudou, p.valor != valor) << p.mx;
    EXPECT_TRUE(c.resultado.hover) << "a dragged slider stays highlighted off its track";
    valor = c.resultado.valor;
  }
}

TEST(Widgets, SliderSoltoInformaOUltimoValorEDesenhaSemPressao) {
  Slider s;
  s.Passada(35, true, 0.0f);
  const ComportamentoSlider c = s.Passada(300, false, 25.0f);
  EXPECT_FLOAT_EQ(c.resultado.valor, 100.0f);
  EXPECT_TRUE(c.resultado.mudou);
  EXPECT_TRUE(c.resultado.soltou);
  EXPECT_FALSE(c.agarrado);
  EXPECT_EQ(s.agarre, nullptr);
  EXPECT_FALSE(s.Passada(300, false, 100.0f).resultado.soltou);
}

TEST(Widgets, SliderDesabilitadoNaoPegaMasSegueSeJaPego) {
  Slider s;
  ComportamentoSlider c = s.Passada(35, true, 70.0f, true);
  EXPECT_EQ(s.agarre, nullptr);
  EXPECT_FALSE(c.resultado.mudou || c.resultado.hover);
  EXPECT_EQ(c.resultado.dica, nullptr);

  Slider pego;
  pego.Passada(35, true, 70.0f);
  c = pego.Passada(60, true, 25.0f, true);
  EXPECT_FLOAT_EQ(c.resultado.valor, 50.0f);
  EXPECT_TRUE(c.agarrado);
  EXPECT_FALSE(c.resultado.hover);
}

TEST(Widgets, SliderReconhecidoPeloConteudoDoId) {
  Slider s;
  s.Passada(35, true, 70.0f);
  char outraCopia[] = "limiar";
  s.agarre = outraCopia;
  EXPECT_FLOAT_EQ(s.Passada(60, true, 25.0f).resultado.valor, 50.0f);

  // A slider whose id is not in the slot follows nothing until a click over it.
  Slider outro;
  outro.agarre = "bloco";
  outro.mouse.esquerdoPressionado = outro.mouse.esquerdoAnterior = true;
  const ComportamentoSlider c = outro.Passada(60, true, 25.0f);
  EXPECT_FALSE(c.resultado.mudou);
  EXPECT_STREQ(outro.agarre, "bloco");
}

TEST(Widgets, ValorForaDaFaixaVoltaIntactoSemArraste) {
  Slider s;
  const ComportamentoSlider c = s.Passada(60, false, 150.0f);
  EXPECT_FLOAT_EQ(c.resultado.valor, 150.0f);
  EXPECT_FALSE(c.resultado.mudou);
  EXPECT_TRUE(c.resultado.hover);
}

TEST(Widgets, ValorQueNaoEhNumeroContaComoMudado) {
  Slider s;
  const ComportamentoSlider c = s.Passada(60, true, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(c.resultado.valor, 50.0f);
  EXPECT_TRUE(c.resultado.mudou);
}

struct CasoPreenchimento {
  float valor;
  int ultimaColunaCheia;  // -1: no filled part
};

TEST(Widgets, PreenchimentoDoSliderPelaLarguraArredondada) {
  const CasoPreenchimento casos[] = {{25.0f, 24}, {2.0f, -1}, {2.5f, 2}, {150.0f, 99}, {-5.0f, -1}};
  for (const CasoPreenchimento& c : casos) {
    Tela t(120, 30);
    EstadoMouse longe;
    const char* agarre = nullptr;
    BotaoSlider(&t.bm, &longe, "s", &agarre, 0, 0, 100, 20, nullptr, 200, 0, 0, c.valor, 0.0f,
                100.0f, false, nullptr);
    const LICE_pixel cheio = 0xFFB00000;  // 200 x 0.88, not highlighted
    const LICE_pixel trilho = 0xFF262628;
    for (int coluna = 1; coluna < 99; ++coluna)
      ASSERT_EQ(t(coluna, 10), coluna <= c.ultimaColunaCheia ? cheio : trilho)
          << "value " << c.valor << ", column " << coluna;
  }
}

}  // namespace
