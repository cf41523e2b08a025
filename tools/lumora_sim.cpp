// lumora-sim: loads the real reaper_lumora.dll into the simulated host, the way
// the host loads it, and drives it as a user or a script would.
//
//   lumora-sim slice --dll PATH [--nome NAME] FILE.wav [--threshold-db X] [--bloco-ms N]
//                    [--fechar-lacunas | --sem-fechar-lacunas]
//
// It prints a table, one line per kept piece: track, position, length,
// fadein, fadeout and offset (where the piece starts in the recording), and
// on standard error a summary that names the file first, as wc does. Every
// other message starts with "lumora:", as the ./lumora command that runs this
// program, and names files as the user typed them (--nome).
//
// The command line is read as UTF-16 and every name is kept as UTF-8 inside,
// opened through UTF-16 and printed as UTF-8, so any file name works.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostsim/files.h"
#include "hostsim/hostsim.h"
#include "hostsim/wav.h"
#include "modulo.h"
#include "opcoes_fatiar.h"
#include "pasta_temporaria.h"
#include "sim_painel.h"

namespace {

// Whether a write of the table went through: a printf's count, or the 0 of a
// flush or a close. The reason of the first that did not is kept in `erro`.
bool Escreveu(int resultado, int& erro) {
  if (resultado >= 0) return true;
  if (erro == 0) erro = errno != 0 ? errno : EIO;
  return false;
}

void Uso() {
  std::fprintf(stderr,
               "usage: lumora-sim slice --dll PATH [--nome NAME] FILE.wav [--threshold-db X]\n"
               "                        [--bloco-ms N] [--fechar-lacunas | --sem-fechar-lacunas]\n");
}

int Fatiar(const std::vector<std::string>& args) {
  OpcoesFatiar o;
  std::string erroOpcoes;
  if (!LerOpcoesFatiar(args, o, erroOpcoes)) {
    std::fprintf(stderr, "lumora: %s\n", erroOpcoes.c_str());
    return kSaidaRecusada;
  }

  // The host reads the file as the slicer asks, as it does with its own media.
  std::string erro;
  std::unique_ptr<hostsim::WavFile> wav = hostsim::WavFile::Open(o.arquivo, erro);
  if (!wav) {
    std::fprintf(stderr, "lumora: %s: %s\n", o.nome.c_str(), erro.c_str());
    return kSaidaRecusada;
  }
  if (wav->Frames() == 0) {
    std::fprintf(stderr, "lumora: %s: holds no audio\n", o.nome.c_str());
    return kSaidaRecusada;
  }
  if (!wav->Warning().empty()) {
    std::fprintf(stderr, "lumora: %s: %s\n", o.nome.c_str(), wav->Warning().c_str());
  }
  // The source keeps the file, and what reading it met.
  const hostsim::WavFile& lido = *wav;

  hostsim::Host host;
  host.KeepCallLog(false);
  host.SetResourcePath(PastaTemporaria("lumora-sim"));
  if (!CarregarModulo(host, o.dll)) return kSaidaSemModulo;

  const double duracao = double(wav->Frames()) / wav->SampleRate();
  host.AddTrack().Item(0.0, duracao).Source(host.MakeSource(std::move(wav))).Selected();

  // Called through the pointer published in the host's registry, as a script would.
  void* api = FuncaoDoModulo(host, "Lumora_AutoSplit");
  if (!api) return kSaidaSemModulo;
  auto autoSplit = reinterpret_cast<bool (*)(bool, int, double)>(api);
  auto inicio = std::chrono::steady_clock::now();
  bool resultado = host.Call("Lumora_AutoSplit",
                             [&] { return autoSplit(o.fecharLacunas, o.blocoMs, o.thresholdDb); });
  auto fim = std::chrono::steady_clock::now();
  // A file that shrank or failed under the slicer left it nothing to cut
  // from: the slicer passes such an item over, so a table would not be the
  // file's result.
  if (lido.ReadFailed()) {
    std::fprintf(stderr, "lumora: %s: could not be read while slicing\n", o.nome.c_str());
    return kSaidaRecusada;
  }

  // The C runtime leaves standard output unbuffered when it is not a console;
  // under Wine every line would then cost system calls and server round trips.
  static char saida[1 << 16];
  std::setvbuf(stdout, saida, _IOFBF, sizeof saida);
  // Whoever cuts the recording by a table cut short cuts the wrong pieces, so
  // every write is checked, the flush and the close too (a full disk shows
  // only when the buffer goes out), and a table not written whole ends the
  // run with status 1 and no summary.
  int erroEscrita = 0;
  bool escrita =
      Escreveu(std::printf("track\tposition\tlength\tfadein\tfadeout\toffset\n"), erroEscrita);
  double mantido = 0;
  int pecas = 0;
  for (const hostsim::ItemInfo& it : host.AllItems()) {
    if (!escrita) break;
    double fadeIn = it.fadeInAuto > 0 ? it.fadeInAuto : it.fadeInLength;
    double fadeOut = it.fadeOutAuto > 0 ? it.fadeOutAuto : it.fadeOutLength;
    // Where the piece starts in the recording: its take's start offset
    // ("D_STARTOFFS", in source seconds), whatever closing the gaps did to
    // its place on the timeline.
    const hostsim::TakeInfo* take = it.Active();
    char offset[32] = "-";
    if (take) std::snprintf(offset, sizeof offset, "%.6f", take->startOffset);
    escrita = Escreveu(std::printf("%d\t%.6f\t%.6f\t%.6f\t%.6f\t%s\n", it.trackIndex + 1,
                                   it.position, it.length, fadeIn, fadeOut, offset),
                       erroEscrita);
    mantido += it.length;
    ++pecas;
  }
  escrita = Escreveu(std::fflush(stdout), erroEscrita) && escrita;
  escrita = Escreveu(std::fclose(stdout), erroEscrita) && escrita;
  if (!escrita) {
    std::fprintf(stderr, "lumora: could not write the table: %s\n", std::strerror(erroEscrita));
    return kSaidaNaoEntregue;
  }
  double ms = std::chrono::duration<double, std::milli>(fim - inicio).count();
  // The slicer reads every sample of the file; a 10 ms window is loud when its
  // peak reaches the floor, so none was when the file's peak stays below it.
  const double pico = lido.Peak();
  char nivel[32];
  if (pico > 0.0) {
    std::snprintf(nivel, sizeof nivel, "%.1f dBFS", 20.0 * std::log10(pico));
  } else {
    std::snprintf(nivel, sizeof nivel, "-inf dBFS");
  }
  std::fprintf(stderr,
               "%s: %d item(s) kept, %.3f s of %.3f s removed, peak %s, analysis %.1f ms%s\n",
               o.nome.c_str(), pecas, duracao - mantido, duracao, nivel, ms,
               resultado ? "" : " (the slicer reported a refusal)");
  if (resultado && pico < std::pow(10.0, o.thresholdDb / 20.0)) {
    std::fprintf(stderr,
                 "lumora: %s: no 10 ms window reached the floor of %g dB; "
                 "the file peaks at %s\n",
                 o.nome.c_str(), o.thresholdDb, nivel);
  }

  if (!host.Faults().empty()) {
    std::fprintf(stderr, "lumora: the module broke %zu host rule(s)\n", host.Faults().size());
    return kSaidaFalta;
  }
  return resultado ? kSaidaFatiado : kSaidaFatiadorRecusou;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The table is for other programs, the messages for a Unix terminal or a
  // script's grep: lines end in LF, whatever the platform.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // On a console, the UTF-8 names below are shown as such.
  SetConsoleOutputCP(CP_UTF8);

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(hostsim::Utf8(argv[i]));
  const std::string comando = args.empty() ? "" : args[0];
  if (!args.empty()) args.erase(args.begin());
  if (comando == "slice") return Fatiar(args);
  if (comando == "panel") return ComandoPainel(args);
  Uso();
  return kSaidaRecusada;
}
