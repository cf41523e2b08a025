#include "commands/comandos.h"
#include "core/api_host.h"

namespace {

// Host action numbers; what each one does belongs to the host.
constexpr int kAcaoColarItens = 40362;
constexpr int kAcaoRenderEstereo = 41993;
constexpr int kAcaoRenderMono = 40361;
constexpr int kAcaoAlternadaTakes = 40435;
constexpr int kAcaoEnvelopeVolumeTake = 40693;
constexpr int kAcaoRenderizar = 42230;

// "RENDER_BOUNDSFLAG": 3 renders every region, 2 the time selection (1 would
// be the whole project from time 0, whatever the selection).
constexpr double kLimitesRegioes = 3.0;
constexpr double kLimitesSelecaoTempo = 2.0;

// Several selected items are first glued into one, so the render that follows
// makes a single new item of them.
void ColarSeVarios() {
  if (CountSelectedMediaItems(0) > 1) ExecutarAcao(kAcaoColarItens);
}

// What every glue command does after the host's actions, on the selection
// those actions left.
void ArrumarDepoisDoRender() {
  DesativarFxFaixasDosItens();
  AtivarUltimaTake();
}

int CanaisDaPrimeiraTake(MediaItem_Take* take) {
  PCM_source* fonte = GetMediaItemTake_Source(take);
  return fonte != nullptr ? GetMediaSourceNumChannels(fonte) : 0;
}

void Renderizar(double limites) {
  GetSetProjectInfo(0, "RENDER_BOUNDSFLAG", limites, true);
  ExecutarAcao(kAcaoRenderizar);
}

}  // namespace

void DesativarFxFaixasDosItens() {
  int n = CountSelectedMediaItems(0);
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetSelectedMediaItem(0, i);
    if (item == nullptr) continue;
    MediaTrack* faixa = GetMediaItem_Track(item);
    if (faixa == nullptr) continue;
    SetMediaTrackInfo_Value(faixa, "I_FXEN", 0.0);
  }
}

void AtivarUltimaTake() {
  if (GetToggleCommandState(kAcaoAlternadaTakes) == 1) ExecutarAcao(kAcaoAlternadaTakes);
  int n = CountSelectedMediaItems(0);
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetSelectedMediaItem(0, i);
    if (item == nullptr) continue;
    int takes = CountTakes(item);
    if (takes < 1) continue;
    // The host appends the rendered take last.
    MediaItem_Take* ultima = GetTake(item, takes - 1);
    if (ultima != nullptr) SetActiveTake(ultima);
  }
  UpdateArrange();
}

void BounceInteligente() {
  ColarSeVarios();
  MediaItem* item = GetSelectedMediaItem(0, 0);
  MediaItem_Take* take = item != nullptr ? GetActiveTake(item) : nullptr;
  if (take != nullptr) {
    ExecutarAcao(CanaisDaPrimeiraTake(take) >= 2 ? kAcaoRenderEstereo : kAcaoRenderMono);
  }
  ArrumarDepoisDoRender();
}

void StereoRender() {
  ColarSeVarios();
  ExecutarAcao(kAcaoRenderEstereo);
  ArrumarDepoisDoRender();
}

void MonoRender() {
  ColarSeVarios();
  ExecutarAcao(kAcaoRenderMono);
  ArrumarDepoisDoRender();
}

void VolEnvelope() {
  MediaItem* item = GetSelectedMediaItem(0, 0);
  if (item == nullptr) {
    ShowMessageBox("Nenhum item de midia selecionado.", "Erro", 0);
    return;
  }
  if (GetActiveTake(item) == nullptr) {
    ShowMessageBox("Nenhuma take ativa.", "Erro", 0);
    return;
  }
  Undo_BeginBlock2(0);
  // The host's action works on every selected item; the envelope goes on the
  // first one only.
  SelectAllMediaItems(0, false);
  SetMediaItemSelected(item, true);
  ExecutarAcao(kAcaoEnvelopeVolumeTake);
  Undo_EndBlock2(0, "Acionar Take Volume Envelope", -1);
  UpdateArrange();
}

void RenderProjeto() {
  int marcadores = 0;
  int regioes = 0;
  CountProjectMarkers(0, &marcadores, &regioes);
  double inicio = 0.0;
  double fim = 0.0;
  GetSet_LoopTimeRange(false, false, &inicio, &fim, false);

  if (regioes > 0) {
    GetSetProjectInfo(0, "RENDER_BOUNDSFLAG", kLimitesRegioes, true);
    char padrao[] = "$region";
    GetSetProjectInfo_String(0, "RENDER_PATTERN", padrao, true);
    ExecutarAcao(kAcaoRenderizar);
    return;
  }
  if (fim > inicio) {
    Renderizar(kLimitesSelecaoTempo);
    return;
  }
  int n = CountMediaItems(0);
  if (n == 0) {
    ShowMessageBox("Projeto vazio.", "Lumora", 0);
    return;
  }
  double primeiro = 0.0;
  double ultimo = 0.0;
  ExtensaoItens(n, GetMediaItem, primeiro, ultimo);
  GetSet_LoopTimeRange(true, false, &primeiro, &ultimo, false);
  Renderizar(kLimitesSelecaoTempo);
}
