#include <gtest/gtest.h>

#include <vector>

#include "lice/lice.h"
#include "lice/pixels.h"
#include "panel/icones.h"

namespace {

constexpr LICE_pixel kBranco = 0xFFFFFFFF;
constexpr LICE_pixel kFundo = 0xFF000000;

struct Quadro {
  LICE_MemBitmap bm{80, 80};
  Quadro() { LICE_Clear(&bm, kFundo); }
  Quadro& Icone(const char* nome, int x, int y, float s, float opacidade = 1.0f) {
    DesenharIcone(&bm, x, y, s, nome, kBranco, opacidade);
    return *this;
  }
  bool Aceso(int x, int y) { return PixelAt(bm, x, y) != kFundo; }
};

const char* const kNomes[] = {"play",  "pause", "stop",    "rec",      "up",       "down",     "left",
                              "right", "start", "end",     "zoom_in",  "zoom_sel", "zoom_all", "zoom_vert"};

TEST(Icones, CadaNomeDesenhaDentroDaSuaCaixa) {
  for (const char* nome : kNomes) {
    for (float s : {14.4f, 16.2f, 31.0f}) {
      Quadro q;
      const auto antes = Snapshot(q.bm);
      q.Icone(nome, 10, 12, s);
      const Box mudou = ChangedBox(antes, q.bm);
      EXPECT_FALSE(mudou.empty()) << nome;
      const Box caixa{9, 11, 10 + int(s) + 1, 12 + int(s) + 1};
      EXPECT_TRUE(caixa.contains(mudou.x0, mudou.y0) && caixa.contains(mudou.x1, mudou.y1))
          << nome << " at s = " << s << " covers " << mudou;
    }
  }
}

TEST(Icones, NomeDesconhecidoNaoDesenhaNada) {
  for (const char* nome : {"", "clear", "Play", "zoom", "play ", "stopp", "zoom_all2"}) {
    Quadro q;
    const auto antes = Snapshot(q.bm);
    q.Icone(nome, 10, 10, 16.2f);
    EXPECT_TRUE(ChangedBox(antes, q.bm).empty()) << '"' << nome << '"';
  }
}

TEST(Icones, RightDesenhaOMesmoTrianguloQuePlay) {
  for (float s : {14.4f, 16.2f, 23.7f}) {
    Quadro play, right;
    play.Icone("play", 7, 9, s);
    right.Icone("right", 7, 9, s);
    EXPECT_EQ(Snapshot(play.bm), Snapshot(right.bm)) << "s = " << s;
  }
}

// With s = 16.2: S = 16, bars 2 pixels wide (0.15 s = 2.43) and 16 high, the
// triangles' middle vertex 7 pixels below y.
TEST(Icones, BarrasDeStartEEndTemDoisPixelsPorDezesseis) {
  const int x = 5, y = 4;
  Quadro start;
  start.Icone("start", x, y, 16.2f);
  Quadro end;
  end.Icone("end", x, y, 16.2f);
  for (int linha = y; linha < y + 16; ++linha) {
    EXPECT_TRUE(start.Aceso(x, linha) && start.Aceso(x + 1, linha)) << linha;
    EXPECT_FALSE(start.Aceso(x + 2, linha)) << linha;
    EXPECT_TRUE(end.Aceso(x + 13, linha) && end.Aceso(x + 14, linha)) << linha;  // trunc(0.85 s) = 13
    EXPECT_FALSE(end.Aceso(x + 15, linha)) << linha;
  }
  for (int coluna = x; coluna <= x + 1; ++coluna) EXPECT_FALSE(start.Aceso(coluna, y + 16));
  // The left-pointing tip of "start" at trunc(0.25 s) = 4, the right-pointing
  // tip of "end" at trunc(0.75 s) = 12, both on row y + 7.
  EXPECT_TRUE(start.Aceso(x + 4, y + 7));
  EXPECT_FALSE(start.Aceso(x + 4, y + 6));
  EXPECT_FALSE(start.Aceso(x + 4, y + 8));
  EXPECT_TRUE(end.Aceso(x + 12, y + 7));
  EXPECT_FALSE(end.Aceso(x + 12, y + 6));
  EXPECT_FALSE(end.Aceso(x + 12, y + 8));
}

TEST(Icones, PontasDeZoomAllTemTresPixelsEmQualquerTamanho) {
  const int x = 4, y = 4;
  for (float s : {14.4f, 16.2f, 30.0f, 57.5f}) {
    Quadro todos, lente;
    todos.Icone("zoom_all", x, y, s);
    lente.Icone("zoom_in", x, y, s);  // the same lens and cross, without the heads
    const float cx = float(x) + 0.38f * s, cy = float(y) + 0.38f * s, c = 0.2f * s;
    const struct {
      float px, py;
      int dx, dy;
    } pontas[] = {{cx - c, cy, 1, -1}, {cx - c, cy, 1, 1},  {cx + c, cy, -1, -1}, {cx + c, cy, -1, 1},
                  {cx, cy - c, -1, 1}, {cx, cy - c, 1, 1},  {cx, cy + c, -1, -1}, {cx, cy + c, 1, -1}};
    // Each stroke runs from its tip over three more pixels on the diagonal,
    // every one fully covered; nothing else tells the two icons apart.
    std::vector<bool> naPonta(80 * 80, false);
    for (const auto& p : pontas)
      for (int k = 0; k <= 3; ++k) {
        const int px = int(p.px) + k * p.dx, py = int(p.py) + k * p.dy;
        naPonta[py * 80 + px] = true;
        EXPECT_EQ(PixelAt(todos.bm, px, py), kBranco) << "s = " << s << " at " << px << "," << py;
      }
    for (int py = 0; py < 80; ++py)
      for (int px = 0; px < 80; ++px)
        if (PixelAt(todos.bm, px, py) != PixelAt(lente.bm, px, py)) {
          EXPECT_TRUE(naPonta[py * 80 + px]) << "s = " << s << ": stray head pixel " << px << "," << py;
        }
  }
}

TEST(Icones, OpacidadeAgeSoPeloNumeroSeparado) {
  Quadro q;
  q.Icone("stop", 10, 10, 14.4f, 0.5f);
  // a = 128 on the colour CorComAlfa made (alpha byte 127): the colour bytes
  // come out half-way, not weakened again by that alpha byte.
  EXPECT_EQ(PixelAt(q.bm, 12, 12), 0xBF808080u);
}

struct CasoAlfa {
  LICE_pixel cor;
  float alfa;
  LICE_pixel esperado;
};

TEST(Icones, CorComAlfaTrocaSoOByteAlfa) {
  const CasoAlfa casos[] = {
      {0x12345678, 1.0f, 0xFF345678}, {0x12345678, 0.88f, 0xE0345678},  // trunc(224.4)
      {0xFFFFFFFF, 0.0f, 0x00FFFFFF}, {0x0014141A, 0.5f, 0x7F14141A},
  };
  for (const CasoAlfa& c : casos) EXPECT_EQ(CorComAlfa(c.cor, c.alfa), c.esperado) << c.alfa;
}

}  // namespace
