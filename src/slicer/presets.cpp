#include "slicer/presets.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "platform/arquivo.h"

const PresetFatiador PresetsFatiadorPadrao[kNumPresetsFatiador] = {
    {-37.0, 50, false, true}, {-40.0, 55, true, true},  {-30.0, 60, true, true},
    {-25.0, 40, false, true}, {-45.0, 100, true, true}, {-50.0, 150, true, true},
};

namespace {

constexpr const char* kNomeArquivo = "presets_fatiador.ini";
constexpr const char* kChaveUltimo = "LAST_USED=";

struct FecharArquivo {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Arquivo = std::unique_ptr<std::FILE, FecharArquivo>;

// One line without its line feed; false at the end of the file. Lines of any
// length are read whole, so the tail of a long line is never taken for a line
// of its own.
bool LerLinha(std::FILE* f, std::string& linha) {
  linha.clear();
  int c;
  while ((c = std::getc(f)) != EOF) {
    if (c == '\n') return true;
    linha.push_back(static_cast<char>(c));
  }
  return !linha.empty();
}

// The value part "%lf,%d,%7s": floor, comma, block, comma, close-gaps word.
// Values that scanning could not represent (a floor that is not a finite
// number, a block beyond 32 bits) count as a line that does not convert, so
// they never reach the slicer.
bool LerValores(const char* texto, PresetFatiador& valores) {
  double piso = 0.0;
  int depoisDaVirgula = -1;
  if (std::sscanf(texto, "%lf,%n", &piso, &depoisDaVirgula) != 1 || depoisDaVirgula < 0)
    return false;
  if (!std::isfinite(piso)) return false;

  const char* inicioBloco = texto + depoisDaVirgula;
  char* fimBloco = nullptr;
  const long long bloco = std::strtoll(inicioBloco, &fimBloco, 10);
  if (fimBloco == inicioBloco || bloco < INT_MIN || bloco > INT_MAX) return false;
  if (*fimBloco != ',') return false;

  char palavra[8];
  if (std::sscanf(fimBloco + 1, "%7s", palavra) != 1) return false;

  valores.thresholdDb = piso;
  valores.blocoMs = static_cast<int>(bloco);
  valores.fecharLacunas = std::strcmp(palavra, "true") == 0;
  valores.definido = true;
  return true;
}

bool ComecaCom(const std::string& linha, const char* chave) {
  return linha.compare(0, std::strlen(chave), chave) == 0;
}

void LerArquivo(std::FILE* f, PresetFatiador presets[kNumPresetsFatiador], double* thresholdDb,
                int* blocoMs, bool* fecharLacunas) {
  std::string linha;
  while (LerLinha(f, linha)) {
    if (linha.empty()) continue;
    PresetFatiador valores{};
    if (ComecaCom(linha, kChaveUltimo) &&
        LerValores(linha.c_str() + std::strlen(kChaveUltimo), valores)) {
      *thresholdDb = valores.thresholdDb;
      *blocoMs = valores.blocoMs;
      *fecharLacunas = valores.fecharLacunas;
    }
    for (int k = 1; k <= kNumPresetsFatiador; ++k) {
      char chave[8];
      std::snprintf(chave, sizeof chave, "P%d=", k);
      if (ComecaCom(linha, chave) && LerValores(linha.c_str() + std::strlen(chave), valores))
        presets[k - 1] = valores;
    }
  }
}

// Written with no buffer of fixed size: a floor of 10^30 or more, which only a
// hand-edited file can hold, gives a longer line that must still end with its
// line feed, or it would merge with the next line at the next load.
void EscreverLinha(std::FILE* f, const char* chave, double thresholdDb, int blocoMs,
                   bool fecharLacunas) {
  std::fprintf(f, "%s%.2f,%d,%s\n", chave, thresholdDb, blocoMs, fecharLacunas ? "true" : "false");
}

}  // namespace

std::string CaminhoPresetsFatiador(const std::string& pastaRecursos) {
  return pastaRecursos + "\\" + kNomeArquivo;
}

void CarregarPresetsFatiador(PresetFatiador presets[kNumPresetsFatiador], double* thresholdDb,
                             int* blocoMs, bool* fecharLacunas, const std::string& pastaRecursos) {
  for (int k = 0; k < kNumPresetsFatiador; ++k) presets[k] = PresetsFatiadorPadrao[k];
  try {
    Arquivo f(AbrirArquivoHost(CaminhoPresetsFatiador(pastaRecursos), "r"));
    if (!f) f.reset(AbrirArquivoHost(pastaRecursos + "\\Scripts\\" + kNomeArquivo, "r"));
    if (!f) return;
    LerArquivo(f.get(), presets, thresholdDb, blocoMs, fecharLacunas);
  } catch (const std::exception&) {
    // Out of memory while reading: what was read stays, like a file that ends there.
  }
}

void SalvarPresetsFatiador(const PresetFatiador presets[kNumPresetsFatiador], double thresholdDb,
                           int blocoMs, bool fecharLacunas, const std::string& pastaRecursos) {
  try {
    Arquivo f(AbrirArquivoHost(CaminhoPresetsFatiador(pastaRecursos), "w"));
    if (!f) return;
    EscreverLinha(f.get(), kChaveUltimo, thresholdDb, blocoMs, fecharLacunas);
    for (int k = 1; k <= kNumPresetsFatiador; ++k) {
      const PresetFatiador& p = presets[k - 1];
      if (!p.definido) continue;
      char chave[8];
      std::snprintf(chave, sizeof chave, "P%d=", k);
      EscreverLinha(f.get(), chave, p.thresholdDb, p.blocoMs, p.fecharLacunas);
    }
  } catch (const std::exception&) {
    // No memory for the path: like a file that cannot be opened.
  }
}

void GuardarPresetFatiador(PresetFatiador presets[kNumPresetsFatiador], int numero,
                           double thresholdDb, int blocoMs, bool fecharLacunas,
                           const std::string& pastaRecursos) {
  if (numero < 1 || numero > kNumPresetsFatiador) return;
  presets[numero - 1] = {thresholdDb, blocoMs, fecharLacunas, true};
  SalvarPresetsFatiador(presets, thresholdDb, blocoMs, fecharLacunas, pastaRecursos);
}
