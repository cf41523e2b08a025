// The real DLL loaded into the simulated host as the host loads an extension,
// for every lumora-sim command. Each failure is told on standard error.
#pragma once

#include <windows.h>

#include <string>

#include "hostsim/hostsim.h"

// Null when the module cannot be loaded or refuses to.
HMODULE CarregarModulo(hostsim::Host& host, const std::string& dll);

// The API function the module registered as `nome` (without "API_"); null
// when it registered none.
void* FuncaoDoModulo(const hostsim::Host& host, const char* nome);
