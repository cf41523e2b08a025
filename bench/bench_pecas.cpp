// The slicer cutting one item into many pieces in the simulated host: a
// recording at 100 Hz where one frame in seven is loud, so every 70 ms of
// audio becomes a piece. The work per piece is the same however many pieces
// were cut before it, so the rate at 40,000 pieces must stay close to the rate
// at 2,000, measured side by side in one run.
//
// A busy machine slows one timing and not the next, so the two sizes take
// turns, each turn cutting as many pieces at either size (twenty items of
// 2,000 against one of 40,000), and the figure is the median of the turns'
// ratios: one slow turn moves it no more than one fast one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/api_host.h"
#include "hostsim/hostsim.h"
#include "meta.h"
#include "slicer/fatiador.h"

namespace {

constexpr int kTaxa = 100;
constexpr int kPeriodo = 7;  // frames: one loud, six quiet
constexpr int kPecasPoucas = 2000;
constexpr int kPecasMuitas = 40000;
constexpr int kVoltas = 9;  // odd, so the median is one turn's figure
constexpr double kMetaRazao = 2.0;
constexpr double kMetaSegundos = 10.0;
// The memory per kept piece is read between these two counts.
constexpr int kPecasMemoria[] = {40000, 100000};

struct Resultado {
  std::size_t pecas = 0;  // per cut
  double segundos = 0.0;  // all cuts together
  std::size_t falhas = 0;
  long long bytesRetidos = 0;  // heap held by the last cut's pieces
};

long long HeapEmUso() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);
}

// As `./lumora slice` runs it: closing the gaps too, which walks the whole
// selection and pulls every piece back onto its predecessor, and with no
// record of every call. Each cut is undone, back to the one whole item, out
// of the timing.
Resultado Cortar(int pecas, int vezes) {
  const int frames = pecas * kPeriodo;
  std::vector<float> amostras(static_cast<std::size_t>(frames), 0.0f);
  for (int f = 0; f < frames; f += kPeriodo) amostras[static_cast<std::size_t>(f)] = 0.5f;

  hostsim::Host host;
  host.KeepCallLog(false);
  CarregarApiHost(hostsim::GetFunc);
  host.AddTrack()
      .Item(0.0, static_cast<double>(frames) / kTaxa)
      .Source(host.MakeSource(kTaxa, 1, std::move(amostras)))
      .Selected();

  Resultado r;
  for (int i = 0; i < vezes; ++i) {
    const long long antes = HeapEmUso();
    const auto inicio = std::chrono::steady_clock::now();
    host.Call("Lumora_AutoSplit", [] { return Lumora_AutoSplit(true, 55, -37.0); });
    r.segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    r.bytesRetidos = HeapEmUso() - antes;
    r.pecas = host.Items(0).size();
    Undo_DoUndo2(nullptr);
  }
  r.falhas = host.Faults().size();
  return r;
}

struct Memoria {
  long long pecas = 0;
  long long heap = 0;  // held by the pieces once cut
  long long pico = 0;  // the process's peak resident size
};

// One cut in a process of its own, forked before anything else ran, so that
// the peak is this cut's alone and no memory freed earlier is reused.
Memoria MedirMemoria(int pecas) {
  Memoria m;
  int canal[2];
  if (pipe(canal) != 0) return m;
  const pid_t filho = fork();
  if (filho == 0) {
    close(canal[0]);
    const Resultado r = Cortar(pecas, 1);
    const long long valores[2] = {static_cast<long long>(r.pecas), r.bytesRetidos};
    const bool escrito = write(canal[1], valores, sizeof valores) == sizeof valores;
    _exit(escrito && r.falhas == 0 ? 0 : 1);
  }
  close(canal[1]);
  long long valores[2] = {};
  const bool lido = filho > 0 && read(canal[0], valores, sizeof valores) == sizeof valores;
  close(canal[0]);
  int status = 0;
  struct rusage uso {};
  if (filho > 0 && wait4(filho, &status, 0, &uso) == filho && lido && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0) {
    m = {valores[0], valores[1], static_cast<long long>(uso.ru_maxrss) * 1024};  // KiB on Linux
  }
  return m;
}

double Mediana(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  SaidaPorLinha();
  std::printf("Slicer cutting one item into many pieces, %d Hz, one loud frame in %d, closing gaps\n",
              kTaxa, kPeriodo);
  std::printf("%d turns, each %d items of %d pieces and one of %d\n", kVoltas,
              kPecasMuitas / kPecasPoucas, kPecasPoucas, kPecasMuitas);
  std::printf("%5s %14s %14s %7s\n", "turn", "2000: pieces/s", "40000: pieces/s", "ratio");
  bool ok = true;
  // Measured first, while this process holds nothing the children could reuse.
  std::vector<Memoria> memoria;
  for (int pecas : kPecasMemoria) memoria.push_back(MedirMemoria(pecas));

  std::vector<double> razoes, taxasPoucas, taxasMuitas, segundosMuitas;
  for (int volta = 1; volta <= kVoltas; ++volta) {
    const Resultado poucas = Cortar(kPecasPoucas, kPecasMuitas / kPecasPoucas);
    const Resultado muitas = Cortar(kPecasMuitas, 1);
    for (const Resultado* r : {&poucas, &muitas}) {
      if (r->falhas != 0) {
        std::printf("  the simulated host reported %zu faults\n", r->falhas);
        ok = false;
      }
    }
    if (poucas.pecas != kPecasPoucas || muitas.pecas != kPecasMuitas) {
      std::printf("  cut into %zu and %zu pieces, not %d and %d\n", poucas.pecas, muitas.pecas,
                  kPecasPoucas, kPecasMuitas);
      ok = false;
    }
    const double taxaPoucas = kPecasMuitas / poucas.segundos;
    const double taxaMuitas = kPecasMuitas / muitas.segundos;
    std::printf("%5d %14.0f %14.0f %7.2f\n", volta, taxaPoucas, taxaMuitas,
                taxaPoucas / taxaMuitas);
    razoes.push_back(taxaPoucas / taxaMuitas);
    taxasPoucas.push_back(taxaPoucas);
    taxasMuitas.push_back(taxaMuitas);
    segundosMuitas.push_back(muitas.segundos);
  }
  const double razao = Mediana(razoes);
  const double segundos = Mediana(segundosMuitas);
  std::printf("median rate: %.0f pieces/s at 2000, %.0f at 40000; ratios %.2f to %.2f\n",
              Mediana(taxasPoucas), Mediana(taxasMuitas),
              *std::min_element(razoes.begin(), razoes.end()),
              *std::max_element(razoes.begin(), razoes.end()));
  std::printf("rate at 2000 / rate at 40000 = %.2f, median of %d turns", razao, kVoltas);
  Meta("pieces-linear", razao <= kMetaRazao, "<= %.1f, linear growth", kMetaRazao);
  std::printf("40000 pieces in %.2f s, median", segundos);
  Meta("pieces-time", segundos < kMetaSegundos, "< %.0f s", kMetaSegundos);

  // What each kept piece costs the simulated host and the slicer together,
  // in this native build.
  for (const Memoria& m : memoria) {
    if (m.pecas == 0) {
      std::printf("memory: the measuring process failed\n");
      return 1;
    }
    std::printf("%lld pieces: peak resident %.1f MiB, heap held once cut %.2f KiB per piece\n",
                m.pecas, static_cast<double>(m.pico) / 1048576.0,
                static_cast<double>(m.heap) / 1024.0 / static_cast<double>(m.pecas));
  }
  std::printf("memory per kept piece from %lld to %lld pieces: %.2f KiB at the peak\n",
              memoria[0].pecas, memoria[1].pecas,
              static_cast<double>(memoria[1].pico - memoria[0].pico) / 1024.0 /
                  static_cast<double>(memoria[1].pecas - memoria[0].pecas));
  return ok ? 0 : 1;
}
