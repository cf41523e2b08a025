// Wraps every bound host function slot so that code running inside a host call
// can be told apart from the module's own code. The allocation counters of the
// slicer's tests and benchmark use it to count only the module's allocations,
// not those the simulated host makes while it splits items or records undo.
#pragma once

#include "core/api_host.h"

namespace marcador_host {

// Depth of host calls in progress on this thread; 0 while the module runs.
inline thread_local int profundidade = 0;

inline bool DentroDoHost() { return profundidade > 0; }

template <auto* Slot, class F>
struct Envoltorio;

template <auto* Slot, class R, class... A>
struct Envoltorio<Slot, R (*)(A...)> {
  static inline R (*original)(A...) = nullptr;

  static R Chamar(A... argumentos) {
    struct Profundidade {
      Profundidade() { ++profundidade; }
      ~Profundidade() { --profundidade; }
    } dentro;
    return original(argumentos...);
  }
  static void Instalar() {
    if (*Slot == &Chamar) return;
    original = *Slot;
    *Slot = &Chamar;
  }
  static void Remover() {
    if (*Slot == &Chamar) *Slot = original;
  }
};

// Call after the slots are bound; Remover puts the host's functions back.
inline void Instalar() {
#define LUMORA_INSTALAR_ENVOLTORIO(ret, nome, params) Envoltorio<&nome, decltype(nome)>::Instalar();
  LUMORA_FUNCOES_HOST(LUMORA_INSTALAR_ENVOLTORIO)
#undef LUMORA_INSTALAR_ENVOLTORIO
}

inline void Remover() {
#define LUMORA_REMOVER_ENVOLTORIO(ret, nome, params) Envoltorio<&nome, decltype(nome)>::Remover();
  LUMORA_FUNCOES_HOST(LUMORA_REMOVER_ENVOLTORIO)
#undef LUMORA_REMOVER_ENVOLTORIO
}

}  // namespace marcador_host
