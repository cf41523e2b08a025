// Stands in for the panel window in native tests of the entry point, which
// only opens the panel and asks whether it exists.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_tipos.h"

struct AberturaPainel {
  HWND dono;
  std::string pasta;
};

extern std::vector<AberturaPainel> AberturasPainel;
extern bool PainelFalsoAberto;
// The window the stand-in answers for as the panel's own.
extern HWND JanelaFalsaPainel;
extern int EncerramentosPainel;  // times the entry point let the panel go
