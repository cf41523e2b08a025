// lumora-sim: loads the real reaper_lumora.dll into the simulated host, the way
// the host loads it, and drives it as a user or a script would.
//
//   lumora-sim slice --dll PATH FILE.wav [--threshold-db X] [--bloco-ms N]
//                    [--fechar-lacunas | --sem-fechar-lacunas]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hostsim/hostsim.h"
#include "hostsim/wav.h"
#include "sim_painel.h"

namespace {

constexpr int kExitRefused = 2;
constexpr int kExitFault = 3;

int Usage() {
  std::fprintf(stderr,
               "usage: lumora-sim slice --dll PATH FILE.wav [--threshold-db X] [--bloco-ms N]\n"
               "                        [--fechar-lacunas | --sem-fechar-lacunas]\n");
  return kExitRefused;
}

struct OpcoesFatiar {
  std::string dll;
  std::string arquivo;
  double thresholdDb = -37.0;
  int blocoMs = 55;
  bool fecharLacunas = true;  // as the panel starts
};

bool LerNumero(const char* texto, double& valor) {
  char* fim = nullptr;
  valor = std::strtod(texto, &fim);
  return fim != texto && *fim == '\0';
}

bool LerOpcoes(int argc, char** argv, OpcoesFatiar& o) {
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    double v = 0;
    if (a == "--dll" && i + 1 < argc) {
      o.dll = argv[++i];
    } else if (a == "--threshold-db" && i + 1 < argc) {
      if (!LerNumero(argv[++i], v)) return false;
      o.thresholdDb = v;
    } else if (a == "--bloco-ms" && i + 1 < argc) {
      if (!LerNumero(argv[++i], v) || v != static_cast<int>(v)) return false;
      o.blocoMs = static_cast<int>(v);
    } else if (a == "--fechar-lacunas") {
      o.fecharLacunas = true;
    } else if (a == "--sem-fechar-lacunas") {
      o.fecharLacunas = false;
    } else if (!a.empty() && a[0] != '-' && o.arquivo.empty()) {
      o.arquivo = a;
    } else {
      return false;
    }
  }
  return !o.dll.empty() && !o.arquivo.empty();
}

std::string PastaRecursos() {
  char temp[MAX_PATH];
  DWORD n = GetTempPathA(sizeof temp, temp);
  std::string pasta = (n > 0 && n < sizeof temp) ? std::string(temp, n) : std::string(".\\");
  pasta += "lumora-sim";
  CreateDirectoryA(pasta.c_str(), nullptr);
  return pasta;
}

// Loads the module as the host does; null when it cannot be loaded or refuses.
HMODULE CarregarModulo(hostsim::Host& host, const std::string& dll) {
  HMODULE modulo = LoadLibraryA(dll.c_str());
  if (!modulo) {
    std::fprintf(stderr, "lumora-sim: %s: cannot be loaded (error %lu)\n", dll.c_str(),
                 GetLastError());
    return nullptr;
  }
  using Entrada = int (*)(HINSTANCE, plugin_info*);
  auto entrada = reinterpret_cast<Entrada>(
      reinterpret_cast<void*>(GetProcAddress(modulo, "ReaperPluginEntry")));
  if (!entrada) {
    std::fprintf(stderr, "lumora-sim: %s: no ReaperPluginEntry export\n", dll.c_str());
    return nullptr;
  }
  int ok = host.Call("ReaperPluginEntry", [&] { return entrada(modulo, host.Record()); });
  if (!ok) {
    std::fprintf(stderr, "lumora-sim: %s: the module refused to load\n", dll.c_str());
    return nullptr;
  }
  return modulo;
}

int Fatiar(int argc, char** argv) {
  OpcoesFatiar o;
  if (!LerOpcoes(argc, argv, o)) return Usage();

  // The host reads the file as the slicer asks, as it does with its own media.
  std::string erro;
  std::unique_ptr<hostsim::WavFile> wav = hostsim::WavFile::Open(o.arquivo, erro);
  if (!wav) {
    std::fprintf(stderr, "lumora-sim: %s: %s\n", o.arquivo.c_str(), erro.c_str());
    return kExitRefused;
  }
  if (wav->Frames() == 0) {
    std::fprintf(stderr, "lumora-sim: %s: holds no audio\n", o.arquivo.c_str());
    return kExitRefused;
  }

  hostsim::Host host;
  host.SetResourcePath(PastaRecursos());
  if (!CarregarModulo(host, o.dll)) return 1;

  const double duracao = double(wav->Frames()) / wav->SampleRate();
  host.AddTrack().Item(0.0, duracao).Source(host.MakeSource(std::move(wav))).Selected();

  // Called through the pointer published in the host's registry, as a script would.
  const hostsim::Registration* api = host.Registered("API_Lumora_AutoSplit");
  if (!api || !api->value) {
    std::fprintf(stderr, "lumora-sim: the module did not register Lumora_AutoSplit\n");
    return 1;
  }
  auto autoSplit = reinterpret_cast<bool (*)(bool, int, double)>(api->value);
  auto inicio = std::chrono::steady_clock::now();
  bool resultado = host.Call("Lumora_AutoSplit",
                             [&] { return autoSplit(o.fecharLacunas, o.blocoMs, o.thresholdDb); });
  auto fim = std::chrono::steady_clock::now();

  std::printf("track\tposition\tlength\tfadein\tfadeout\n");
  double mantido = 0;
  int pecas = 0;
  for (const hostsim::ItemInfo& it : host.AllItems()) {
    double fadeIn = it.fadeInAuto > 0 ? it.fadeInAuto : it.fadeInLength;
    double fadeOut = it.fadeOutAuto > 0 ? it.fadeOutAuto : it.fadeOutLength;
    std::printf("%d\t%.6f\t%.6f\t%.6f\t%.6f\n", it.trackIndex + 1, it.position, it.length, fadeIn,
                fadeOut);
    mantido += it.length;
    ++pecas;
  }
  std::fflush(stdout);
  double ms = std::chrono::duration<double, std::milli>(fim - inicio).count();
  std::fprintf(stderr, "%s: %d item(s) kept, %.3f s of %.3f s removed, analysis %.1f ms%s\n",
               o.arquivo.c_str(), pecas, duracao - mantido, duracao, ms,
               resultado ? "" : " (the slicer reported a refusal)");

  if (!host.Faults().empty()) {
    std::fprintf(stderr, "lumora-sim: the module broke %zu host rule(s)\n", host.Faults().size());
    return kExitFault;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string comando = argv[1];
  if (comando == "slice") return Fatiar(argc - 2, argv + 2);
  if (comando == "panel") return ComandoPainel(argc - 2, argv + 2);
  return Usage();
}
