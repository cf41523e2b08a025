// Stands in for lumora-sim. `slice --dll MODULE --nome NAME FILE` loads MODULE
// and prints a table of as many rows as the module says, then the summary
// line; `panel --png FILE --nome NAME` writes a picture and names it. A FILE
// whose first line is "ordens:" and words makes it misbehave as they ask,
// for the command's checks of what reached it:
//   linhas=N        rows printed (the module's count otherwise)
//   resumo=N|nao    the count in the summary line, or no summary
//   cabecalho=antigo  a header without the offset column
//   corte           the last row without its line end
//   falha           says that it could not write the table
//   aviso           says a word on the way
//   status=N        its exit status
//   segura          writes FILE.rodando, then waits while FILE.segura is there
// At its end it fails if the module or the program changed on disk while it
// ran, as a build under a running program would make them.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The last write of a file, 0 when it cannot be read.
unsigned long long Escrito(const std::string& caminho) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExA(caminho.c_str(), GetFileExInfoStandard, &d)) return 0;
  return (static_cast<unsigned long long>(d.ftLastWriteTime.dwHighDateTime) << 32) |
         d.ftLastWriteTime.dwLowDateTime;
}

bool Existe(const std::string& caminho) {
  return GetFileAttributesA(caminho.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct Ordens {
  int linhas = -1, resumo = -1, status = 0;
  bool semResumo = false, cabecalhoAntigo = false, corte = false, falha = false, aviso = false,
       segura = false;
};

Ordens LerOrdens(const std::string& arquivo) {
  Ordens o;
  char linha[512] = {};
  std::FILE* f = std::fopen(arquivo.c_str(), "rb");
  if (!f) return o;
  const bool lida = std::fgets(linha, sizeof linha, f) != nullptr;
  std::fclose(f);
  if (!lida || std::strncmp(linha, "ordens:", 7) != 0) return o;
  for (char* palavra = std::strtok(linha + 7, " \r\n"); palavra; palavra = std::strtok(nullptr, " \r\n")) {
    const std::string p = palavra;
    if (p.rfind("linhas=", 0) == 0) o.linhas = std::atoi(p.c_str() + 7);
    else if (p == "resumo=nao") o.semResumo = true;
    else if (p.rfind("resumo=", 0) == 0) o.resumo = std::atoi(p.c_str() + 7);
    else if (p.rfind("status=", 0) == 0) o.status = std::atoi(p.c_str() + 7);
    else if (p == "cabecalho=antigo") o.cabecalhoAntigo = true;
    else if (p == "corte") o.corte = true;
    else if (p == "falha") o.falha = true;
    else if (p == "aviso") o.aviso = true;
    else if (p == "segura") o.segura = true;
  }
  return o;
}

int Fatiar(const std::string& arquivo, const std::string& nome, int linhasDoModulo) {
  Ordens o = LerOrdens(arquivo);
  if (o.segura) {
    if (std::FILE* f = std::fopen((arquivo + ".rodando").c_str(), "wb")) std::fclose(f);
    while (Existe(arquivo + ".segura")) Sleep(20);
  }
  const int linhas = o.linhas >= 0 ? o.linhas : linhasDoModulo;
  std::printf(o.cabecalhoAntigo ? "track\tposition\tlength\tfadein\tfadeout\n"
                                : "track\tposition\tlength\tfadein\tfadeout\toffset\n");
  for (int i = 0; i < linhas; ++i) {
    std::printf("1\t%d.000000\t1.000000\t0.005000\t0.005000\t%d.000000", i, 2 * i);
    if (!(o.corte && i == linhas - 1)) std::printf("\n");
  }
  std::fflush(stdout);
  if (o.aviso) std::fprintf(stderr, "%s: a word on the way\n", nome.c_str());
  if (o.falha) std::fprintf(stderr, "lumora: could not write the table: Input/output error\n");
  if (!o.semResumo)
    std::fprintf(stderr, "%s: %d item(s) kept, 0.000 s of %d.000 s removed\n", nome.c_str(),
                 o.resumo >= 0 ? o.resumo : linhas, linhas);
  return o.status;
}

int Desenhar(const std::string& png, const std::string& nome) {
  std::FILE* f = std::fopen(png.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "lumora: %s: cannot be written\n", nome.c_str());
    return 1;
  }
  const std::vector<char> pixels(64 * 1024, 'x');
  const bool escrito = std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
  if (std::fclose(f) != 0 || !escrito) {
    std::fprintf(stderr, "lumora: %s: cannot be written\n", nome.c_str());
    return 1;
  }
  std::fprintf(stderr, "%s: 320x659\n", nome.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::string comando = argc > 1 ? argv[1] : "", dll, nome, png, arquivo;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const bool comValor = a == "--dll" || a == "--nome" || a == "--png" || a == "--threshold-db" ||
                          a == "--bloco-ms" || a == "--hover" || a == "--click";
    if (comValor && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--dll") dll = v;
      else if (a == "--nome") nome = v;
      else if (a == "--png") png = v;
    } else if (a.rfind("--", 0) != 0 && arquivo.empty()) {
      arquivo = a;
    }
  }
  char proprio[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, proprio, MAX_PATH);
  const unsigned long long moduloAntes = Escrito(dll), proprioAntes = Escrito(proprio);
  HMODULE modulo = LoadLibraryA(dll.c_str());
  const auto linhasDoModulo =
      modulo ? reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(modulo, "Lumora_Linhas")))
             : nullptr;
  if (!linhasDoModulo) {
    std::fprintf(stderr, "lumora: %s: cannot be loaded\n", dll.c_str());
    return 1;
  }

  const int status = comando == "panel" ? Desenhar(png, nome) : Fatiar(arquivo, nome, linhasDoModulo());
  if (Escrito(dll) != moduloAntes || Escrito(proprio) != proprioAntes) {
    std::fprintf(stderr, "lumora: the module or the program changed on disk while it ran\n");
    return 1;
  }
  return status;
}
