// The slicer on long speech-like recordings in the simulated host, measured
// side by side with a plain read of the same samples through the accessor in
// blocks of 65536 frames: the analysis should cost little beyond the reading,
// and the slicer's own memory should not grow with the recording's length.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/api_host.h"
#include "fala_sintetica.h"
#include "hostsim/hostsim.h"
#include "meta.h"
#include "slicer/alocacoes.h"
#include "slicer/fatiador.h"
#include "slicer/marcador_host.h"

namespace {

constexpr int kTaxa = 44100;
constexpr int kCanais = 2;
constexpr int kFramesPorBloco = 65536;
constexpr double kMetaRazao = 1.5;

std::vector<float> GerarFala(std::int64_t frames) {
  std::vector<float> amostras(static_cast<std::size_t>(frames) * kCanais);
  FalaSintetica(kTaxa, kCanais).Gerar(amostras.data(), frames);
  return amostras;
}

double Segundos(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// What the slicer must do at the least: every sample through the accessor.
double TempoLeitura(MediaItem* item) {
  const auto inicio = std::chrono::steady_clock::now();
  MediaItem_Take* take = GetActiveTake(item);
  const double comprimento = GetMediaItemInfo_Value(item, "D_LENGTH");
  AudioAccessor* acessor = CreateTakeAudioAccessor(take);
  const double t0 = GetAudioAccessorStartTime(acessor);
  const int total = static_cast<int>(comprimento * kTaxa);
  std::vector<double> buffer(static_cast<std::size_t>(kCanais) * kFramesPorBloco);
  volatile double soma = 0.0;
  for (int b = 0; b < total; b += kFramesPorBloco) {
    const int k = std::min(kFramesPorBloco, total - b);
    GetAudioAccessorSamples(acessor, kTaxa, kCanais, t0 + static_cast<double>(b) / kTaxa, k,
                            buffer.data());
    soma = soma + buffer[0];
  }
  DestroyAudioAccessor(acessor);
  return Segundos(std::chrono::steady_clock::now() - inicio);
}

struct Resultado {
  double leitura = 0.0;
  double fatiador = 0.0;
  double comLacunas = 0.0;  // the same call closing the gaps as well
  std::size_t pedacos = 0;
  alocacoes::Medida memoria;
  std::size_t falhas = 0;
};

Resultado Medir(double minutos, int repeticoes) {
  const auto frames = static_cast<std::int64_t>(minutos * 60.0 * kTaxa);
  hostsim::Host host;
  CarregarApiHost(hostsim::GetFunc);
  marcador_host::Instalar();

  hostsim::TrackRef faixa = host.AddTrack();
  MediaItem* item = faixa.Item(0.0, static_cast<double>(frames) / kTaxa)
                        .Source(host.MakeSource(kTaxa, kCanais, GerarFala(frames)))
                        .Selected()
                        .handle();

  Resultado r;
  TempoLeitura(item);  // the first pass only brings the samples into memory
  r.leitura = r.fatiador = r.comLacunas = 1e300;
  // Runs alternate, and each figure is the best of its runs, so a burst of
  // load on the machine does not land on one side only.
  for (int i = 0; i < repeticoes; ++i) {
    r.leitura = std::min(r.leitura, TempoLeitura(item));
    for (bool fecharLacunas : {false, true}) {
      alocacoes::Iniciar();
      const auto inicio = std::chrono::steady_clock::now();
      Lumora_AutoSplit(fecharLacunas, 55, -37.0);
      const double tempo = Segundos(std::chrono::steady_clock::now() - inicio);
      const alocacoes::Medida m = alocacoes::Parar();
      double& melhor = fecharLacunas ? r.comLacunas : r.fatiador;
      melhor = std::min(melhor, tempo);
      r.memoria.pico = std::max(r.memoria.pico, m.pico);
      r.memoria.chamadas = std::max(r.memoria.chamadas, m.chamadas);
      r.pedacos = host.Items(0).size();

      // Back to the one whole item for the next run.
      Undo_DoUndo2(nullptr);
      item = host.Items(0).at(0).handle;
    }
  }
  r.falhas = host.Faults().size();
  marcador_host::Remover();
  return r;
}

}  // namespace

int main() {
  SaidaPorLinha();
  std::printf("Slicer against a plain accessor read, stereo %d Hz, -37 dB, 55 ms\n", kTaxa);
  std::printf("%8s %10s %8s %9s %6s %10s %7s %14s %7s\n", "audio", "frames", "read s", "slicer s",
              "ratio", "+gaps s", "slices", "slicer peak B", "allocs");
  bool ok = true;
  double razaoHora = 0.0;
  std::size_t picoCurto = 0, picoHora = 0;
  for (double minutos : {6.0, 60.0}) {
    const Resultado r = Medir(minutos, 5);
    const double razao = r.fatiador / r.leitura;
    std::printf("%6.0f m %10" PRId64 " %8.3f %9.3f %6.2f %10.3f %7zu %14zu %7zu\n", minutos,
                static_cast<std::int64_t>(minutos * 60.0 * kTaxa), r.leitura, r.fatiador, razao,
                r.comLacunas, r.pedacos, r.memoria.pico, r.memoria.chamadas);
    if (r.falhas != 0) {
      std::printf("  the simulated host reported %zu faults\n", r.falhas);
      ok = false;
    }
    if (minutos == 60.0) {
      razaoHora = razao;
      picoHora = r.memoria.pico;
    } else {
      picoCurto = r.memoria.pico;
    }
  }
  const std::size_t buffer = sizeof(double) * kCanais * kFramesPorBloco;
  std::printf("one hour: slicer / read = %.2f", razaoHora);
  Meta("slicer-read", razaoHora <= kMetaRazao, "<= %.1f", kMetaRazao);
  std::printf(
      "sample buffer %zu B; peak beyond it: %zu B for 6 min, %zu B for 60 min "
      "(the cut lists, which grow with the number of pauses, not with the samples)\n",
      buffer, picoCurto - std::min(picoCurto, buffer), picoHora - std::min(picoHora, buffer));
  return ok ? 0 : 1;
}
