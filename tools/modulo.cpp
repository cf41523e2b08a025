#include "modulo.h"

#include <cstdio>

#include "hostsim/files.h"
#include "opcoes_fatiar.h"

HMODULE CarregarModulo(hostsim::Host& host, const std::string& dll) {
  HMODULE modulo = LoadLibraryW(hostsim::Wide(dll).c_str());
  if (!modulo) {
    std::fprintf(stderr, "lumora: %s: cannot be loaded (error %lu)\n", ParaMostrar(dll).c_str(),
                 GetLastError());
    return nullptr;
  }
  using Entrada = int (*)(HINSTANCE, plugin_info*);
  auto entrada = reinterpret_cast<Entrada>(
      reinterpret_cast<void*>(GetProcAddress(modulo, "ReaperPluginEntry")));
  if (!entrada) {
    std::fprintf(stderr, "lumora: %s: no ReaperPluginEntry export\n", ParaMostrar(dll).c_str());
    return nullptr;
  }
  int ok = host.Call("ReaperPluginEntry", [&] { return entrada(modulo, host.Record()); });
  if (!ok) {
    std::fprintf(stderr, "lumora: %s: the module refused to load\n", ParaMostrar(dll).c_str());
    return nullptr;
  }
  return modulo;
}

// Read from the host's registry, as a script reaches it.
void* FuncaoDoModulo(const hostsim::Host& host, const char* nome) {
  const hostsim::Registration* api = host.Registered(std::string("API_") + nome);
  if (!api || !api->value) {
    std::fprintf(stderr, "lumora: the module did not register %s\n", nome);
    return nullptr;
  }
  return api->value;
}
