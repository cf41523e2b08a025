#include "opcoes_fatiar.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Whether a decimal text that from_chars found outside a double's range is
// below 1 in magnitude, so that it underflowed rather than overflowed: the
// value is 0.d1d2... x 10^ordem, and it is below 1 exactly when ordem <= 0.
bool AbaixoDeUm(const char* p, const char* fim) {
  if (p != fim && (*p == '+' || *p == '-')) ++p;
  long long ordem = 0;
  bool antesDoPonto = true, algarismo = false;
  for (; p != fim && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      antesDoPonto = false;
    } else if (!algarismo && *p == '0') {
      if (!antesDoPonto) --ordem;
    } else {
      algarismo = true;
      if (antesDoPonto) ++ordem;
    }
  }
  if (p != fim) ++p;  // the 'e'
  const bool negativo = p != fim && *p == '-';
  if (p != fim && (*p == '+' || *p == '-')) ++p;
  long long expoente = 0;
  // Saturated: past a billion only the sign matters.
  for (; p != fim; ++p) expoente = std::min(expoente * 10 + (*p - '0'), 1000000000LL);
  return ordem + (negativo ? -expoente : expoente) <= 0;
}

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
  if (ec == std::errc::result_out_of_range) {
    // A number too small for a double rounds to zero, as any other decimal
    // rounds to its nearest double; only one too large is refused.
    if (!AbaixoDeUm(inicio, fim)) return "outside what a double holds";
    valor = *inicio == '-' ? -0.0 : 0.0;
  }
  return nullptr;
}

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
  bool soArquivos = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!soArquivos && a == "--") {
      soArquivos = true;
      continue;
    }
    if (!soArquivos && a.size() > 1 && a[0] == '-') {
      std::string opcao = a, valor;
      const std::size_t igual = a.find('=');
      const bool valorJunto = a.compare(0, 2, "--") == 0 && igual != std::string::npos;
      if (valorJunto) {
        opcao = a.substr(0, igual);
        valor = a.substr(igual + 1);
      }
      const bool comValor = opcao == "--dll" || opcao == "--nome" || opcao == "--threshold-db" ||
                            opcao == "--bloco-ms";
      const bool semValor = opcao == "--fechar-lacunas" || opcao == "--sem-fechar-lacunas";
      if (!comValor && !semValor) {
        erro = opcao + ": unknown option";
        return false;
      }
      if (semValor && valorJunto) {
        erro = opcao + ": takes no value";
        return false;
      }
      if (comValor && !valorJunto) {
        if (i + 1 >= args.size()) {
          erro = opcao + ": needs a value";
          return false;
        }
        valor = args[++i];
      }
      const char* motivo = nullptr;
      if (opcao == "--dll") {
        o.dll = valor;
      } else if (opcao == "--nome") {
        o.nome = valor;
      } else if (opcao == "--threshold-db") {
        motivo = LerThreshold(valor, o.thresholdDb);
      } else if (opcao == "--bloco-ms") {
        motivo = LerInteiro(valor, o.blocoMs);
      } else {
        o.fecharLacunas = opcao == "--fechar-lacunas";
      }
      if (motivo) {
        erro = opcao + " " + Citado(valor) + ": " + motivo;
        return false;
      }
    } else if (!o.arquivo.empty()) {
      erro = Citado(a) + ": one file at a time (already given: " +
             (o.nome.empty() ? ParaMostrar(o.arquivo) : o.nome) + ")";
      return false;
    } else if (a.empty()) {
      erro = "'': not a file name";
      return false;
    } else {
      o.arquivo = a;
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
  if (o.nome.empty()) o.nome = ParaMostrar(o.arquivo);
  return true;
}

std::string Citado(const std::string& valor) { return valor.empty() ? "''" : valor; }

std::string ParaMostrar(const std::string& caminho) {
  if (caminho.size() < 3 || (caminho[0] != 'Z' && caminho[0] != 'z') || caminho[1] != ':' ||
      caminho[2] != '\\')
    return caminho;
  std::string unix = caminho.substr(2);
  std::replace(unix.begin(), unix.end(), '\\', '/');
  return unix;
}
