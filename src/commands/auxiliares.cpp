#include <algorithm>
#include <cmath>

#include "commands/comandos.h"
#include "core/api_host.h"

bool PosicaoAntes(double a, double b) {
  // A plain `a < b` breaks the sort's ordering rules once a NaN is among the
  // keys, and std::sort may then read past the array.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

void OrdenarItensPorPosicao(std::vector<MediaItem*>& itens) {
  std::sort(itens.begin(), itens.end(), [](MediaItem* a, MediaItem* b) {
    double pa = GetMediaItemInfo_Value(a, "D_POSITION");
    double pb = GetMediaItemInfo_Value(b, "D_POSITION");
    return PosicaoAntes(pa, pb);
  });
}

void ExtensaoItensSelecionados(int n, double& inicio, double& fim) {
  ExtensaoItens(n, GetSelectedMediaItem, inicio, fim);
}

void ExtensaoItens(int n, MediaItem* (*obter)(ReaProject*, int), double& inicio, double& fim) {
  inicio = 1e18;
  fim = 0.0;
  for (int i = 0; i < n; ++i) {
    MediaItem* item = obter(0, i);
    double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
    double comprimento = GetMediaItemInfo_Value(item, "D_LENGTH");
    if (posicao < inicio) inicio = posicao;
    if (posicao + comprimento > fim) fim = posicao + comprimento;
  }
}
