/*
 * Defines a null function pointer per host function and a name table over them; CarregarApiHost
 * fills each slot through the host's lookup and records whether none missed.
 */
#include "core/api_host.h"

#define LUMORA_DEFINIR_SLOT(ret, nome, params) ret(*nome) params = nullptr;
LUMORA_FUNCOES_HOST(LUMORA_DEFINIR_SLOT)
#undef LUMORA_DEFINIR_SLOT

#define LUMORA_ENTRADA_TABELA(ret, nome, params) {reinterpret_cast<void**>(&nome), #nome},
const EntradaApiHost TabelaApiHost[] = {
    LUMORA_FUNCOES_HOST(LUMORA_ENTRADA_TABELA){nullptr, nullptr},
};
#undef LUMORA_ENTRADA_TABELA

namespace {
bool TabelaCompleta = false;
}

bool ApiHostCompleta() { return TabelaCompleta; }

int CarregarApiHost(void* (*lookup)(const char* nome)) {
  int faltando = 0;
  for (const EntradaApiHost* e = TabelaApiHost; e->slot != nullptr || e->nome != nullptr; ++e) {
    *e->slot = lookup(e->nome);
    if (*e->slot == nullptr) ++faltando;
  }
  // Recomputed on every call, so a later failing lookup clears it.
  TabelaCompleta = faltando == 0;
  return faltando;
}
