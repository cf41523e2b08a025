// The main page's eight-column grid that its rows are built on, and the grid
// button that runs and reports its own actions.
#pragma once

#include "panel/estado_painel.h"

// What the pass hands to every grid button; lives on the pass's own stack, so a
// pass nested inside a command's modal loop keeps its own.
struct ContextoCelula {
  int* x;                  // left edge of the current cell
  int* largura;            // width of the current cell
  const char** dicaHover;  // tooltip of the hovered button, null while none
};

// Eight columns of 35 pixels, 4 apart, from x = 8; a cell is its first
// column (1 to 8) and its span in columns.
void CelulaGrade(int coluna, int span, int* x, int* largura);

// The extra space some rows leave above them.
int EspacoEntreLinhas(int y);

// A push button of the page that leaves its tooltip in the pass's slot while
// hovered; what a click does is up to the caller.
ResultadoBotao BotaoPagina(ContextoCelula& contexto, int x, int y, int largura, int altura,
                           const char* rotulo, const char* icone, int red, int green, int blue,
                           const char* dica, bool ativo);

// A push button on the grid that runs its actions on a press edge and reports
// them. The right log name falls back to the left one.
ResultadoBotao BotaoGrade(ContextoCelula& contexto, int coluna, int span, int altura, int y,
                          const char* rotulo, const char* icone, int red, int green, int blue,
                          const char* dica, bool ativo, const char* nomeEsquerdo, Acao acaoEsquerda,
                          const char* nomeDireito, Acao acaoDireita);

void ChamarAcao(Acao acao);

// "Executado: <name>", or an empty message for a name beginning "Action_".
void RegistrarExecutado(const char* nome);

// Auto-repeat of a zoom button, right after it is declared: while it is
// hovered, the repeat action of the mouse button held over it (the left wins).
void DefinirRepeticao(const ResultadoBotao& resultado, Acao repetirEsquerda, Acao repetirDireita);
