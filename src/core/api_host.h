// The host function table: one slot per host function, named as the host names
// it. Every other part of the module reaches the host only through these.
#pragma once

#include "core/funcoes_host.h"

#define LUMORA_DECLARAR_SLOT(ret, nome, params) extern ret(*nome) params;
LUMORA_FUNCOES_HOST(LUMORA_DECLARAR_SLOT)
#undef LUMORA_DECLARAR_SLOT

struct EntradaApiHost {
  void** slot;
  const char* nome;
};

// 77 entries in the host's order, closed by an entry whose two pointers are null.
extern const EntradaApiHost TabelaApiHost[];

// Looks every name up, also after a miss; returns how many the host lacks.
int CarregarApiHost(void* (*lookup)(const char* nome));

// True once a lookup bound every slot. The exported functions can be called
// by anyone who loads the DLL, before or without a successful load; with an
// unbound slot they must do nothing rather than call through a null pointer.
bool ApiHostCompleta();
