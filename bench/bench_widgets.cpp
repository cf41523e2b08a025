// The widget kit's share of a paint pass: the 62 buttons of the main page
// (labels, icons, swatches) and the status line drawn into a 320 x 659
// bitmap, against clearing that bitmap 62 times in the same run. A pass runs
// four times a second and on every mouse move; the goal is under 1 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "lice/lice_win32.h"
#include "meta.h"
#include "panel/widgets.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr int kRodadas = 31;
constexpr int kPorRodada = 20;

struct BotaoBench {
  int x, y, w, h;
  const char* rotulo;
  const char* icone;
  int r, g, b;
  bool ativo;
};

// The main page's grid: columns of 35 pixels, 4 apart, from x = 8.
constexpr int Col(int c) { return 8 + 39 * (c - 1); }
constexpr int Larg(int span) { return 35 * span + 4 * (span - 1); }

std::vector<BotaoBench> BotoesDaPagina() {
  std::vector<BotaoBench> v = {
      {Col(1), 26, Larg(8), 32, "GRAVAR", "rec", 95, 38, 38, false},
      {Col(1), 62, Larg(8), 32, "PLAY / PAUSE", "play", 50, 90, 130, false},
      {Col(1), 98, Larg(8), 32, "PARAR", "stop", 85, 35, 45, false},
      {Col(1), 134, Larg(2), 36, nullptr, "start", 36, 44, 54, false},
      {Col(3), 134, Larg(2), 36, nullptr, "left", 36, 44, 54, false},
      {Col(5), 134, Larg(2), 36, nullptr, "right", 36, 44, 54, false},
      {Col(7), 134, Larg(2), 36, nullptr, "end", 36, 44, 54, false},
  };
  const char* const regioes[] = {"1", "2", "3", "4", "5", "6", "7", "+", "-"};
  for (int k = 0; k < 9; ++k) v.push_back({8 + 34 * k, 179, 30, 36, regioes[k], nullptr, 45, 100, 65, false});
  const BotaoBench demais[] = {
      {Col(1), 224, Larg(2), 36, "[< TRIM", nullptr, 80, 45, 95, false},
      {Col(3), 224, Larg(2), 36, "PARTIR", nullptr, 110, 60, 135, false},
      {Col(5), 224, Larg(2), 36, "TRIM >]", nullptr, 80, 45, 95, false},
      {Col(7), 224, Larg(1), 36, "DEL", nullptr, 105, 35, 40, false},
      {Col(8), 224, Larg(1), 36, "[R]", nullptr, 45, 140, 95, false},
      {Col(1), 269, Larg(4), 36, "AUTO FATIADOR", nullptr, 190, 95, 40, false},
      {Col(5), 269, Larg(4), 36, "FECHAR LACUNAS", nullptr, 42, 50, 58, false},
      {Col(1), 314, Larg(3), 36, "SELECIONAR", nullptr, 45, 80, 115, false},
      {Col(4), 314, Larg(3), 36, "S. FLOW", nullptr, 45, 80, 115, false},
      {Col(7), 314, Larg(2), 36, "S. TIME", nullptr, 45, 80, 115, false},
      {Col(1), 359, Larg(2), 36, "DUP", nullptr, 42, 50, 58, false},
      {Col(3), 359, Larg(2), 36, "VOL", nullptr, 42, 50, 58, false},
      {Col(5), 359, Larg(2), 36, nullptr, "up", 42, 50, 58, false},
      {Col(7), 359, Larg(2), 36, "MUTE", nullptr, 42, 50, 58, true},
      {Col(1), 399, Larg(2), 36, "MEDIA", nullptr, 42, 50, 58, false},
      {Col(3), 399, Larg(2), 36, nullptr, "left", 40, 58, 48, false},
      {Col(5), 399, Larg(2), 36, nullptr, "down", 42, 50, 58, false},
      {Col(7), 399, Larg(2), 36, nullptr, "right", 40, 58, 48, false},
      {Col(1), 444, Larg(2), 36, nullptr, "zoom_in", 42, 50, 58, false},
      {Col(3), 444, Larg(2), 36, nullptr, "zoom_vert", 42, 50, 58, false},
      {Col(5), 444, Larg(2), 36, nullptr, "zoom_sel", 45, 80, 115, false},
      {Col(7), 444, Larg(2), 36, nullptr, "zoom_all", 42, 50, 58, false},
      {Col(1), 489, Larg(2), 36, "BOUNCE", nullptr, 40, 62, 75, false},
      {Col(3), 489, Larg(2), 36, "STEM", nullptr, 40, 62, 75, false},
      {Col(5), 489, Larg(2), 36, "STEREO", nullptr, 40, 62, 75, false},
      {Col(7), 489, Larg(2), 36, "MONO", nullptr, 40, 62, 75, false},
      {Col(1), 530, Larg(2), 36, "RENDER", nullptr, 82, 50, 25, false},
      {Col(3), 530, Larg(2), 36, "DESKTOP", nullptr, 35, 70, 42, false},
      {Col(5), 530, Larg(2), 36, "FOLDER", nullptr, 40, 52, 70, false},
      {Col(7), 530, Larg(2), 36, "CONFIG", nullptr, 55, 55, 55, false},
  };
  v.insert(v.end(), std::begin(demais), std::end(demais));
  const int paleta[15][3] = {{250, 206, 205}, {250, 223, 196}, {255, 251, 171}, {135, 254, 185},
                             {187, 227, 250}, {220, 196, 222}, {196, 189, 217}, {244, 169, 200},
                             {252, 205, 224}, {150, 150, 150}, {119, 146, 165}, {39, 190, 171},
                             {240, 75, 75},   {255, 130, 45},  {60, 220, 110}};
  for (int c = 1; c <= 8; ++c)
    v.push_back({Col(c), 575, 35, 36, nullptr, nullptr, paleta[c - 1][0], paleta[c - 1][1], paleta[c - 1][2], false});
  v.push_back({Col(1), 615, 35, 36, nullptr, "clear", 25, 25, 28, false});
  for (int c = 2; c <= 8; ++c)
    v.push_back({Col(c), 615, 35, 36, nullptr, nullptr, paleta[c + 6][0], paleta[c + 6][1], paleta[c + 6][2], false});
  return v;
}

double Mediana(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

template <class F>
double MicrossegundosPorChamada(F&& f) {
  const auto inicio = Relogio::now();
  for (int i = 0; i < kPorRodada; ++i) f();
  return std::chrono::duration<double, std::micro>(Relogio::now() - inicio).count() / kPorRodada;
}

}  // namespace

int main() {
  const std::vector<BotaoBench> botoes = BotoesDaPagina();
  if (botoes.size() != 62) {
    std::fprintf(stderr, "bench_widgets: %zu buttons, expected 62\n", botoes.size());
    return 1;
  }
  LICE_SysBitmap bm(320, 659);
  EstadoMouse mouse;  // over "AUTO FATIADOR"
  mouse.x = 60;
  mouse.y = 280;

  auto passe = [&] {
    LICE_Clear(&bm, 0xFF0D0D0F);
    const char* dica = nullptr;
    for (const BotaoBench& b : botoes) {
      const ResultadoBotao r = Botao(&bm, &mouse, b.x, b.y, b.w, b.h, b.rotulo, b.r, b.g, b.b, b.icone,
                                     b.ativo, false, "DICA DO BOTAO");
      if (r.dica) dica = r.dica;
    }
    DesenharBarraStatus(&bm, 8, 3, 304, dica);
  };
  auto limpezas = [&] {
    for (int i = 0; i < 62; ++i) LICE_Clear(&bm, LICE_pixel(0xFF0D0D0F + i));
  };

  passe();  // the fonts are made on first use and kept
  std::vector<double> tempoPasse, tempoLimpezas;
  for (int r = 0; r < kRodadas; ++r) {
    tempoPasse.push_back(MicrossegundosPorChamada(passe));
    tempoLimpezas.push_back(MicrossegundosPorChamada(limpezas));
  }
  const double p = Mediana(tempoPasse), l = Mediana(tempoLimpezas);
  std::printf("widgets: 62 buttons + status line on 320 x 659: median %.1f us per pass", p);
  Meta("widgets-pass", p < 1000.0, "< 1000 us");
  std::printf("widgets: 62 clears of the same bitmap: median %.1f us\n", l);
  std::printf("widgets: ratio pass / 62 clears = %.2f\n", p / l);
  return 0;
}
