// One whole main-page pass (clear, rows, status line, copy to the window) on
// the panel opened in the simulated host under Wine, measured against one
// BitBlt of the same back buffer to the same window in the same run.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "hostsim/files.h"
#include "hostsim/hostsim.h"
#include "panel/pagina_principal.h"
#include "pasta_temporaria.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr int kRodadas = 41;
constexpr int kPorRodada = 25;

double Mediana(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Microseconds per call of f, over one round.
template <class F>
double Rodada(F&& f) {
  const auto inicio = Relogio::now();
  for (int i = 0; i < kPorRodada; ++i) f();
  GdiFlush();
  return std::chrono::duration<double, std::micro>(Relogio::now() - inicio).count() / kPorRodada;
}

}  // namespace

int main() {
  hostsim::Host host;
  CarregarApiHost(&hostsim::GetFunc);
  const std::string pasta = PastaTemporaria("lumora-bench-painel");
  host.SetResourcePath(pasta);

  CriarJanelaPainel(nullptr, pasta);
  if (!JanelaPainel || !BufferPainel) {
    std::fprintf(stderr, "bench_painel: the panel did not open\n");
    return 1;
  }
  // Hovering a button: its tooltip goes to the status line.
  SendMessageA(JanelaPainel, WM_MOUSEMOVE, 0, MAKELPARAM(160, 112));
  HDC dc = GetDC(JanelaPainel);

  auto passe = [&] { DesenharPainel(JanelaPainel, dc); };
  auto copia = [&] {
    BitBlt(dc, 0, 0, BufferPainel->getWidth(), BufferPainel->getHeight(), BufferPainel->getDC(),
           0, 0, SRCCOPY);
  };
  for (int i = 0; i < 50; ++i) passe();

  std::vector<double> passes, copias;
  for (int r = 0; r < kRodadas; ++r) {
    passes.push_back(Rodada(passe));
    copias.push_back(Rodada(copia));
    host.ClearCalls();
  }
  const double mPasse = Mediana(passes);
  const double mCopia = Mediana(copias);
  std::printf("main page pass (%dx%d, a button hovered): median %.1f us\n",
              BufferPainel->getWidth(), BufferPainel->getHeight(), mPasse);
  std::printf("BitBlt of the same bitmap:                median %.1f us\n", mCopia);
  std::printf("pass / BitBlt:                            %.1f\n", mPasse / mCopia);

  ReleaseDC(JanelaPainel, dc);
  DestroyWindow(JanelaPainel);
  hostsim::RemoveFolder(pasta);
  return 0;
}
