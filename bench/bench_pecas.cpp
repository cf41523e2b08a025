// The slicer cutting one item into many pieces in the simulated host: a
// recording at 100 Hz where one frame in seven is loud, so every 70 ms of
// audio becomes a piece. The work per piece is the same however many pieces
// were cut before it, so the rate at 40,000 pieces must stay close to the rate
// at 2,000, measured side by side in one run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/api_host.h"
#include "hostsim/hostsim.h"
#include "slicer/fatiador.h"

namespace {

constexpr int kTaxa = 100;
constexpr int kPeriodo = 7;  // frames: one loud, six quiet
constexpr double kMetaRazao = 2.0;
constexpr double kMetaSegundos = 10.0;

struct Resultado {
  std::size_t pecas = 0;
  double segundos = 0.0;
  std::size_t falhas = 0;
  double PorSegundo() const { return static_cast<double>(pecas) / segundos; }
};

// As `./lumora slice` runs it: closing the gaps too, which walks the whole
// selection and pulls every piece back onto its predecessor.
Resultado Medir(int pecas, int repeticoes) {
  const int frames = pecas * kPeriodo;
  std::vector<float> amostras(static_cast<std::size_t>(frames), 0.0f);
  for (int f = 0; f < frames; f += kPeriodo) amostras[static_cast<std::size_t>(f)] = 0.5f;

  hostsim::Host host;
  CarregarApiHost(hostsim::GetFunc);
  host.AddTrack()
      .Item(0.0, static_cast<double>(frames) / kTaxa)
      .Source(host.MakeSource(kTaxa, 1, std::move(amostras)))
      .Selected();

  Resultado r;
  r.segundos = 1e300;
  for (int i = 0; i < repeticoes; ++i) {
    host.ClearCalls();
    const auto inicio = std::chrono::steady_clock::now();
    host.Call("Lumora_AutoSplit", [] { return Lumora_AutoSplit(true, 55, -37.0); });
    const double tempo =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    r.segundos = std::min(r.segundos, tempo);
    r.pecas = host.Items(0).size();
    // Back to the one whole item for the next run.
    Undo_DoUndo2(nullptr);
  }
  r.falhas = host.Faults().size();
  return r;
}

}  // namespace

int main() {
  std::printf("Slicer cutting one item into many pieces, %d Hz, one loud frame in %d, closing gaps\n",
              kTaxa, kPeriodo);
  std::printf("%8s %10s %14s\n", "pieces", "slicer s", "pieces / s");
  bool ok = true;
  std::vector<Resultado> linhas;
  for (int pecas : {2000, 40000}) {
    const Resultado r = Medir(pecas, pecas <= 2000 ? 5 : 2);
    std::printf("%8zu %10.3f %14.0f\n", r.pecas, r.segundos, r.PorSegundo());
    if (r.falhas != 0) {
      std::printf("  the simulated host reported %zu faults\n", r.falhas);
      ok = false;
    }
    linhas.push_back(r);
  }
  const double razao = linhas[0].PorSegundo() / linhas[1].PorSegundo();
  const bool rapido = linhas[1].segundos < kMetaSegundos;
  std::printf("rate at 2000 / rate at 40000 = %.2f (goal <= %.1f, linear growth): %s\n", razao,
              kMetaRazao, razao <= kMetaRazao ? "ok" : "MISSED");
  std::printf("40000 pieces in %.2f s (goal < %.0f s): %s\n", linhas[1].segundos, kMetaSegundos,
              rapido ? "ok" : "MISSED");
  return ok ? 0 : 1;
}
