#include <algorithm>
#include <unordered_map>
#include <vector>

#include "commands/comandos.h"
#include "core/api_host.h"

namespace {

struct TrechoItem {
  MediaItem* item;
  double posicao;
  double comprimento;
};

struct MovimentoItem {
  MediaItem* item;
  double novaPosicao;
};

constexpr int kAcaoCortarEsquerda = 41305;
constexpr int kAcaoCortarDireita = 41311;

// Rounding may leave the right part of a split a hair before the cursor;
// whatever starts this close to the cut still follows it.
constexpr double kToleranciaCorte = 0.0001;

const char kNomeTrimEsquerda[] = "Corta e Apaga Esquerda (Ripple)";
const char kNomeTrimDireita[] = "Corta e Apaga Direita (Ripple)";

// Deletes `apagar` and moves left by `deslocamento` every other item of the
// track, `ignorar` aside, that starts after `limite` (or at it, when
// `inclusivo`). The moves are decided before the deletion and made after it.
void RemoverEPuxar(MediaTrack* faixa, MediaItem* apagar, MediaItem* ignorar, double limite,
                   bool inclusivo, double deslocamento) {
  std::vector<MovimentoItem> movimentos;
  int n = CountTrackMediaItems(faixa);
  for (int j = 0; j < n; ++j) {
    MediaItem* item = GetTrackMediaItem(faixa, j);
    if (item == apagar || item == ignorar) continue;
    double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
    if (inclusivo ? posicao >= limite : posicao > limite) {
      movimentos.push_back({item, posicao - deslocamento});
    }
  }
  DeleteTrackMediaItem(faixa, apagar);
  for (const MovimentoItem& m : movimentos) SetMediaItemPosition(m.item, m.novaPosicao, false);
}

// What the ripple trims' common part leaves: the item, split at the cursor.
struct CorteNoCursor {
  MediaItem* esquerda;  // the selected item's handle, now the left part
  MediaItem* direita;
  double inicio;  // the item's start before the split
  double cursor;
};

// The checks shared by the two ripple trims. On success the undo block is
// open and the item has been split.
bool CortarItemUnicoNoCursor(const char* nomeUndo, CorteNoCursor& corte) {
  if (CountSelectedMediaItems(0) > 1) {
    ShowMessageBox("Mais de um item selecionado. Por favor, selecione apenas um item.", "Erro", 0);
    return false;
  }
  MediaItem* item = GetSelectedMediaItem(0, 0);
  if (item == nullptr) {
    ShowMessageBox("Nenhum item selecionado.", "Erro", 0);
    return false;
  }
  double cursor = GetCursorPosition();
  double inicio = GetMediaItemInfo_Value(item, "D_POSITION");
  double fim = inicio + GetMediaItemInfo_Value(item, "D_LENGTH");
  if (!(inicio < cursor && cursor < fim)) {
    ShowMessageBox("O cursor nao esta dentro do item selecionado.", "Erro", 0);
    UpdateArrange();
    return false;
  }
  Undo_BeginBlock2(0);
  MediaItem* direita = SplitMediaItem(item, cursor);
  if (direita == nullptr) {
    Undo_EndBlock2(0, nomeUndo, -1);
    UpdateArrange();
    return false;
  }
  corte = {item, direita, inicio, cursor};
  return true;
}

}  // namespace

void ExcluirRipple() {
  int n = CountSelectedMediaItems(0);
  if (n == 0) return;
  Undo_BeginBlock2(0);

  std::unordered_map<MediaTrack*, std::vector<TrechoItem>> porFaixa;
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetSelectedMediaItem(0, i);
    double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
    double comprimento = GetMediaItemInfo_Value(item, "D_LENGTH");
    porFaixa[GetMediaItem_Track(item)].push_back({item, posicao, comprimento});
  }

  // Tracks never move one another's items, so their order does not matter.
  for (auto& [faixa, trechos] : porFaixa) {
    std::sort(trechos.begin(), trechos.end(), [](const TrechoItem& a, const TrechoItem& b) {
      return PosicaoAntes(a.posicao, b.posicao);
    });
    for (TrechoItem& trecho : trechos) {
      const double inicio = trecho.posicao;
      const double comprimento = trecho.comprimento;
      DeleteTrackMediaItem(faixa, trecho.item);
      int m = CountTrackMediaItems(faixa);
      for (int j = 0; j < m; ++j) {
        MediaItem* item = GetTrackMediaItem(faixa, j);
        double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
        if (posicao > inicio) SetMediaItemInfo_Value(item, "D_POSITION", posicao - comprimento);
      }
      // The entries still to come follow their items to the left.
      for (TrechoItem& outro : trechos) {
        if (outro.posicao > inicio) outro.posicao -= comprimento;
      }
    }
  }

  Undo_EndBlock2(0, "Excluir Ripple Manual", -1);
  UpdateArrange();
}

void TrimEsquerda() {
  CorteNoCursor corte{};
  if (!CortarItemUnicoNoCursor(kNomeTrimEsquerda, corte)) return;
  MediaTrack* faixa = GetMediaItem_Track(corte.esquerda);
  // The right part is among the items moved: it lands where the item began.
  RemoverEPuxar(faixa, corte.esquerda, nullptr, corte.cursor - kToleranciaCorte, true,
                corte.cursor - corte.inicio);
  SetEditCurPos(corte.inicio, false, false);
  Undo_EndBlock2(0, kNomeTrimEsquerda, -1);
  UpdateArrange();
}

void TrimDireita() {
  CorteNoCursor corte{};
  if (!CortarItemUnicoNoCursor(kNomeTrimDireita, corte)) return;
  double removido = GetMediaItemInfo_Value(corte.direita, "D_LENGTH");
  MediaTrack* faixa = GetMediaItem_Track(corte.esquerda);
  double inicioEsquerda = GetMediaItemInfo_Value(corte.esquerda, "D_POSITION");
  RemoverEPuxar(faixa, corte.direita, corte.esquerda, inicioEsquerda, false, removido);
  Undo_EndBlock2(0, kNomeTrimDireita, -1);
  UpdateArrange();
}

void CortarE() {
  Undo_BeginBlock2(0);
  ExecutarAcao(kAcaoCortarEsquerda);
  Undo_EndBlock2(0, "Cortar Esquerda", -1);
}

void CortarD() {
  Undo_BeginBlock2(0);
  ExecutarAcao(kAcaoCortarDireita);
  Undo_EndBlock2(0, "Cortar Direita", -1);
}

void SplitNoCursor() {
  double cursor = GetCursorPosition();
  int n = CountSelectedMediaItems(0);
  std::vector<MediaItem*> selecionados;
  selecionados.reserve(n > 0 ? n : 0);
  for (int i = 0; i < n; ++i) selecionados.push_back(GetSelectedMediaItem(0, i));

  std::vector<MediaItem*> direitas;
  for (MediaItem* item : selecionados) {
    if (MediaItem* direita = SplitMediaItem(item, cursor)) direitas.push_back(direita);
  }
  SelectAllMediaItems(0, false);
  for (MediaItem* direita : direitas) SetMediaItemSelected(direita, true);
  UpdateArrange();
}
