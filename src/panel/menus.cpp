#include "panel/menus.h"

#include <cstddef>

#include "commands/comandos.h"
#include "panel/moldura.h"

namespace {

// One item of a popup menu; a separator has id 0 and no text. "Fechar" has no
// command: choosing it only closes the menu.
struct ItemMenu {
  UINT id;
  const char* texto;
  Acao comando;
  const char* nome;  // reported as "Executado: <nome>"
};

constexpr ItemMenu kSeparador = {0, nullptr, nullptr, nullptr};

const ItemMenu kMenuLacunas[] = {
    {1, "Fecha Lacuna Entre Selecionados", FechaLacuna, "FechaLacuna"},
    {2, "Fecha Lacunas Subsequentes", FechaLacunaSubsequente, "FechaLacunaSubsequente"},
    {3, "Fecha Lacuna Selecionada com Mixagem", JuntaClipCrossfade, "JuntaClipCrossfade"},
    kSeparador,
    {4, "Fechar", nullptr, nullptr},
};

const ItemMenu kMenuSelecao[] = {
    {1, "Todos os itens do projeto", SelecionarTodosProjeto, "SelecionarTodosProjeto"},
    {2, "Todos os itens da faixa", SelecionarTodosFaixa, "SelecionarTodosFaixa"},
    kSeparador,
    {3, "Tudo antes do ponteiro", SelecionarAntesCursor, "SelecionarAntesCursor"},
    {4, "Tudo depois do ponteiro", SelecionarDepoisCursor, "SelecionarDepoisCursor"},
    kSeparador,
    {5, "Tudo antes do ponteiro (faixa selecionada)", SelecionarAntesCursorFaixa,
     "SelecionarAntesCursorFaixa"},
    {6, "Tudo depois do ponteiro (faixa selecionada)", SelecionarDepoisCursorFaixa,
     "SelecionarDepoisCursorFaixa"},
    kSeparador,
    {7, "Fechar", nullptr, nullptr},
};

template <std::size_t N>
void AbrirMenu(HWND janela, const ItemMenu (&itens)[N]) {
  HMENU menu = CreatePopupMenu();
  for (const ItemMenu& item : itens) {
    if (item.texto)
      AppendMenuA(menu, MF_STRING, item.id, item.texto);
    else
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  }
  POINT ponteiro = {0, 0};
  GetCursorPos(&ponteiro);
  // TPM_RETURNCMD | TPM_NONOTIFY: the choice comes back here and the panel
  // gets no command message. 0 when nothing was chosen or no menu could be shown.
  const UINT escolhido = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY, ponteiro.x, ponteiro.y, 0, janela, nullptr));
  DestroyMenu(menu);

  // The menu took the release of the press that opened it: the next press
  // must be a new click.
  MousePainel.esquerdoPressionado = false;
  MousePainel.esquerdoAnterior = false;

  for (const ItemMenu& item : itens) {
    if (escolhido != 0 && item.id == escolhido && item.comando) {
      item.comando();
      EscreverStatus("Executado: %s", item.nome);
      break;
    }
  }
  InvalidateRect(janela, nullptr, FALSE);
}

}  // namespace

void MenuLacunas(HWND janela) { AbrirMenu(janela, kMenuLacunas); }

void MenuSelecao(HWND janela) { AbrirMenu(janela, kMenuSelecao); }
