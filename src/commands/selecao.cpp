/*
 * Item and track selection, mute and colour commands on the current project (project 0). Mute
 * follows one rule: when any selected item is unmuted all of them are muted, otherwise all are
 * unmuted. Run selection starts from a single selected item and grows along its track, in both
 * directions, over neighbours whose gaps stay within kToleranciaFluxo. Cursor selection visits
 * every item in the project once and sets each one selected or not, so earlier selections are
 * replaced rather than added to. The colour helpers write nothing when nothing is selected, and
 * unlike most other commands here they open no undo block, nor does SelTempoItens.
 */
#include "commands/comandos.h"
#include "core/api_host.h"

namespace {

// Items closer than this count as touching, so tiny gaps left by edits do
// not break a run.
constexpr double kToleranciaFluxo = 0.001;

// OR-ed onto the native colour so that the host uses it as the item or track colour; SemCor writes
// 0.0, which clears it.
constexpr int kFlagCorPropria = 0x1000000;

bool FaixaSelecionada(MediaTrack* faixa) {
  // The flag arrives as a double, so it is compared with 0.5 rather than tested for an exact
  // value.
  return faixa != nullptr && GetMediaTrackInfo_Value(faixa, "I_SELECTED") > 0.5;
}

// Whether one of the n selected items reads exactly 0.0; the walk stops at the
// first. Any other value counts as muted.
bool AlgumSemMute(int n) {
  // Example for MuteClip: with three selected items whose B_MUTE reads 1, 0 and 1, the second one
  // returns true, and all three are then set to 1.
  for (int i = 0; i < n; ++i) {
    if (GetMediaItemInfo_Value(GetSelectedMediaItem(0, i), "B_MUTE") == 0.0) return true;
  }
  return false;
}

// Selects or deselects every item of the project as `escolher` says; a null
// handle is passed over.
template <typename Escolha>
void EscolherItensDoProjeto(Escolha escolher) {
  int n = CountMediaItems(0);
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetMediaItem(0, i);
    if (item == nullptr) continue;
    SetMediaItemSelected(item, escolher(item));
  }
}

int CorPropria(int vermelho, int verde, int azul) {
  return ColorToNative(vermelho, verde, azul) | kFlagCorPropria;
}

// Nothing selected means nothing written and no redraw; the colour is only
// worked out once there is something to paint.
template <typename Valor>
void PintarItensSelecionados(Valor valor) {
  int n = CountSelectedMediaItems(0);
  if (n == 0) return;
  double cor = valor();
  for (int i = 0; i < n; ++i) SetMediaItemInfo_Value(GetSelectedMediaItem(0, i), "I_CUSTOMCOLOR", cor);
  UpdateArrange();
}

template <typename Valor>
void PintarFaixasSelecionadas(Valor valor) {
  int n = CountSelectedTracks(0);
  if (n == 0) return;
  double cor = valor();
  for (int i = 0; i < n; ++i) SetMediaTrackInfo_Value(GetSelectedTrack(0, i), "I_CUSTOMCOLOR", cor);
  UpdateArrange();
}

double SemCor() { return 0.0; }

}  // namespace

void MuteClip() {
  int n = CountSelectedMediaItems(0);
  if (n == 0) {
    ShowMessageBox("Nenhum item selecionado.", "Aviso", 0);
    return;
  }
  Undo_BeginBlock2(0);
  double novo = AlgumSemMute(n) ? 1.0 : 0.0;
  for (int i = 0; i < n; ++i) SetMediaItemInfo_Value(GetSelectedMediaItem(0, i), "B_MUTE", novo);
  UpdateArrange();
  Undo_EndBlock2(0, "Mute/Unmute Clips", -1);
}

// False when nothing is selected, so an empty selection never reads as muted.
bool ItensSelecionadosMutados() {
  int n = CountSelectedMediaItems(0);
  return n > 0 && !AlgumSemMute(n);
}

void SelecaoFluxo() {
  // Anything but exactly one selected item does nothing, and no undo block is opened.
  if (CountSelectedMediaItems(0) != 1) return;
  Undo_BeginBlock2(0);
  MediaItem* ancora = GetSelectedMediaItem(0, 0);
  MediaTrack* faixa = GetMediaItem_Track(ancora);
  double inicio = GetMediaItemInfo_Value(ancora, "D_POSITION");
  double fim = inicio + GetMediaItemInfo_Value(ancora, "D_LENGTH");
  // Clears the whole selection and reselects the anchor, so the result is exactly one run.
  SelectAllMediaItems(0, false);
  SetMediaItemSelected(ancora, true);

  int n = CountTrackMediaItems(faixa);
  // Stays -1 when the anchor is not found among its track's items; then only the anchor ends up
  // selected.
  int k = -1;
  for (int i = 0; i < n; ++i) {
    if (GetTrackMediaItem(faixa, i) == ancora) {
      k = i;
      break;
    }
  }
  if (k >= 0) {
    // The gap is measured against the start of the run so far. With the run starting at 10.0 and
    // the previous item ending at 9.9995, the gap is 0.0005, which is within 0.001, so that item
    // joins and the run's start moves to its start. An overlapping item gives a negative gap and
    // also joins.
    for (int i = k - 1; i >= 0; --i) {
      MediaItem* anterior = GetTrackMediaItem(faixa, i);
      if (anterior == nullptr) break;
      double posicao = GetMediaItemInfo_Value(anterior, "D_POSITION");
      double lacuna = inicio - (posicao + GetMediaItemInfo_Value(anterior, "D_LENGTH"));
      if (lacuna > kToleranciaFluxo) break;
      SetMediaItemSelected(anterior, true);
      inicio = GetMediaItemInfo_Value(anterior, "D_POSITION");
    }
    // Mirrors the backward walk: the walk stops at the first gap over the tolerance, and `fim`
    // becomes the end of the item just taken.
    for (int i = k + 1; i < n; ++i) {
      MediaItem* seguinte = GetTrackMediaItem(faixa, i);
      if (seguinte == nullptr) break;
      double posicao = GetMediaItemInfo_Value(seguinte, "D_POSITION");
      if (posicao - fim > kToleranciaFluxo) break;
      SetMediaItemSelected(seguinte, true);
      fim = posicao + GetMediaItemInfo_Value(seguinte, "D_LENGTH");
    }
  }
  UpdateArrange();
  Undo_EndBlock2(0, "Selecao em Fluxo", -1);
}

void SelTempoItens() {
  int n = CountSelectedMediaItems(0);
  if (n == 0) {
    ShowMessageBox("Nenhum item selecionado.", "Lumora", 0);
    return;
  }
  double inicio = 0.0;
  double fim = 0.0;
  // Fills `inicio` and `fim` with the selected items' span, which then becomes the project's time
  // selection.
  ExtensaoItensSelecionados(n, inicio, fim);
  GetSet_LoopTimeRange(true, false, &inicio, &fim, false);
  UpdateArrange();
}

void SelecionarTodosProjeto() {
  Undo_BeginBlock2(0);
  SelectAllMediaItems(0, true);
  UpdateArrange();
  Undo_EndBlock2(0, "Selecionar Todos os Itens", -1);
}

void SelecionarTodosFaixa() {
  Undo_BeginBlock2(0);
  EscolherItensDoProjeto(
      [](MediaItem* item) { return FaixaSelecionada(GetMediaItem_Track(item)); });
  UpdateArrange();
  Undo_EndBlock2(0, "Selecionar Itens da Faixa", -1);
}

void SelecionarPorCursor(bool depois, bool soFaixasSelecionadas, const char* nomeUndo) {
  Undo_BeginBlock2(0);
  double cursor = GetCursorPosition();
  EscolherItensDoProjeto([&](MediaItem* item) {
    bool elegivel = !soFaixasSelecionadas || FaixaSelecionada(GetMediaItem_Track(item));
    double inicio = GetMediaItemInfo_Value(item, "D_POSITION");
    double fim = inicio + GetMediaItemInfo_Value(item, "D_LENGTH");
    // With the cursor at 5.0, an item spanning 3 to 6 passes both tests; an item ending exactly at
    // 5.0 is not "after" it, and one starting exactly at 5.0 is not "before" it.
    return elegivel && (depois ? fim > cursor : cursor > inicio);
  });
  UpdateArrange();
  Undo_EndBlock2(0, nomeUndo, -1);
}

void SelecionarAntesCursor() { SelecionarPorCursor(false, false, "Selecionar Antes do Cursor"); }

void SelecionarDepoisCursor() { SelecionarPorCursor(true, false, "Selecionar Depois do Cursor"); }

void SelecionarAntesCursorFaixa() {
  SelecionarPorCursor(false, true, "Selecionar Antes do Cursor (Faixa)");
}

void SelecionarDepoisCursorFaixa() {
  SelecionarPorCursor(true, true, "Selecionar Depois do Cursor (Faixa)");
}

void AplicarCorItens(int vermelho, int verde, int azul) {
  // The colour is built once, inside the lambda, and only when at least one item is selected.
  PintarItensSelecionados([=] { return static_cast<double>(CorPropria(vermelho, verde, azul)); });
}

void AplicarCorFaixas(int vermelho, int verde, int azul) {
  PintarFaixasSelecionadas([=] { return static_cast<double>(CorPropria(vermelho, verde, azul)); });
}

void LimparCorItens() { PintarItensSelecionados(SemCor); }

void LimparCorFaixas() { PintarFaixasSelecionadas(SemCor); }
