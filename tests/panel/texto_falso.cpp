#include "panel/texto_falso.h"

#include "panel/widgets.h"

std::vector<TextoDesenhado> TextosDesenhados;

int LarguraFalsa(const std::string& texto, int tamanho) { return int(texto.size()) * tamanho / 2; }

int LarguraTexto(const char* texto, int tamanho) { return LarguraFalsa(texto ? texto : "", tamanho); }

void DesenharTexto(LICE_IBitmap*, const char* texto, int tamanho, LICE_pixel cor, int esquerda,
                   int topo, int direita, int base, unsigned flags) {
  TextosDesenhados.push_back({texto ? texto : "", tamanho, cor, esquerda, topo, direita, base, flags});
}
