// Readable names for tables of cases, so that a test log says which case ran
// or failed: the cases' own names, or what they print as, instead of an index
// and a dump of their bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

// A text as a test name may spell it: letters, digits and '_'; every other
// character becomes one '_'.
inline std::string NomeDeTeste(std::string_view texto) {
  std::string nome;
  for (char c : texto) {
    const bool permitido =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    nome += permitido ? c : '_';
  }
  return nome.empty() ? "_" : nome;
}

// Names each case after its `nome` (or `name`) field; a case whose `nome` is
// null is named after what it prints as, so a table named by its values can
// name the one case whose value makes no readable name.
struct PeloNome {
  template <class Caso>
  std::string operator()(const ::testing::TestParamInfo<Caso>& info) const {
    if constexpr (requires { info.param.nome; }) {
      if constexpr (std::is_pointer_v<decltype(info.param.nome)>)
        if (info.param.nome == nullptr) return NomeDeTeste(::testing::PrintToString(info.param));
      return NomeDeTeste(info.param.nome);
    } else {
      return NomeDeTeste(info.param.name);
    }
  }
};

// Names each case after what it prints as, for tables whose cases are told
// apart by their values.
struct PeloTexto {
  template <class Caso>
  std::string operator()(const ::testing::TestParamInfo<Caso>& info) const {
    return NomeDeTeste(::testing::PrintToString(info.param));
  }
};
