#include "slicer/alocacoes.h"

#include <cstdlib>
#include <new>

#include "slicer/marcador_host.h"

namespace {

// Every block carries its size and the counting session it was counted in (0:
// none), so blocks that outlive a session leave the next one's tally alone.
struct alignas(std::max_align_t) Cabecalho {
  std::size_t tamanho;
  unsigned sessao;
};

bool contando = false;
unsigned sessao = 0;
std::size_t falharEm = 0;
alocacoes::Medida medida;

void* Alocar(std::size_t tamanho) {
  const bool doModulo = contando && !marcador_host::DentroDoHost();
  if (doModulo && ++medida.chamadas == falharEm) throw std::bad_alloc();
  auto* cabecalho = static_cast<Cabecalho*>(std::malloc(sizeof(Cabecalho) + tamanho));
  if (!cabecalho) throw std::bad_alloc();
  cabecalho->tamanho = tamanho;
  cabecalho->sessao = doModulo ? sessao : 0;
  if (doModulo) {
    medida.atual += tamanho;
    if (medida.atual > medida.pico) medida.pico = medida.atual;
  }
  return cabecalho + 1;
}

void Liberar(void* p) noexcept {
  if (!p) return;
  Cabecalho* cabecalho = static_cast<Cabecalho*>(p) - 1;
  if (contando && cabecalho->sessao == sessao) medida.atual -= cabecalho->tamanho;
  std::free(cabecalho);
}

}  // namespace

namespace alocacoes {

void Iniciar(std::size_t falhar) {
  medida = Medida{};
  ++sessao;
  falharEm = falhar;
  contando = true;
}

Medida Parar() {
  contando = false;
  falharEm = 0;
  return medida;
}

}  // namespace alocacoes

void* operator new(std::size_t n) { return Alocar(n); }
void* operator new[](std::size_t n) { return Alocar(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Alocar(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Liberar(p); }
void operator delete[](void* p) noexcept { Liberar(p); }
void operator delete(void* p, std::size_t) noexcept { Liberar(p); }
void operator delete[](void* p, std::size_t) noexcept { Liberar(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Liberar(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Liberar(p); }
