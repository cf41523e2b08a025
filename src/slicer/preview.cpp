#include "slicer/preview.h"

#include <cmath>
#include <cstddef>
#include <exception>
#include <vector>

#include "core/api_host.h"
#include "slicer/bounce_entrada.h"
#include "slicer/fatiador.h"

namespace {

// Position and length tolerance when a remembered item is looked for again.
constexpr double kToleranciaGeometria = 0.001;
constexpr int kMaximoDesfazerPreview = 64;

// Created empty when the module is loaded and kept between stays in slicer
// mode; it holds no item handles, only where the items were.
std::vector<ItemSelecaoSalvo> SelecaoSalva;
bool PreviewAtivo = false;

bool MesmaGeometria(MediaItem* item, const ItemSelecaoSalvo& salvo) {
  return std::fabs(GetMediaItemInfo_Value(item, "D_POSITION") - salvo.posicao) <
             kToleranciaGeometria &&
         std::fabs(GetMediaItemInfo_Value(item, "D_LENGTH") - salvo.comprimento) <
             kToleranciaGeometria;
}

}  // namespace

void SalvarSelecao() {
  SelecaoSalva.clear();
  const int n = CountSelectedMediaItems(0);
  if (n <= 0) return;
  try {
    SelecaoSalva.reserve(static_cast<std::size_t>(n));
  } catch (const std::exception&) {
    // Out of memory: nothing is remembered, so the tries find nothing to
    // slice rather than a part of the selection.
    return;
  }
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetSelectedMediaItem(0, i);
    MediaTrack* faixa = GetMediaItem_Track(item);
    const double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
    const double comprimento = GetMediaItemInfo_Value(item, "D_LENGTH");
    SelecaoSalva.push_back({faixa, posicao, comprimento});
  }
}

void RestaurarSelecao() {
  SelectAllMediaItems(0, false);
  for (const ItemSelecaoSalvo& salvo : SelecaoSalva) {
    // The track may have gone with an undo since the selection was saved.
    if (!ValidatePtr(salvo.faixa, "MediaTrack*")) continue;
    const int total = CountTrackMediaItems(salvo.faixa);
    for (int j = 0; j < total; ++j) {
      MediaItem* item = GetTrackMediaItem(salvo.faixa, j);
      if (MesmaGeometria(item, salvo)) {
        SetMediaItemSelected(item, true);
        break;
      }
    }
  }
}

bool ObterPreviewAtivo() { return PreviewAtivo; }

void DefinirPreviewAtivo(bool ativo) { PreviewAtivo = ativo; }

void DesfazerPreviewFatiador() {
  DesfazerPassosComNome(kNomeUndoPreview, kMaximoDesfazerPreview);
  PreviewAtivo = false;
}

void AtualizarPreviewFatiador(bool fecharLacunas, int blocoMs, double thresholdDb) {
  DesfazerPreviewFatiador();
  RestaurarSelecao();
  // The slicer's own message for an empty selection is not for a try.
  if (CountSelectedMediaItems(0) <= 0) {
    UpdateArrange();
    return;
  }
  PreviewAtivo = Lumora_AutoSplit(fecharLacunas, blocoMs, thresholdDb);
  UpdateArrange();
}

void CancelarFatiador() {
  DesfazerPreviewFatiador();
  DesfazerBounceEntrada();
  RestaurarSelecao();
  UpdateArrange();
}
