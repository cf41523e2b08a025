// Where the widgets put their labels and icons, with the fixed-metrics text
// stand-in (every character half the size wide).
#include <gtest/gtest.h>

#include <string>

#include "lice/lice.h"
#include "lice/pixels.h"
#include "panel/texto_falso.h"
#include "panel/widgets.h"

namespace {

class Rotulos : public testing::Test {
 protected:
  void SetUp() override {
    TextosDesenhados.clear();
    LICE_Clear(&bm, 0xFF000000);
  }
  ResultadoBotao Desenhar(int w, int h, const char* rotulo, const char* icone, int r = 42, int g = 50,
                          int b = 58) {
    return Botao(&bm, &mouse, 10, 10, w, h, rotulo, r, g, b, icone, false, false, nullptr);
  }
  const TextoDesenhado& Unico() {
    EXPECT_EQ(TextosDesenhados.size(), 1u);
    if (TextosDesenhados.empty()) TextosDesenhados.push_back({});
    return TextosDesenhados.back();
  }
  LICE_MemBitmap bm{340, 80};
  EstadoMouse mouse;
};

TEST_F(Rotulos, SemIconeORotuloOcupaOBotaoCentrado) {
  Desenhar(152, 36, "AUTO FATIADOR", nullptr, 190, 95, 40);
  const TextoDesenhado& t = Unico();
  EXPECT_EQ(t.texto, "AUTO FATIADOR");
  EXPECT_EQ(t.tamanho, 15);
  EXPECT_EQ(t.cor, 0xFFFFFFFFu);
  EXPECT_EQ(t.flags, 0x825u);
  EXPECT_EQ((Box{t.esquerda, t.topo, t.direita, t.base}), (Box{10, 10, 162, 46}));
}

TEST_F(Rotulos, RotuloQueNaoCabeDiminuiAteNove) {
  const struct {
    const char* rotulo;
    int tamanho;
  } casos[] = {
      {"ABCDEFGHIJ", 10},            // 70 at 14, 55 at 11, 50 at 10 <= 60 - 6
      {"ABCDEFGHIJKLMNOPQRST", 9},   // never fits: drawn at 9 and clipped
      {"ABCDEF", 14},                // fits at once
  };
  for (const auto& c : casos) {
    TextosDesenhados.clear();
    Desenhar(60, 36, c.rotulo, nullptr);
    EXPECT_EQ(Unico().tamanho, c.tamanho) << c.rotulo;
  }
}

TEST_F(Rotulos, PressaoMoveORotuloUmPixel) {
  mouse.x = 50;
  mouse.y = 20;
  mouse.direitoPressionado = true;
  Desenhar(152, 36, "PARTIR", nullptr);
  const TextoDesenhado& t = Unico();
  EXPECT_EQ((Box{t.esquerda, t.topo, t.direita, t.base}), (Box{11, 11, 163, 47}));
}

TEST_F(Rotulos, CorClaraGanhaTextoEscuro) {
  Desenhar(35, 36, "X", nullptr, 250, 206, 205);
  EXPECT_EQ(Unico().cor, 0xFF14141Au);
}

TEST_F(Rotulos, IconeERotuloCentradosComoUmBloco) {
  // s = 36 x 0.45 = 16.2; block 6 + 16.2 + 30; icon at x + 49.9, text at
  // trunc(icon + s + 6) = x + 72.
  Desenhar(152, 36, "AUTO", "nada");  // an unknown icon keeps its room
  const TextoDesenhado semIcone = Unico();
  EXPECT_EQ((Box{semIcone.esquerda, semIcone.topo, semIcone.direita, semIcone.base}),
            (Box{82, 10, 116, 46}));
  EXPECT_EQ(semIcone.flags, 0x824u);
  const auto soCorpo = Snapshot(bm);

  TextosDesenhados.clear();
  LICE_Clear(&bm, 0xFF000000);
  Desenhar(152, 36, "AUTO", "stop");
  EXPECT_EQ(Unico().esquerda, 82);
  EXPECT_EQ(ChangedBox(soCorpo, bm), (Box{59, 19, 74, 34}));
}

TEST_F(Rotulos, RotuloAoLadoDoIconeDiminuiPelaSomaComOIcone) {
  // 8 characters beside a 16.2 icon in 74 pixels: 14 -> 78.2, 13 -> 74.2,
  // 12 -> 70.2 are above 68; 11 gives 66.2.
  Desenhar(74, 36, "ABCDEFGH", "left");
  const TextoDesenhado& t = Unico();
  EXPECT_EQ(t.tamanho, 11);
  EXPECT_EQ(t.direita - t.esquerda, 44 + 4);
}

TEST_F(Rotulos, IconeSozinhoFicaNoCentro) {
  for (const char* vazio : {static_cast<const char*>(nullptr), ""}) {
    LICE_Clear(&bm, 0xFF000000);
    Botao(&bm, &mouse, 10, 10, 74, 36, vazio, 0, 0, 0, "stop", false, false, nullptr);
    // ix = 10 + (74 - 16.2) / 2 = 38.9, iy = 10 + 9.9; the black body leaves
    // only the icon and the outline changed.
    const auto depois = Snapshot(bm);
    LICE_Clear(&bm, 0xFF000000);
    Botao(&bm, &mouse, 10, 10, 74, 36, vazio, 0, 0, 0, nullptr, false, false, nullptr);
    EXPECT_EQ(ChangedBox(Snapshot(bm), depois, bm.getWidth()), (Box{38, 19, 53, 34}));
  }
  EXPECT_TRUE(TextosDesenhados.empty());
}

TEST_F(Rotulos, AmostraLimparNaoDesenhaRotulo) {
  Desenhar(35, 36, "LIMPAR", "clear");
  EXPECT_TRUE(TextosDesenhados.empty());
}

TEST_F(Rotulos, RotuloDoSliderPelaPressaoEDestaque) {
  const char* agarre = nullptr;
  EstadoMouse longe;
  BotaoSlider(&bm, &longe, "limiar", &agarre, 10, 10, 300, 30, "LIMIAR: -37 dB", 40, 120, 200,
              -37.0f, -60.0f, -10.0f, false, nullptr);
  TextoDesenhado t = Unico();
  EXPECT_EQ(t.cor, 0xE0FFFFFFu);
  EXPECT_EQ(t.tamanho, 16);
  EXPECT_EQ(t.flags, 0x825u);
  EXPECT_EQ((Box{t.esquerda, t.topo, t.direita, t.base}), (Box{10, 10, 310, 40}));

  TextosDesenhados.clear();
  EstadoMouse clique;
  clique.x = 100;
  clique.y = 20;
  clique.esquerdoPressionado = clique.cliqueEsquerdo = true;
  BotaoSlider(&bm, &clique, "limiar", &agarre, 10, 10, 300, 30, "LIMIAR: -37 dB", 40, 120, 200,
              -37.0f, -60.0f, -10.0f, false, nullptr);
  t = Unico();
  EXPECT_EQ(t.cor, 0xFFFFFFFFu);
  EXPECT_EQ((Box{t.esquerda, t.topo, t.direita, t.base}), (Box{11, 11, 311, 41}));
}

TEST_F(Rotulos, LinhaDeStatusMostraAMensagemOuPainelPronto) {
  DesenharBarraStatus(&bm, 8, 3, 304, nullptr);
  DesenharBarraStatus(&bm, 8, 3, 304, "");
  DesenharBarraStatus(&bm, 8, 3, 304, "Executado: MuteClip");
  DesenharBarraStatus(&bm, 8, 3, 304, std::string(300, 'x').c_str());
  ASSERT_EQ(TextosDesenhados.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(TextosDesenhados[i].texto, "PAINEL PRONTO");
    EXPECT_EQ(TextosDesenhados[i].cor, 0x66808C99u);
  }
  const TextoDesenhado& t = TextosDesenhados[2];
  EXPECT_EQ(t.texto, "i  Executado: MuteClip");
  EXPECT_EQ(t.cor, 0xFF4CA6F2u);
  EXPECT_EQ(t.tamanho, 12);
  EXPECT_EQ(t.flags, 0x824u);
  EXPECT_EQ((Box{t.esquerda, t.topo, t.direita, t.base}), (Box{16, 3, 304, 25}));
  EXPECT_EQ(TextosDesenhados[3].texto, "i  " + std::string(252, 'x'));  // 255 characters
}

}  // namespace
