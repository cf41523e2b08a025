#include "slicer/bounce_entrada.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <vector>

#include "core/api_host.h"

namespace {

// The host's bounce of the selected items into new ones: "Item: Glue items,
// ignoring time selection". Plain "Item: Glue items" (41588) glues only the
// part inside a time selection, which would cut the widened item there.
constexpr int kAcaoBounce = 40362;
// How far a new item may start from the widened item's start and still be
// taken for its bounce.
constexpr double kToleranciaInicio = 0.01;
constexpr int kMaximoDesfazerBounce = 8;

// True while the last input bounce's undo step is expected on the history.
bool BounceEntradaAtivo = false;

// A rate that is not a positive number plays as 1.0.
double TaxaEfetiva(double taxa) { return taxa > 0.0 ? taxa : 1.0; }

// Hidden audio limited to `margem`. Neither a margin that is no positive
// number nor hidden audio that is none may widen an item by a negative amount:
// that would shrink it and push the start offset past the item's audio.
double LimitarExtensao(double oculto, double margem) {
  double extensao = oculto > 0.0 ? oculto : 0.0;
  if (!(extensao <= margem)) extensao = margem;
  return extensao > 0.0 ? extensao : 0.0;
}

bool MontarRegistro(MediaItem* item, double margem, RegistroBounce& registro) {
  MediaItem_Take* take = GetActiveTake(item);
  if (!take) return false;
  const double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
  const double comprimento = GetMediaItemInfo_Value(item, "D_LENGTH");
  const double inicioFonte = GetMediaItemTakeInfo_Value(take, "D_STARTOFFS");
  const double taxa = TaxaEfetiva(GetMediaItemTakeInfo_Value(take, "D_PLAYRATE"));

  // A length in beats is taken as seconds, as the host gives no tempo here.
  double comprimentoFonte = 0.0;
  if (PCM_source* fonte = GetMediaItemTake_Source(take)) {
    bool emBatidas = false;
    comprimentoFonte = GetMediaSourceLength(fonte, &emBatidas);
  }
  const double ocultoAntes = inicioFonte / taxa;
  const double ocultoDepois =
      comprimentoFonte > 0.0 ? (comprimentoFonte - (inicioFonte + comprimento * taxa)) / taxa : 0.0;

  double esquerda = LimitarExtensao(ocultoAntes, margem);
  const double direita = LimitarExtensao(ocultoDepois, margem);
  // The widened item starts at project time 0 at the earliest.
  if (posicao - esquerda < 0.0) esquerda = posicao > 0.0 ? posicao : 0.0;

  MediaTrack* faixa = GetMediaItem_Track(item);
  registro = {item, faixa, posicao, comprimento, esquerda, direita, posicao - esquerda, false};
  return true;
}

void Alargar(const RegistroBounce& r) {
  MediaItem_Take* take = GetActiveTake(r.item);
  if (!take) return;
  const double inicioFonte = GetMediaItemTakeInfo_Value(take, "D_STARTOFFS");
  const double taxa = TaxaEfetiva(GetMediaItemTakeInfo_Value(take, "D_PLAYRATE"));
  double novoInicio = inicioFonte - r.extensaoEsquerda * taxa;
  if (novoInicio < 0.0) novoInicio = 0.0;
  SetMediaItemTakeInfo_Value(take, "D_STARTOFFS", novoInicio);
  SetMediaItemInfo_Value(r.item, "D_POSITION", r.novaPosicao);
  SetMediaItemInfo_Value(r.item, "D_LENGTH",
                         r.comprimento + r.extensaoEsquerda + r.extensaoDireita);
}

// The new items are all matched before any is narrowed. Narrowing moves an
// item, and the host keeps the selection in position order, so walking the
// selection by index while moving its items would visit one new item twice
// and leave another one widened.
void Estreitar(std::vector<RegistroBounce>& registros, std::vector<MediaItem*>& novos) {
  const int m = CountSelectedMediaItems(0);
  for (int j = 0; j < m; ++j) {
    MediaItem* item = GetSelectedMediaItem(0, j);
    MediaTrack* faixa = GetMediaItem_Track(item);
    const double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
    for (std::size_t k = 0; k < registros.size(); ++k) {
      RegistroBounce& r = registros[k];
      if (r.aplicado || r.faixa != faixa) continue;
      if (!(std::fabs(posicao - r.novaPosicao) <= kToleranciaInicio)) continue;
      r.aplicado = true;
      novos[k] = item;
      break;
    }
  }
  for (std::size_t k = 0; k < registros.size(); ++k) {
    MediaItem* item = novos[k];
    if (!item) continue;
    const RegistroBounce& r = registros[k];
    // The bounced audio starts at the widened start, so the left handle is
    // exactly the offset that shows the item's audio where it was.
    if (MediaItem_Take* take = GetActiveTake(item)) {
      SetMediaItemTakeInfo_Value(take, "D_PLAYRATE", 1.0);
      SetMediaItemTakeInfo_Value(take, "D_STARTOFFS", r.extensaoEsquerda);
    }
    SetMediaItemInfo_Value(item, "D_POSITION", r.posicao);
    SetMediaItemInfo_Value(item, "D_LENGTH", r.comprimento);
  }
}

}  // namespace

bool BounceEntradaFatiador(double margem) {
  BounceEntradaAtivo = false;
  const int n = CountSelectedMediaItems(0);
  if (n <= 0) return false;

  std::vector<RegistroBounce> registros;
  std::vector<MediaItem*> novos;
  try {
    registros.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      RegistroBounce registro{};
      if (MontarRegistro(GetSelectedMediaItem(0, i), margem, registro))
        registros.push_back(registro);
    }
    // Taken before the undo block opens, so nothing allocates inside it.
    novos.assign(registros.size(), nullptr);
  } catch (const std::exception&) {
    // Out of memory before anything changed: refused like an empty selection.
    return false;
  }
  if (registros.empty()) return false;

  Undo_BeginBlock2(0);
  PreventUIRefresh(1);
  for (const RegistroBounce& r : registros) Alargar(r);
  // Items without an active take stay selected and are bounced with the rest.
  Main_OnCommand(kAcaoBounce, 0);
  Estreitar(registros, novos);
  PreventUIRefresh(-1);
  UpdateArrange();
  Undo_EndBlock2(0, kNomeUndoBounceEntrada, -1);

  BounceEntradaAtivo = true;
  return true;
}

void DesfazerBounceEntrada() {
  if (!BounceEntradaAtivo) return;
  DesfazerPassosComNome(kNomeUndoBounceEntrada, kMaximoDesfazerBounce);
  BounceEntradaAtivo = false;
}

void LimparBounceEntradaAtivo() { BounceEntradaAtivo = false; }

int DesfazerPassosComNome(const char* nome, int maximo) {
  int desfeitos = 0;
  for (; desfeitos < maximo; ++desfeitos) {
    const char* passo = Undo_CanUndo2(0);
    if (!passo || !std::strstr(passo, nome)) break;
    Undo_DoUndo2(0);
  }
  return desfeitos;
}
