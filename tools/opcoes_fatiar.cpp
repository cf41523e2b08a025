#include "opcoes_fatiar.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// The whole text as a decimal number: no blanks, no hexadecimal, the same
// answer on every platform and in every locale. A leading '+' is allowed, as
// the C library's reader allowed it before. Null when the value is read;
// otherwise the reason it is refused.
const char* LerDecimal(const std::string& texto, double& valor) {
  const char* inicio = texto.data();
  const char* fim = inicio + texto.size();
  if (inicio != fim && *inicio == '+') {
    ++inicio;
    if (inicio != fim && *inicio == '-') return "not a number";
  }
  auto [resto, ec] = std::from_chars(inicio, fim, valor);
  if (inicio == fim || resto != fim || ec == std::errc::invalid_argument) return "not a number";
  if (ec == std::errc::result_out_of_range) return "outside what a double holds";
  return nullptr;
}

std::string Citado(const std::string& valor) { return valor.empty() ? "''" : valor; }

const char* LerThreshold(const std::string& texto, double& valor) {
  double v = 0;
  if (const char* motivo = LerDecimal(texto, v)) return motivo;
  // A NaN floor would compare false against every sample and an infinite one
  // would call everything silence or nothing: neither is a floor anyone means.
  if (!std::isfinite(v)) return "not a finite number";
  valor = v;
  return nullptr;
}

const char* LerInteiro(const std::string& texto, int& valor) {
  double v = 0;
  if (const char* motivo = LerDecimal(texto, v)) return motivo;
  if (!std::isfinite(v) || v != std::trunc(v)) return "not a whole number";
  // Every int is exact in a double, so this bound is exact too and the
  // conversion below is always defined.
  if (v < double(INT_MIN) || v > double(INT_MAX))
    return "outside what an int holds (-2147483648 to 2147483647)";
  valor = static_cast<int>(v);
  return nullptr;
}

}  // namespace

bool LerOpcoesFatiar(const std::vector<std::string>& args, OpcoesFatiar& o, std::string& erro) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool comValor = a == "--dll" || a == "--threshold-db" || a == "--bloco-ms";
    if (comValor && i + 1 >= args.size()) {
      erro = a + ": needs a value";
      return false;
    }
    const char* motivo = nullptr;
    if (a == "--dll") {
      o.dll = args[++i];
    } else if (a == "--threshold-db") {
      motivo = LerThreshold(args[++i], o.thresholdDb);
    } else if (a == "--bloco-ms") {
      motivo = LerInteiro(args[++i], o.blocoMs);
    } else if (a == "--fechar-lacunas") {
      o.fecharLacunas = true;
    } else if (a == "--sem-fechar-lacunas") {
      o.fecharLacunas = false;
    } else if (a.size() > 1 && a[0] == '-') {
      erro = a + ": unknown option";
      return false;
    } else if (!o.arquivo.empty()) {
      erro = Citado(a) + ": one file at a time (already given: " + o.arquivo + ")";
      return false;
    } else if (a.empty()) {
      erro = "'': not a file name";
      return false;
    } else {
      o.arquivo = a;
    }
    if (motivo) {
      erro = a + " " + Citado(args[i]) + ": " + motivo;
      return false;
    }
  }
  if (o.arquivo.empty()) {
    erro = "no WAV file given";
    return false;
  }
  if (o.dll.empty()) {
    erro = "--dll: the module to load is not given";
    return false;
  }
  return true;
}
