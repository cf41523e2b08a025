// Stands in for the widgets' Win32 text in native tests: every character is
// half the pixel size wide, nothing is drawn, and each drawing is recorded.
#pragma once

#include <string>
#include <vector>

#include "lice/lice.h"

struct TextoDesenhado {
  std::string texto;
  int tamanho;
  LICE_pixel cor;
  int esquerda, topo, direita, base;
  unsigned flags;
};

extern std::vector<TextoDesenhado> TextosDesenhados;

// Width the stand-in gives a text: its length times half the size.
int LarguraFalsa(const std::string& texto, int tamanho);
