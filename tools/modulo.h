// The real DLL loaded into the simulated host as the host loads an extension,
// for every lumora-sim command. Each failure is told on standard error.
#pragma once

#include <windows.h>

#include <string>

#include "hostsim/hostsim.h"

// lumora-sim's exit statuses, one meaning each, for every command; the README
// lists them.
constexpr int kSaidaFatiado = 0;
constexpr int kSaidaSemModulo = 1;     // the module could not be loaded or did not register
constexpr int kSaidaNaoEntregue = 1;   // the run did not finish: its table was not written whole
constexpr int kSaidaRecusada = 2;      // the file or the options were refused
constexpr int kSaidaFalta = 3;         // the module broke a rule of the host
constexpr int kSaidaFatiadorRecusou = 4;  // the slicer itself reported a refusal

// Null when the module cannot be loaded or refuses to.
HMODULE CarregarModulo(hostsim::Host& host, const std::string& dll);

// The API function the module registered as `nome` (without "API_"); null
// when it registered none.
void* FuncaoDoModulo(const hostsim::Host& host, const char* nome);
