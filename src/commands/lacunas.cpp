#include <cstddef>
#include <vector>

#include "commands/comandos.h"
#include "core/api_host.h"

namespace {

// Length of the overlap and of the automatic fades at each joint.
constexpr double kCrossfade = 0.005;

// Pulls each item, in position order, back to the end of the one before it.
// An item that touches or overlaps its predecessor stays; the running end is
// then its own end, even when that lies before the predecessor's.
void FecharLacunasEmOrdem(std::vector<MediaItem*>& itens) {
  if (itens.empty()) return;
  OrdenarItensPorPosicao(itens);
  double fim = GetMediaItemInfo_Value(itens[0], "D_POSITION");
  fim += GetMediaItemInfo_Value(itens[0], "D_LENGTH");
  for (std::size_t k = 1; k < itens.size(); ++k) {
    MediaItem* item = itens[k];
    if (GetMediaItemInfo_Value(item, "D_POSITION") - fim > 0.0) {
      SetMediaItemInfo_Value(item, "D_POSITION", fim);
    }
    double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
    fim = posicao + GetMediaItemInfo_Value(item, "D_LENGTH");
  }
}

void FadeEntrada(MediaItem* item) {
  SetMediaItemInfo_Value(item, "D_FADEINLEN_AUTO", kCrossfade);
  SetMediaItemInfo_Value(item, "D_FADEINDIR", 0.0);
}

void FadeSaida(MediaItem* item) {
  SetMediaItemInfo_Value(item, "D_FADEOUTLEN_AUTO", kCrossfade);
  SetMediaItemInfo_Value(item, "D_FADEOUTDIR", 0.0);
}

}  // namespace

void FechaLacuna() {
  int n = CountSelectedMediaItems(0);
  if (n < 2) {
    ShowMessageBox("Selecione mais de 2 itens na mesma trilha para usar este script.", "Erro", 0);
    return;
  }
  Undo_BeginBlock2(0);
  std::vector<MediaItem*> itens;
  MediaTrack* referencia = nullptr;
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetSelectedMediaItem(0, i);
    MediaTrack* faixa = GetMediaItem_Track(item);
    if (i == 0) {
      referencia = faixa;
    } else if (faixa != referencia) {
      ShowMessageBox("Os itens selecionados devem estar na mesma trilha.", "Erro", 0);
      Undo_EndBlock2(0, "Fechar Lacuna", -1);
      return;
    }
    itens.push_back(item);
  }
  FecharLacunasEmOrdem(itens);
  UpdateArrange();
  Undo_EndBlock2(0, "Fechar Lacunas", -1);
}

void FechaLacunaSubsequente() {
  if (CountSelectedMediaItems(0) == 0) {
    ShowMessageBox("Selecione pelo menos 1 item para usar este script.", "Erro", 0);
    return;
  }
  Undo_BeginBlock2(0);
  MediaItem* primeiro = GetSelectedMediaItem(0, 0);
  MediaTrack* faixa = GetMediaItem_Track(primeiro);
  double inicio = GetMediaItemInfo_Value(primeiro, "D_POSITION");

  // The selection is rebuilt from the track so that items that were not
  // selected, but follow the first one, take part too.
  SelectAllMediaItems(0, false);
  int naFaixa = CountTrackMediaItems(faixa);
  for (int j = 0; j < naFaixa; ++j) {
    MediaItem* item = GetTrackMediaItem(faixa, j);
    if (GetMediaItemInfo_Value(item, "D_POSITION") >= inicio) SetMediaItemSelected(item, true);
  }
  std::vector<MediaItem*> itens;
  int n = CountSelectedMediaItems(0);
  for (int i = 0; i < n; ++i) itens.push_back(GetSelectedMediaItem(0, i));
  FecharLacunasEmOrdem(itens);

  SelectAllMediaItems(0, false);
  SetMediaItemSelected(primeiro, true);
  UpdateArrange();
  Undo_EndBlock2(0, "Fechar Lacunas Subsequentes", -1);
}

void JuntaClipCrossfade() {
  int n = CountSelectedMediaItems(0);
  if (n == 0) {
    ShowMessageBox("Selecione pelo menos um item.", "Erro", 0);
    return;
  }
  if (n == 1) {
    MediaItem* item = GetSelectedMediaItem(0, 0);
    FadeEntrada(item);
    FadeSaida(item);
    UpdateArrange();
    return;
  }
  for (int i = 0; i < n; ++i) {
    MediaItem* atual = GetSelectedMediaItem(0, i);
    if (i == 0) FadeEntrada(atual);
    if (i == n - 1) FadeSaida(atual);
    if (i < n - 1) {
      MediaItem* proximo = GetSelectedMediaItem(0, i + 1);
      double posicao = GetMediaItemInfo_Value(atual, "D_POSITION");
      double alvo = posicao + GetMediaItemInfo_Value(atual, "D_LENGTH") - kCrossfade;
      if (GetMediaItemInfo_Value(proximo, "D_POSITION") > alvo) {
        SetMediaItemPosition(proximo, alvo, false);
      }
      SetMediaItemInfo_Value(atual, "D_FADEOUTLEN_AUTO", kCrossfade);
      SetMediaItemInfo_Value(proximo, "D_FADEINLEN_AUTO", kCrossfade);
      SetMediaItemInfo_Value(atual, "D_FADEOUTDIR", 0.0);
      SetMediaItemInfo_Value(proximo, "D_FADEINDIR", 0.0);
    }
  }
  UpdateArrange();
}
