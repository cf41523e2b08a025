// The slicing program end to end, as `./lumora slice` runs it: lumora-sim
// under Wine loads the real DLL and slices a 16-bit stereo 44.1 kHz WAV file
// of speech-like audio. Side by side in one run:
// - wall time of the whole program, from start to exit;
// - the DLL's own Lumora_AutoSplit call, as the program reports it;
// - one plain read of the file's bytes;
// - the peak resident memory of the program's process, taken from outside
//   (the kernel's maximum resident set of the waited-for process, wait4),
//   for one minute and for one hour, to show it does not grow with the file.
//
// Run by `./lumora bench`, which names the program, the DLL and a work folder
// in LUMORA_BENCH_SIM, LUMORA_BENCH_DLL and LUMORA_BENCH_PASTA.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fala_sintetica.h"

namespace {

constexpr int kTaxa = 44100;
constexpr int kCanais = 2;
constexpr double kMetaRazao = 1.5;
constexpr double kMetaMemoriaMB = 100.0;
// The slicer's own sample buffer: 65536 frames of doubles per channel.
constexpr double kBufferFatiadorMB = 65536.0 * kCanais * sizeof(double) / (1024.0 * 1024.0);

double Agora() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Le16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
void Le32(std::string& s, std::uint32_t v) {
  Le16(s, v & 0xFFFF);
  Le16(s, v >> 16);
}

// Written once per size and kept in the build folder between runs.
bool GerarWav(const std::string& caminho, std::int64_t frames) {
  const std::uint64_t dados = static_cast<std::uint64_t>(frames) * kCanais * 2;
  struct stat info {};
  if (stat(caminho.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) == 44 + dados)
    return true;
  std::string cabecalho = "RIFF";
  Le32(cabecalho, static_cast<std::uint32_t>(36 + dados));
  cabecalho += "WAVEfmt ";
  Le32(cabecalho, 16);
  Le16(cabecalho, 1);
  Le16(cabecalho, kCanais);
  Le32(cabecalho, kTaxa);
  Le32(cabecalho, kTaxa * kCanais * 2);
  Le16(cabecalho, kCanais * 2);
  Le16(cabecalho, 16);
  cabecalho += "data";
  Le32(cabecalho, static_cast<std::uint32_t>(dados));
  const std::string temporario = caminho + ".part";
  std::ofstream saida(temporario, std::ios::binary);
  saida << cabecalho;
  FalaSintetica fala(kTaxa, kCanais);
  constexpr std::int64_t kBloco = 65536;
  std::vector<float> amostras(kBloco * kCanais);
  std::string bytes;
  for (std::int64_t f = 0; f < frames; f += kBloco) {
    const std::int64_t n = std::min(kBloco, frames - f);
    fala.Gerar(amostras.data(), n);
    bytes.clear();
    for (std::int64_t i = 0; i < n * kCanais; ++i) {
      const double v = std::clamp(static_cast<double>(amostras[i]) * 32768.0, -32768.0, 32767.0);
      Le16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  saida.close();
  return saida && std::rename(temporario.c_str(), caminho.c_str()) == 0;
}

double LeituraSimples(const std::string& caminho) {
  const double inicio = Agora();
  const int fd = open(caminho.c_str(), O_RDONLY);
  if (fd < 0) return -1.0;
  std::vector<char> bloco(1 << 20);
  while (read(fd, bloco.data(), bloco.size()) > 0) {
  }
  close(fd);
  return Agora() - inicio;
}

std::string Windows(const std::string& caminho) {
  std::string w = "Z:" + caminho;
  std::replace(w.begin(), w.end(), '/', '\\');
  return w;
}

struct Execucao {
  bool ok = false;
  double parede = 0.0;   // s
  double chamada = 0.0;  // s, the DLL's call
  double picoMB = 0.0;
  int pedacos = 0;
  std::string erro;
};

Execucao Fatiar(const std::string& sim, const std::string& dll, const std::string& wav,
                const std::string& pasta) {
  Execucao e;
  const std::string saida = pasta + "/saida.tsv";
  const std::string erros = pasta + "/erros.txt";
  const std::string simW = Windows(sim), dllW = Windows(dll), wavW = Windows(wav);
  const double inicio = Agora();
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int r = open(erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(r, 2);
    execlp("wine", "wine", simW.c_str(), "slice", "--dll", dllW.c_str(), wavW.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage uso {};
  if (pid < 0 || wait4(pid, &status, 0, &uso) != pid) {
    e.erro = "cannot start wine";
    return e;
  }
  e.parede = Agora() - inicio;
  e.picoMB = static_cast<double>(uso.ru_maxrss) / 1024.0;  // KiB on Linux
  std::ifstream r(erros);
  std::stringstream texto;
  texto << r.rdbuf();
  const std::string t = texto.str();
  const std::size_t analise = t.find("analysis ");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || analise == std::string::npos) {
    e.erro = "lumora-sim failed (status " + std::to_string(WEXITSTATUS(status)) + "): " + t;
    return e;
  }
  e.chamada = std::atof(t.c_str() + analise + 9) / 1000.0;
  e.pedacos = std::atoi(t.c_str() + t.rfind(": ", t.find(" item(s) kept")) + 2);
  e.ok = true;
  return e;
}

}  // namespace

int main() {
  const char* sim = std::getenv("LUMORA_BENCH_SIM");
  const char* dll = std::getenv("LUMORA_BENCH_DLL");
  const char* pasta = std::getenv("LUMORA_BENCH_PASTA");
  if (!sim || !dll || !pasta) {
    std::printf("end to end: skipped (run through ./lumora bench)\n");
    return 0;
  }
  mkdir(pasta, 0755);
  std::printf("lumora-sim slice end to end under Wine, 16-bit stereo %d Hz speech, best of 3\n",
              kTaxa);
  std::printf("%8s %10s %7s %7s %7s %8s %7s %9s\n", "audio", "MB", "wall s", "call s", "read s",
              "ratio", "pieces", "peak MB");
  double razaoHora = 0.0, picoCurto = 0.0, picoHora = 0.0;
  for (double minutos : {1.0, 60.0}) {
    const auto frames = static_cast<std::int64_t>(minutos * 60.0 * kTaxa);
    const std::string wav =
        std::string(pasta) + "/fala_" + std::to_string(static_cast<int>(minutos)) + "min.wav";
    if (!GerarWav(wav, frames)) {
      std::printf("cannot write %s\n", wav.c_str());
      return 1;
    }
    Execucao melhor;
    double leitura = 1e300, pico = 0.0;
    for (int i = 0; i < 3; ++i) {
      leitura = std::min(leitura, LeituraSimples(wav));
      const Execucao e = Fatiar(sim, dll, wav, pasta);
      if (!e.ok) {
        std::printf("%s\n", e.erro.c_str());
        return 1;
      }
      pico = std::max(pico, e.picoMB);
      if (!melhor.ok || e.parede < melhor.parede) melhor = e;
    }
    const double razao = melhor.parede / (melhor.chamada + leitura);
    std::printf("%6.0f m %10.1f %7.2f %7.2f %7.2f %8.2f %7d %9.1f\n", minutos,
                static_cast<double>(frames) * kCanais * 2 / 1e6, melhor.parede, melhor.chamada,
                leitura, razao, melhor.pedacos, pico);
    if (minutos == 60.0) {
      razaoHora = razao;
      picoHora = pico;
    } else {
      picoCurto = pico;
    }
  }
  const double tetoMB = kMetaMemoriaMB + kBufferFatiadorMB;
  const bool tempoOk = razaoHora <= kMetaRazao;
  const bool memoriaOk = picoHora < tetoMB;
  std::printf("one hour: wall / (call + read) = %.2f (goal <= %.1f): %s\n", razaoHora, kMetaRazao,
              tempoOk ? "ok" : "MISSED");
  std::printf("one hour: peak %.1f MB against %.1f MB for one minute (goal < %.0f MB + %.0f MB "
              "sample buffer): %s\n",
              picoHora, picoCurto, kMetaMemoriaMB, kBufferFatiadorMB, memoriaOk ? "ok" : "MISSED");
  return 0;
}
