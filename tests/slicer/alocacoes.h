// Counts the module's own heap allocations (those made outside host calls,
// see marcador_host.h) and can make one of them fail. The program that links
// alocacoes.cpp gets a replaced global operator new.
#pragma once

#include <cstddef>

namespace alocacoes {

struct Medida {
  std::size_t chamadas = 0;  // allocations made by the module while counting
  std::size_t atual = 0;     // bytes the module holds now
  std::size_t pico = 0;      // most bytes it held at once
};

// Starts counting from zero; `falharEm` > 0 makes that allocation (counting
// from 1) throw std::bad_alloc.
void Iniciar(std::size_t falharEm = 0);
// Stops counting and returns what was seen.
Medida Parar();

}  // namespace alocacoes
