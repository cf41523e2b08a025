/*
 * Places the main page's buttons on an eight-column grid and draws them into BufferPainel from
 * MousePainel's state. BotaoGrade writes the cell's edges into the pass's context, draws through
 * BotaoPagina, which publishes the tooltip, then runs the clicked side's action and reports it on
 * the status line. DefinirRepeticao picks the action that the window's repeat timer then calls.
 */
#include "panel/grade.h"

#include <cstring>

#include "panel/moldura.h"

namespace {

constexpr int kMargemGrade = 8;
constexpr int kLarguraColuna = 35;
constexpr int kVaoColunas = 4;
constexpr int kEspacoExtraLinha = 5;

const char kPrefixoAcaoHost[] = "Action_";

}  // namespace

// Column 3 with span 2 gives x = 8 + 39 × 2 = 86 and width 35 × 2 + 4 = 74.
void CelulaGrade(int coluna, int span, int* x, int* largura) {
  *x = kMargemGrade + (kLarguraColuna + kVaoColunas) * (coluna - 1);
  *largura = kLarguraColuna * span + kVaoColunas * (span - 1);
}

int EspacoEntreLinhas(int y) { return y + kEspacoExtraLinha; }

void ChamarAcao(Acao acao) { acao(); }

void RegistrarExecutado(const char* nome) {
  if (nome == nullptr) nome = "";
  // The length leaves out the terminator, so only the prefix is compared; a host action's name
  // clears the status instead of being logged.
  if (std::strncmp(nome, kPrefixoAcaoHost, sizeof kPrefixoAcaoHost - 1) == 0)
    MensagemStatus[0] = '\0';
  else
    EscreverStatus("Executado: %s", nome);
}

ResultadoBotao BotaoPagina(ContextoCelula& contexto, int x, int y, int largura, int altura,
                           const char* rotulo, const char* icone, int red, int green, int blue,
                           const char* dica, bool ativo) {
  ResultadoBotao resultado = Botao(BufferPainel, &MousePainel, x, y, largura, altura, rotulo, red,
                                   green, blue, icone, ativo, false, dica);
  // Only a button with a tooltip writes the slot, so later buttons do not clear it.
  if (resultado.dica) *contexto.dicaHover = resultado.dica;
  return resultado;
}

ResultadoBotao BotaoGrade(ContextoCelula& contexto, int coluna, int span, int altura, int y,
                          const char* rotulo, const char* icone, int red, int green, int blue,
                          const char* dica, bool ativo, const char* nomeEsquerdo, Acao acaoEsquerda,
                          const char* nomeDireito, Acao acaoDireita) {
  CelulaGrade(coluna, span, contexto.x, contexto.largura);
  ResultadoBotao resultado = BotaoPagina(contexto, *contexto.x, y, *contexto.largura, altura, rotulo,
                                         icone, red, green, blue, dica, ativo);
  if (resultado.cliqueEsquerdo && acaoEsquerda) {
    ChamarAcao(acaoEsquerda);
    RegistrarExecutado(nomeEsquerdo);
  }
  if (resultado.cliqueDireito && acaoDireita) {
    ChamarAcao(acaoDireita);
    // The right log name falls back to the left one.
    RegistrarExecutado(nomeDireito ? nomeDireito : nomeEsquerdo);
  }
  return resultado;
}

void DefinirRepeticao(const ResultadoBotao& resultado, Acao repetirEsquerda, Acao repetirDireita) {
  if (!resultado.hover) return;
  // With neither button held, FuncaoRepeticao keeps its value.
  if (MousePainel.esquerdoPressionado)
    FuncaoRepeticao = repetirEsquerda;
  else if (MousePainel.direitoPressionado)
    FuncaoRepeticao = repetirDireita;
}
