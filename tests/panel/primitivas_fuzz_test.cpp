// The panel's own drawing primitives under random and extreme arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "lice/clip_check.h"
#include "panel/icones.h"
#include "panel/widgets.h"

namespace {

constexpr int kRodadas = 4000;

std::string Chamada(const char* nome, int x, int y, int w, int h, int raio) {
  std::ostringstream os;
  os << nome << "(" << x << "," << y << "," << w << "," << h << "," << raio << ")";
  return os.str();
}

TEST(PrimitivasFuzz, PreenchimentoEBordaArredondadosFicamNaCaixa) {
  FuzzArgs a(11);
  for (int i = 0; i < kRodadas; ++i) {
    const int x = a.Int(), y = a.Int(), w = a.Int(), h = a.Int(), raio = a.Int();
    const AllowedBox caixa{double(x), double(y), double(x) + w - 1, double(y) + h - 1};
    ASSERT_TRUE(ChangesOnlyInside(
        caixa, [&](LICE_IBitmap* bm) { PreencherRetanguloArredondado(bm, x, y, w, h, raio, a.Color(), a.Opacity()); },
        Chamada("PreencherRetanguloArredondado", x, y, w, h, raio)));
    ASSERT_TRUE(ChangesOnlyInside(
        caixa, [&](LICE_IBitmap* bm) { DesenharBordaArredondada(bm, x, y, w, h, raio, a.Color(), a.Opacity()); },
        Chamada("DesenharBordaArredondada", x, y, w, h, raio)));
  }
}

TEST(PrimitivasFuzz, IconesFicamPertoDaSuaCaixa) {
  const char* const nomes[] = {"play", "pause", "stop",     "rec",      "up",       "down",     "left",
                               "right", "start", "end",     "zoom_in",  "zoom_sel", "zoom_all", "zoom_vert"};
  FuzzArgs a(12);
  for (int i = 0; i < kRodadas; ++i) {
    const int x = a.Int(), y = a.Int();
    const float s = a.Float();
    const char* nome = nomes[i % 14];
    // The arrow heads of "zoom_all" are 3 pixels long whatever the size, so
    // they may reach a little beyond a tiny box.
    AllowedBox caixa{std::min(double(x), x + double(s)) - 4, std::min(double(y), y + double(s)) - 4,
                     std::max(double(x), x + double(s)) + 4, std::max(double(y), y + double(s)) + 4};
    if (!std::isfinite(s)) caixa = AllowedBox::Nothing();
    std::ostringstream chamada;
    chamada << "DesenharIcone(" << x << "," << y << "," << s << "," << nome << ")";
    ASSERT_TRUE(ChangesOnlyInside(
        caixa, [&](LICE_IBitmap* bm) { DesenharIcone(bm, x, y, s, nome, a.Color(), a.Opacity()); },
        chamada.str()));
  }
}

}  // namespace
