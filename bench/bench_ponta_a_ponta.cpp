// The slicing program end to end, as `./lumora slice` runs it: lumora-sim
// under Wine loads the real DLL and slices a 16-bit stereo 44.1 kHz WAV file
// of speech-like audio. Side by side in one run:
// - wall time of the whole program, from start to exit;
// - the DLL's own Lumora_AutoSplit call, as the program reports it;
// - one plain read of the file's bytes;
// - the peak resident memory of the program's process, taken from outside
//   (the kernel's maximum resident set of the waited-for process, wait4),
//   for one minute of speech, one hour that holds the same minute and then
//   silence, and one hour of speech: the first two differ only in length, the
//   last two only in the pieces kept;
// - the DLL's call on four hours and on eight hours that hold the same minute
//   of speech and then silence, in turn: a steady pace takes twice the time
//   (the silence is a hole in the file, so both take little disk);
// - the whole `./lumora slice` command on the hour of speech against
//   `ffmpeg -af silencedetect` on the same file, in turn.
// Paired figures are the median of the ratios of their pairs, so a burst of
// load from other programs on the machine moves one pair, not the result.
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
#include "meta.h"

namespace {

constexpr int kTaxa = 44100;
constexpr int kCanais = 2;
constexpr double kMetaRazao = 1.5;
constexpr double kMetaFfmpeg = 0.4;
constexpr double kMetaOitoQuatro = 2.5;
constexpr int kPares = 5;
constexpr double kMetaMemoriaMB = 100.0;
// The host's item model holds each kept piece; the rest must not grow.
constexpr double kMetaKBPorPeca = 2.0;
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

void Le64(std::string& s, std::uint64_t v) {
  Le32(s, static_cast<std::uint32_t>(v));
  Le32(s, static_cast<std::uint32_t>(v >> 32));
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The machine's load over the last minute, as the kernel counts it.
double Carga() {
  double carga = -1.0;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &carga) != 1) carga = -1.0;
    std::fclose(f);
  }
  return carga;
}

constexpr std::int64_t kBlocoFala = 65536;  // frames made and written at a time

// Speech for `framesFala` frames, then digital silence up to `frames`. Past
// 4 GB the file is RF64, as the host writes it. The silence is a hole: the
// file's length is set past the speech, and it reads back as the same zeros a
// written silence would hold, so the four and eight hours (7.6 GB long) take
// about 20 MB of disk. Made once per size and kept in the build folder
// between runs; one an older run wrote out in full is made again.
bool GerarWav(const std::string& caminho, std::int64_t frames, std::int64_t framesFala) {
  const std::uint64_t dados = static_cast<std::uint64_t>(frames) * kCanais * 2;
  const bool grande = dados > 0xFFFFFFFFull - 36;
  std::string cabecalho = grande ? "RF64" : "RIFF";
  Le32(cabecalho, grande ? 0xFFFFFFFFu : static_cast<std::uint32_t>(36 + dados));
  cabecalho += "WAVE";
  if (grande) {
    // ds64: the RIFF size, the data size, the sample count, no table.
    cabecalho += "ds64";
    Le32(cabecalho, 28);
    Le64(cabecalho, 36 + 36 + dados);
    Le64(cabecalho, dados);
    Le64(cabecalho, static_cast<std::uint64_t>(frames));
    Le32(cabecalho, 0);
  }
  cabecalho += "fmt ";
  Le32(cabecalho, 16);
  Le16(cabecalho, 1);
  Le16(cabecalho, kCanais);
  Le32(cabecalho, kTaxa);
  Le32(cabecalho, kTaxa * kCanais * 2);
  Le16(cabecalho, kCanais * 2);
  Le16(cabecalho, 16);
  cabecalho += "data";
  Le32(cabecalho, grande ? 0xFFFFFFFFu : static_cast<std::uint32_t>(dados));
  const std::uint64_t tamanho = cabecalho.size() + dados;
  // The speech goes out in whole blocks; the last one ends in silence.
  const std::int64_t framesEscritos =
      std::min(frames, (framesFala + kBlocoFala - 1) / kBlocoFala * kBlocoFala);
  const std::uint64_t escritos =
      cabecalho.size() + static_cast<std::uint64_t>(framesEscritos) * kCanais * 2;
  struct stat info {};
  if (stat(caminho.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) == tamanho &&
      static_cast<std::uint64_t>(info.st_blocks) * 512 <= escritos + (1 << 20))
    return true;
  const std::string temporario = caminho + ".part";
  std::ofstream saida(temporario, std::ios::binary);
  saida << cabecalho;
  FalaSintetica fala(kTaxa, kCanais);
  std::vector<float> amostras(kBlocoFala * kCanais);
  std::string bytes;
  for (std::int64_t f = 0; f < framesEscritos; f += kBlocoFala) {
    const std::int64_t n = std::min(kBlocoFala, frames - f);
    const std::int64_t falados = std::clamp<std::int64_t>(framesFala - f, 0, n);
    fala.Gerar(amostras.data(), falados);
    std::fill(amostras.begin() + falados * kCanais, amostras.end(), 0.0f);
    bytes.clear();
    for (std::int64_t i = 0; i < n * kCanais; ++i) {
      const double v = std::clamp(static_cast<double>(amostras[i]) * 32768.0, -32768.0, 32767.0);
      Le16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  saida.close();
  return saida && truncate(temporario.c_str(), static_cast<off_t>(tamanho)) == 0 &&
         std::rename(temporario.c_str(), caminho.c_str()) == 0;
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

struct Processo {
  bool ok = false;
  double parede = 0.0;  // s
  double picoMB = 0.0;
  std::string erros;   // its standard error
};

// Runs `argv` with its output in `pasta`, timing it from fork to exit.
Processo Rodar(const std::vector<std::string>& argv, const std::string& pasta) {
  Processo p;
  const std::string saida = pasta + "/saida.tsv";
  const std::string erros = pasta + "/erros.txt";
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const double inicio = Agora();
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int r = open(erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nada = open("/dev/null", O_RDONLY);
    dup2(o, 1);
    dup2(r, 2);
    dup2(nada, 0);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage uso {};
  if (pid < 0 || wait4(pid, &status, 0, &uso) != pid) {
    p.erros = "cannot start " + argv[0];
    return p;
  }
  p.parede = Agora() - inicio;
  p.picoMB = static_cast<double>(uso.ru_maxrss) / 1024.0;  // KiB on Linux
  {
    std::ifstream r(erros);
    std::stringstream texto;
    texto << r.rdbuf();
    p.erros = texto.str();
  }
  // Only its messages are read back; neither file is kept for the next run.
  std::remove(saida.c_str());
  std::remove(erros.c_str());
  p.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!p.ok) {
    p.erros = argv[0] + " failed (status " + std::to_string(WEXITSTATUS(status)) + "): " + p.erros;
  }
  return p;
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
  // With the fixed address layout ./lumora starts every Windows program with.
  const Processo p = Rodar(
      {"setarch", "-R", "wine", Windows(sim), "slice", "--dll", Windows(dll), Windows(wav)}, pasta);
  const std::string& t = p.erros;
  const std::size_t analise = t.find("analysis ");
  if (!p.ok || analise == std::string::npos) {
    e.erro = p.ok ? "lumora-sim gave no summary: " + t : t;
    return e;
  }
  e.parede = p.parede;
  e.picoMB = p.picoMB;
  e.chamada = std::atof(t.c_str() + analise + 9) / 1000.0;
  e.pedacos = std::atoi(t.c_str() + t.rfind(": ", t.find(" item(s) kept")) + 2);
  e.ok = true;
  return e;
}

}  // namespace

int main() {
  SaidaPorLinha();
  const char* sim = std::getenv("LUMORA_BENCH_SIM");
  const char* dll = std::getenv("LUMORA_BENCH_DLL");
  const char* pasta = std::getenv("LUMORA_BENCH_PASTA");
  if (!sim || !dll || !pasta) {
    std::printf("end to end: skipped (run through ./lumora bench)\n");
    return 0;
  }
  mkdir(pasta, 0755);
  const double cargaInicio = Carga();
  std::printf("lumora-sim slice end to end under Wine, 16-bit stereo %d Hz, best of 3\n", kTaxa);
  std::printf("%-22s %8s %7s %7s %7s %8s %7s %9s\n", "audio", "MB", "wall s", "call s", "read s",
              "ratio", "pieces", "peak MB");
  struct Arquivo {
    const char* nome;
    const char* rotulo;
    double minutos, minutosFala;
    Execucao melhor{};
    double leitura = 1e300, pico = 0.0;
  };
  Arquivo arquivos[] = {{"fala_1min.wav", "1 min speech", 1.0, 1.0},
                        {"fala_1min_60min.wav", "60 min: 1 speech", 60.0, 1.0},
                        {"fala_60min.wav", "60 min speech", 60.0, 60.0}};
  for (Arquivo& a : arquivos) {
    const auto frames = static_cast<std::int64_t>(a.minutos * 60.0 * kTaxa);
    const std::string wav = std::string(pasta) + "/" + a.nome;
    if (!GerarWav(wav, frames, static_cast<std::int64_t>(a.minutosFala * 60.0 * kTaxa))) {
      std::printf("cannot write %s\n", wav.c_str());
      return 1;
    }
    for (int i = 0; i < 3; ++i) {
      a.leitura = std::min(a.leitura, LeituraSimples(wav));
      const Execucao e = Fatiar(sim, dll, wav, pasta);
      if (!e.ok) {
        std::printf("%s\n", e.erro.c_str());
        return 1;
      }
      a.pico = std::max(a.pico, e.picoMB);
      if (!a.melhor.ok || e.parede < a.melhor.parede) a.melhor = e;
    }
    std::printf("%-22s %8.1f %7.2f %7.2f %7.2f %8.2f %7d %9.1f\n", a.rotulo,
                static_cast<double>(frames) * kCanais * 2 / 1e6, a.melhor.parede,
                a.melhor.chamada, a.leitura, a.melhor.parede / (a.melhor.chamada + a.leitura),
                a.melhor.pedacos, a.pico);
  }
  const Arquivo& minuto = arquivos[0];
  const Arquivo& horaQuieta = arquivos[1];
  const Arquivo& hora = arquivos[2];
  const double razaoHora = hora.melhor.parede / (hora.melhor.chamada + hora.leitura);
  const double tetoMB = kMetaMemoriaMB + kBufferFatiadorMB;
  std::printf("one hour: wall / (call + read) = %.2f", razaoHora);
  Meta("hour-overhead", razaoHora <= kMetaRazao, "<= %.1f", kMetaRazao);
  std::printf("one hour: peak %.1f MB against %.1f MB for one minute", hora.pico, minuto.pico);
  Meta("hour-memory", hora.pico < tetoMB, "< %.0f MB + %.0f MB sample buffer", kMetaMemoriaMB,
       kBufferFatiadorMB);
  const double porPecaKB = (hora.pico - horaQuieta.pico) * 1024.0 /
                           std::max(1, hora.melhor.pedacos - horaQuieta.melhor.pedacos);
  std::printf("memory: %+.1f MB from 1 min to 60 min with the same pieces; %.2f KB per kept piece",
              horaQuieta.pico - minuto.pico, porPecaKB);
  Meta("memory-per-piece", porPecaKB <= kMetaKBPorPeca, "<= %.0f KB", kMetaKBPorPeca);

  // A steady pace: eight hours take twice the time of four. The same minute
  // of speech in both, then silence, so only the length differs.
  struct Longa {
    const char* nome;
    double horas;
    std::vector<double> chamadas, paredes;
    double pico = 0.0;
  };
  Longa longas[] = {{"fala_1min_4h.wav", 4.0, {}, {}}, {"fala_1min_8h.wav", 8.0, {}, {}}};
  for (Longa& l : longas) {
    const auto frames = static_cast<std::int64_t>(l.horas * 3600.0 * kTaxa);
    const std::string wav = std::string(pasta) + "/" + l.nome;
    if (!GerarWav(wav, frames, static_cast<std::int64_t>(60.0 * kTaxa))) {
      std::printf("cannot write %s\n", wav.c_str());
      return 1;
    }
  }
  std::vector<double> razoesOitoQuatro, razoesOitoQuatroParede;
  for (int i = 0; i < kPares; ++i) {
    for (int j = 0; j < 2; ++j) {
      // Each pair in the other order from the last.
      Longa& l = longas[(i + j) % 2];
      const Execucao e = Fatiar(sim, dll, std::string(pasta) + "/" + l.nome, pasta);
      if (!e.ok) {
        std::printf("%s\n", e.erro.c_str());
        return 1;
      }
      l.chamadas.push_back(e.chamada);
      l.paredes.push_back(e.parede);
      l.pico = std::max(l.pico, e.picoMB);
    }
    razoesOitoQuatro.push_back(longas[1].chamadas.back() / longas[0].chamadas.back());
    razoesOitoQuatroParede.push_back(longas[1].paredes.back() / longas[0].paredes.back());
  }
  for (const Longa& l : longas) {
    std::printf("%.0f h: 1 min speech, then silence: call %.2f s, wall %.2f s (medians of %d), "
                "peak %.1f MB\n",
                l.horas, Mediana(l.chamadas), Mediana(l.paredes), kPares, l.pico);
  }
  const double oitoQuatro = Mediana(razoesOitoQuatro);
  std::printf("8 h / 4 h: call %.2f, wall %.2f, medians of %d pairs", oitoQuatro,
              Mediana(razoesOitoQuatroParede), kPares);
  Meta("steady-pace", oitoQuatro <= kMetaOitoQuatro, "call <= %.1f", kMetaOitoQuatro);

  // The whole command as a user types it, against the tool users compare it
  // with, alternately so a drift of the machine's speed touches both alike.
  const std::string wavHora = std::string(pasta) + "/" + hora.nome;
  std::vector<double> comandos, ffmpegs, razoesFfmpeg;
  for (int i = 0; i < kPares; ++i) {
    const Processo c = Rodar({std::string(LUMORA_RAIZ) + "/lumora", "slice", wavHora}, pasta);
    const Processo f = Rodar({"ffmpeg", "-nostdin", "-hide_banner", "-i", wavHora, "-af",
                              "silencedetect=n=-37dB:d=0.055", "-f", "null", "-"},
                             pasta);
    if (!c.ok || !f.ok) {
      std::printf("%s\n", (c.ok ? f : c).erros.c_str());
      return 1;
    }
    comandos.push_back(c.parede);
    ffmpegs.push_back(f.parede);
    razoesFfmpeg.push_back(c.parede / f.parede);
  }
  const double razaoFfmpeg = Mediana(razoesFfmpeg);
  std::printf("one hour: ./lumora slice %.2f s, ffmpeg silencedetect %.2f s (medians): %.2fx, "
              "median of %d pairs",
              Mediana(comandos), Mediana(ffmpegs), razaoFfmpeg, kPares);
  Meta("against-ffmpeg", razaoFfmpeg <= kMetaFfmpeg, "<= %.1fx", kMetaFfmpeg);
  std::printf("machine load (1-minute average): %.1f at the start, %.1f at the end, on %ld cores\n",
              cargaInicio, Carga(), sysconf(_SC_NPROCESSORS_ONLN));
  return 0;
}
