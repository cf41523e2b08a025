/*
 * Transport, recording, navigation and view commands, mostly built on host actions that are run by
 * number through ExecutarAcao. ExecutarGravacao picks one of three paths: if recording, it ends
 * the take and disarms every track; else if some track is armed, it records; else it arms the
 * selected tracks and then records. PararTudo clears the selections, stops playback and disarms
 * every track. Item navigation moves the edit cursor to the nearest item start before it or item
 * end after it, among the items of FaixaAlvo's track or of the whole project. The zoom commands
 * give every track one fixed height and can stretch the view from 0 to just past the last item.
 */
#include <cstdint>
#include <cstring>

#include "commands/comandos.h"
#include "core/api_host.h"

namespace {

// Host action numbers; what each one does belongs to the host.
constexpr int kAcaoAbertura = 40753;
// Switched off by running it again whenever the opening action leaves it on.
constexpr int kAlternadaAbertura = 40145;
constexpr int kEstadoAlternado1161 = 1161;
constexpr int kAcaoDesfaz1161 = 1162;
constexpr int kAcaoGravar = 1013;
constexpr int kAcaoEncerrarGravacao = 40328;
constexpr int kAcaoDesselecionarFaixas = 40297;
constexpr int kAcaoLimparSelecaoTempo = 40020;
constexpr int kAcaoParar = 1016;
constexpr int kAcaoAbrirDiretorio = 42411;
constexpr int kAcaoZoomSelecao = 41622;

// Bits of GetPlayState's result, each tested by masking.
constexpr int kBitTocando = 1;
constexpr int kBitGravando = 4;

// Item edges closer to the cursor than this count as under it, so repeated
// presses step from one edge to the next instead of sticking.
constexpr double kToleranciaCursor = 0.001;

// Written as I_HEIGHTOVERRIDE on every track by ZoomAllFaixas.
constexpr double kAlturaFaixa = 75.0;
// Added past the end of the last item so the stretched view does not stop exactly at that edge.
constexpr double kFolgaFimProjeto = 3.0;

bool FaixaArmada(MediaTrack* faixa) {
  // Only an exact 1.0 counts as armed.
  return GetMediaTrackInfo_Value(faixa, "I_RECARM") == 1.0;
}

bool AlgumaFaixaArmada() {
  int n = CountTracks(0);
  for (int i = 0; i < n; ++i) {
    if (FaixaArmada(GetTrack(0, i))) return true;
  }
  return false;
}

// Walks the candidates of the item navigation: the target track's items, or
// every item of the project when there is no target track.
template <typename Visita>
void ParaCadaItemCandidato(Visita visita) {
  // The target track is decided once per walk, so items are never taken from both scopes.
  MediaTrack* faixa = FaixaAlvo();
  if (faixa != nullptr) {
    int n = CountTrackMediaItems(faixa);
    for (int i = 0; i < n; ++i) visita(GetTrackMediaItem(faixa, i));
  } else {
    int n = CountMediaItems(0);
    for (int i = 0; i < n; ++i) visita(GetMediaItem(0, i));
  }
}

}  // namespace

// Every numbered host action in these commands, ripple ones included, is run through here with
// flag 0.
void ExecutarAcao(int id) { Main_OnCommand(id, 0); }

void PrepararAmbienteGravacao() {
  ExecutarAcao(kAcaoAbertura);
  if (GetToggleCommandState(kAlternadaAbertura) == 1) ExecutarAcao(kAlternadaAbertura);
  // The state of 1161 is switched off by its partner action, not by itself.
  if (GetToggleCommandState(kEstadoAlternado1161) == 1) ExecutarAcao(kAcaoDesfaz1161);

  // The host would otherwise ask after every take whether to keep it.
  int tamanho = 0;
  // Written only when the variable exists and is 4 bytes, matching the 32-bit zero copied into it.
  void* endereco = get_config_var("promptendrec", &tamanho);
  if (endereco != nullptr && tamanho == 4) {
    const std::int32_t zero = 0;
    std::memcpy(endereco, &zero, sizeof zero);
  }
}

bool EstaGravando() { return (GetPlayState() & kBitGravando) == kBitGravando; }

bool GravacaoAtiva() { return GetToggleCommandState(kAcaoGravar) == 1; }

// The play bit may be set during recording too, so the record toggle must also be off for this to
// be true.
bool TocandoSemGravar() {
  return (GetPlayState() & kBitTocando) == kBitTocando && !GravacaoAtiva();
}

void DesarmarTodasFaixas() {
  int n = CountTracks(0);
  for (int i = 0; i < n; ++i) SetMediaTrackInfo_Value(GetTrack(0, i), "I_RECARM", 0.0);
}

void ArmarFaixasSelecionadas() {
  int n = CountSelectedTracks(0);
  for (int i = 0; i < n; ++i) SetMediaTrackInfo_Value(GetSelectedTrack(0, i), "I_RECARM", 1.0);
}

void PararTudo() {
  SelectAllMediaItems(0, false);
  // Selections are cleared before stopping, and tracks are disarmed after it, so no armed track is
  // left once transport stops.
  ExecutarAcao(kAcaoDesselecionarFaixas);
  ExecutarAcao(kAcaoLimparSelecaoTempo);
  ExecutarAcao(kAcaoParar);
  DesarmarTodasFaixas();
  UpdateArrange();
}

void ExecutarGravacao() {
  // Ending the take also disarms everything, so the next press starts again from the track
  // selection.
  if (GetToggleCommandState(kAcaoGravar) == 1) {
    ExecutarAcao(kAcaoEncerrarGravacao);
    DesarmarTodasFaixas();
  } else if (AlgumaFaixaArmada()) {
    ExecutarAcao(kAcaoGravar);
  } else if (CountSelectedTracks(0) == 0) {
    ShowMessageBox("Nenhuma faixa selecionada. Selecione uma faixa para gravar.", "Lumora", 0);
    // Returns before the window refresh, because nothing changed.
    return;
  } else {
    ArmarFaixasSelecionadas();
    ExecutarAcao(kAcaoGravar);
  }
  TrackList_AdjustWindows(false);
  UpdateTimeline();
}

void AbrirDiretorio() { ExecutarAcao(kAcaoAbrirDiretorio); }

MediaTrack* FaixaAlvo() {
  // The first selected item's track takes precedence over any selected track.
  if (CountSelectedMediaItems(0) > 0) return GetMediaItem_Track(GetSelectedMediaItem(0, 0));
  if (CountSelectedTracks(0) > 0) return GetSelectedTrack(0, 0);
  return nullptr;
}

void PrevItemStart() {
  double cursor = GetCursorPosition();
  bool achou = false;
  double melhor = 0.0;
  ParaCadaItemCandidato([&](MediaItem* item) {
    double borda = GetMediaItemInfo_Value(item, "D_POSITION");
    // Takes the latest start that lies more than the tolerance before the cursor. With the cursor
    // at 10.0005, a start at 10.0 fails (9.9995 is not above 10.0), so the cursor steps on to the
    // earlier start.
    if (cursor - kToleranciaCursor > borda && (!achou || borda > melhor)) {
      melhor = borda;
      achou = true;
    }
  });
  // With no earlier start, the cursor goes to the project start.
  SetEditCurPos(achou ? melhor : 0.0, true, false);
}

void NextItemEnd() {
  double cursor = GetCursorPosition();
  bool achou = false;
  double melhor = 0.0;
  ParaCadaItemCandidato([&](MediaItem* item) {
    double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
    double borda = posicao + GetMediaItemInfo_Value(item, "D_LENGTH");
    // Takes the earliest end lying more than the tolerance past the cursor; when none is found the
    // cursor stays where it is.
    if (borda > cursor + kToleranciaCursor && (!achou || borda < melhor)) {
      melhor = borda;
      achou = true;
    }
  });
  if (achou) SetEditCurPos(melhor, true, false);
}

void VerSelecao() {
  Undo_BeginBlock2(0);
  if (CountSelectedMediaItems(0) > 0) {
    ExecutarAcao(kAcaoZoomSelecao);
  } else if (MediaTrack* faixa = GetSelectedTrack(0, 0)) {
    // The host zooms to selected items only, so the track's items are
    // selected just for the length of the action.
    int n = CountTrackMediaItems(faixa);
    // This branch runs only when no item was selected, so deselecting the track's items afterwards
    // restores the selection as it was.
    for (int i = 0; i < n; ++i) SetMediaItemSelected(GetTrackMediaItem(faixa, i), true);
    ExecutarAcao(kAcaoZoomSelecao);
    for (int i = 0; i < n; ++i) SetMediaItemSelected(GetTrackMediaItem(faixa, i), false);
  }
  UpdateArrange();
  Undo_EndBlock2(0, "Ver Selecao", -1);
}

void ZoomAllFaixas(bool esticar) {
  int n = CountTracks(0);
  for (int i = 0; i < n; ++i) {
    MediaTrack* faixa = GetTrack(0, i);
    // Heights are set first and applied by TrackList_AdjustWindows, before the view is stretched.
    if (faixa != nullptr) SetMediaTrackInfo_Value(faixa, "I_HEIGHTOVERRIDE", kAlturaFaixa);
  }
  TrackList_AdjustWindows(false);
  if (esticar) {
    double fim = 0.0;
    for (int i = 0; i < n; ++i) {
      MediaTrack* faixa = GetTrack(0, i);
      if (faixa == nullptr) continue;
      int itens = CountTrackMediaItems(faixa);
      for (int j = 0; j < itens; ++j) {
        MediaItem* item = GetTrackMediaItem(faixa, j);
        double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
        // Example: an item at 12.0 that lasts 30.0 gives 45.0, and the view then spans 0 to 45.
        double borda = posicao + GetMediaItemInfo_Value(item, "D_LENGTH") + kFolgaFimProjeto;
        if (borda > fim) fim = borda;
      }
    }
    double inicio = 0.0;
    GetSet_ArrangeView2(0, true, 0, 0, &inicio, &fim);
    TrackList_AdjustWindows(false);
  }
  UpdateArrange();
}
