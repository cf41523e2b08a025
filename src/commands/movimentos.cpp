#include <cstddef>
#include <unordered_map>
#include <vector>

#include "commands/comandos.h"
#include "core/api_host.h"

namespace {

constexpr int kAcaoDesselecionarFaixas = 40297;
constexpr double kPassoClip = 0.01;
// The neighbour search starts from this start, which no item has.
constexpr double kSemVizinho = -1.0;

// The host numbers tracks from 1; GetTrack counts from 0.
int IndiceFaixa(MediaTrack* faixa) {
  return static_cast<int>(GetMediaTrackInfo_Value(faixa, "IP_TRACKNUMBER")) - 1;
}

double Posicao(MediaItem* item) { return GetMediaItemInfo_Value(item, "D_POSITION"); }

double Comprimento(MediaItem* item) { return GetMediaItemInfo_Value(item, "D_LENGTH"); }

void Posicionar(MediaItem* item, double posicao) {
  SetMediaItemInfo_Value(item, "D_POSITION", posicao);
}

void PassoClip(double passo, const char* nomeUndo) {
  int n = CountSelectedMediaItems(0);
  if (n == 0) return;
  Undo_BeginBlock2(0);
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetSelectedMediaItem(0, i);
    // No floor at 0: the host is handed the position as computed.
    Posicionar(item, Posicao(item) + passo);
  }
  UpdateArrange();
  Undo_EndBlock2(0, nomeUndo, -1);
}

// The unselected item of the track that starts last before `inicio`
// (`esquerda`) or first after it; only starts count, and on equal starts the
// first met in the track's order stays.
MediaItem* Vizinho(MediaTrack* faixa, double inicio, bool esquerda) {
  MediaItem* vizinho = nullptr;
  double candidato = kSemVizinho;
  int n = CountTrackMediaItems(faixa);
  for (int j = 0; j < n; ++j) {
    MediaItem* item = GetTrackMediaItem(faixa, j);
    if (IsMediaItemSelected(item)) continue;
    double p = Posicao(item);
    bool melhor = esquerda ? p < inicio && (candidato == kSemVizinho || p > candidato)
                           : p > inicio && (candidato == kSemVizinho || p < candidato);
    if (melhor) {
      vizinho = item;
      candidato = p;
    }
  }
  return vizinho;
}

// Lays the items end to end from `inicio`, in list order, each after the one
// before it as the host now reports it.
void EncadearAPartirDe(const std::vector<MediaItem*>& itens, double inicio) {
  Posicionar(itens[0], inicio);
  for (std::size_t k = 1; k < itens.size(); ++k) {
    Posicionar(itens[k], Posicao(itens[k - 1]) + Comprimento(itens[k - 1]));
  }
}

// Lays the items end to end so that the last one ends at `fim`.
void EncadearAte(const std::vector<MediaItem*>& itens, double fim) {
  std::size_t ultimo = itens.size() - 1;
  Posicionar(itens[ultimo], fim - Comprimento(itens[ultimo]));
  for (std::size_t k = ultimo; k-- > 0;) {
    Posicionar(itens[k], Posicao(itens[k + 1]) - Comprimento(itens[k]));
  }
}

double FimDosNaoSelecionados() {
  double fim = 0.0;
  int n = CountMediaItems(0);
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetMediaItem(0, i);
    if (IsMediaItemSelected(item)) continue;
    double borda = Posicao(item);
    borda += Comprimento(item);
    if (borda > fim) fim = borda;
  }
  return fim;
}

}  // namespace

void MvClipCima() {
  Undo_BeginBlock2(0);
  int n = CountSelectedMediaItems(0);
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetSelectedMediaItem(0, i);
    int indice = IndiceFaixa(GetMediaItem_Track(item));
    if (indice - 1 >= 0) MoveMediaItemToTrack(item, GetTrack(0, indice - 1));
  }
  UpdateArrange();
  Undo_EndBlock2(0, "Move itens para faixa acima", -1);
}

void MvClipBaixo() {
  Undo_BeginBlock2(0);
  int n = CountSelectedMediaItems(0);
  if (n == 0) {
    Undo_EndBlock2(0, "Move itens para faixa abaixo", -1);
    return;
  }
  // Grouped before anything moves, so items on adjacent tracks go down one
  // track each instead of being carried twice.
  std::unordered_map<MediaTrack*, std::vector<MediaItem*>> grupos;
  for (int i = 0; i < n; ++i) {
    MediaItem* item = GetSelectedMediaItem(0, i);
    grupos[GetMediaItem_Track(item)].push_back(item);
  }
  for (const auto& [faixa, itens] : grupos) {
    int destino = IndiceFaixa(faixa) + 1;
    MediaTrack* alvo = GetTrack(0, destino);
    if (alvo == nullptr) {
      InsertTrackAtIndex(destino, true);
      alvo = GetTrack(0, destino);
    }
    for (MediaItem* item : itens) MoveMediaItemToTrack(item, alvo);
  }
  UpdateArrange();
  Undo_EndBlock2(0, "Move itens para faixa abaixo", -1);
}

void MvPistaCima() {
  Undo_BeginBlock2(0);
  if (MediaTrack* faixa = GetSelectedTrack(0, 0)) {
    int indice = IndiceFaixa(faixa);
    if (indice > 0) ReorderSelectedTracks(indice - 1, 0);
  }
  Undo_EndBlock2(0, "Move Pista para Cima", -1);
}

void MvPistaBaixo() {
  Undo_BeginBlock2(0);
  if (MediaTrack* faixa = GetSelectedTrack(0, 0)) {
    int indice = IndiceFaixa(faixa);
    // Rather than the selected tracks, the one track below is moved above
    // the first selected one, which so ends one place lower.
    if (MediaTrack* abaixo = GetTrack(0, indice + 1)) {
      SetOnlyTrackSelected(abaixo);
      int j = IndiceFaixa(abaixo);
      ReorderSelectedTracks(j - 1, 0);
    }
    ExecutarAcao(kAcaoDesselecionarFaixas);
    SetTrackSelected(faixa, true);
  }
  Undo_EndBlock2(0, "Move Pista para Baixo", -1);
}

void PassoClipEsq() { PassoClip(-kPassoClip, "Move Clip Esq"); }

void PassoClipDir() { PassoClip(kPassoClip, "Move Clip Dir"); }

void ColarClips(bool esquerda) {
  int n = CountSelectedMediaItems(0);
  if (n == 0) return;
  Undo_BeginBlock2(0);
  std::vector<MediaItem*> itens;
  for (int i = 0; i < n; ++i) itens.push_back(GetSelectedMediaItem(0, i));
  OrdenarItensPorPosicao(itens);
  MediaItem* referencia = itens[0];
  MediaTrack* faixa = GetMediaItem_Track(referencia);
  double inicio = Posicao(referencia);

  MediaItem* vizinho = Vizinho(faixa, inicio, esquerda);
  if (esquerda) {
    EncadearAPartirDe(itens, vizinho != nullptr ? Posicao(vizinho) + Comprimento(vizinho) : 0.0);
  } else if (vizinho != nullptr) {
    EncadearAte(itens, Posicao(vizinho));
  } else {
    EncadearAPartirDe(itens, FimDosNaoSelecionados());
  }
  UpdateArrange();
  Undo_EndBlock2(0, esquerda ? "Colar Clips Esquerda" : "Colar Clips Direita", -1);
}

void ColaClipEsq() { ColarClips(true); }

void ColaClipDir() { ColarClips(false); }
