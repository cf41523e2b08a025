#include "slicer/fatiador.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <unordered_map>

#include "core/api_host.h"

namespace {

constexpr int kFramesPorBloco = 65536;
constexpr int kBlocoMsPadrao = 55;
constexpr int kTaxaPadrao = 44100;
constexpr int kCanaisPadrao = 2;
constexpr double kComprimentoMinimo = 0.05;
// Silences this short are not worth a cut; the same margin snaps a cut that
// lands next to the item's edge onto the edge itself.
constexpr double kMargemCorte = 0.001;
constexpr double kSobreposicao = 0.005;

// Releases the accessor on every way out of the analysis, an allocation
// failure included: the host keeps the source open while an accessor lives.
class AcessorAudio {
 public:
  explicit AcessorAudio(AudioAccessor* acessor) : acessor_(acessor) {}
  ~AcessorAudio() {
    if (acessor_) DestroyAudioAccessor(acessor_);
  }
  AcessorAudio(const AcessorAudio&) = delete;
  AcessorAudio& operator=(const AcessorAudio&) = delete;
  AudioAccessor* get() const { return acessor_; }

 private:
  AudioAccessor* acessor_;
};

// Largest absolute sample of a run; a sample that is not a number counts as
// silence. Four running peaks keep the comparisons independent of each other.
double PicoAbsoluto(const double* amostras, std::size_t quantidade) {
  double p0 = 0.0, p1 = 0.0, p2 = 0.0, p3 = 0.0;
  std::size_t i = 0;
  for (; i + 4 <= quantidade; i += 4) {
    const double a0 = std::fabs(amostras[i]);
    const double a1 = std::fabs(amostras[i + 1]);
    const double a2 = std::fabs(amostras[i + 2]);
    const double a3 = std::fabs(amostras[i + 3]);
    p0 = a0 > p0 ? a0 : p0;
    p1 = a1 > p1 ? a1 : p1;
    p2 = a2 > p2 ? a2 : p2;
    p3 = a3 > p3 ? a3 : p3;
  }
  for (; i < quantidade; ++i) {
    const double a = std::fabs(amostras[i]);
    p0 = a > p0 ? a : p0;
  }
  return std::max(std::max(p0, p1), std::max(p2, p3));
}

struct ParametrosItem {
  int taxa;
  int canais;
  std::int64_t totalFrames;
  std::int64_t janela;          // W
  std::int64_t silencioMinimo;  // M
};

// Past 2^53 frames a block's start is no longer exact in the double time the
// host is asked at (at 44.1 kHz that is thousands of years, so no recording).
constexpr double kFramesExatos = 9007199254740992.0;

// Frame counts are 64-bit: a 32-bit count ends at 13.5 hours at 44.1 kHz and
// at 3.1 hours at 192 kHz, well within a day's recording. A length with more
// frames than kFramesExatos, or no number at all, is refused rather than read
// at the wrong times.
bool CalcularFrames(double comprimento, int taxa, double silencioMinimoSeg,
                    ParametrosItem& parametros) {
  const double total = std::ceil(comprimento * taxa);
  if (!(total <= kFramesExatos)) return false;
  parametros.totalFrames = static_cast<std::int64_t>(total);
  parametros.janela = std::max<std::int64_t>(1, static_cast<std::int64_t>(taxa * 0.01));
  // At most 2^31 ms at 2^31 Hz, far inside a 64-bit count.
  const double minimo = std::ceil(silencioMinimoSeg * taxa);
  parametros.silencioMinimo = std::max<std::int64_t>(1, static_cast<std::int64_t>(minimo));
  return true;
}

// False when the host could not read a block ("-1 on error",
// GetAudioAccessorSamples): what it holds is unknown, so none of it may be
// taken for silence.
bool AnalisarItem(AudioAccessor* acessor, double inicioAcessor, const ParametrosItem& p,
                  double amplitudePiso, std::vector<double>& buffer,
                  std::vector<RegiaoSom>& regioes) {
  const std::size_t canais = static_cast<std::size_t>(p.canais);
  buffer.resize(canais * kFramesPorBloco);
  EstadoAnaliseItem estado;
  for (std::int64_t b = 0; b < p.totalFrames;) {
    const int k = static_cast<int>(std::min<std::int64_t>(kFramesPorBloco, p.totalFrames - b));
    const double tempo = inicioAcessor + static_cast<double>(b) / p.taxa;
    // The host "stops writing to the buffer once it reaches the item's end,
    // everything from that point to sampleCount is garbage" (SWS,
    // BR_Loudness.cpp): here an earlier block's audio. Only the block that
    // reaches the item's end holds frames past it; every frame of an earlier
    // block lies a whole frame or more inside the item and is written.
    const std::size_t amostras = static_cast<std::size_t>(k) * canais;
    if (b + k == p.totalFrames) std::fill_n(buffer.begin(), amostras, 0.0);
    const int lidos = GetAudioAccessorSamples(acessor, p.taxa, p.canais, tempo, k, buffer.data());
    if (lidos < 0) return false;
    // A block without audio counts as silence, whatever was left in it.
    if (lidos == 0) std::fill_n(buffer.begin(), amostras, 0.0);
    // Whole runs of a window at a time; windows carry on across blocks.
    for (int i = 0; i < k;) {
      if (estado.framesJanela == 0) estado.inicioJanela = b + i;
      const int n =
          static_cast<int>(std::min<std::int64_t>(p.janela - estado.framesJanela, k - i));
      const double pico = PicoAbsoluto(buffer.data() + static_cast<std::size_t>(i) * canais,
                                       static_cast<std::size_t>(n) * canais);
      if (pico > estado.picoJanela) estado.picoJanela = pico;
      estado.framesJanela += n;
      i += n;
      if (estado.framesJanela == p.janela)
        FecharJanelaAnalise(estado, regioes, amplitudePiso, p.silencioMinimo, b + i);
    }
    b += k;
  }
  if (estado.framesJanela > 0)
    FecharJanelaAnalise(estado, regioes, amplitudePiso, p.silencioMinimo, p.totalFrames);
  if (estado.inicioTrecho >= 0) regioes.push_back({estado.inicioTrecho, estado.fimTrecho});
  return true;
}

void MontarSilencios(const std::vector<RegiaoSom>& regioes, const ParametrosItem& p,
                     std::vector<IntervaloSilencio>& silencios) {
  const double taxa = p.taxa;
  auto acrescentar = [&](std::int64_t de, std::int64_t ate) {
    const IntervaloSilencio intervalo{static_cast<double>(de) / taxa,
                                      static_cast<double>(ate) / taxa};
    if (intervalo.fim - intervalo.inicio > kMargemCorte) silencios.push_back(intervalo);
  };
  std::int64_t c = 0;
  for (const RegiaoSom& regiao : regioes) {
    if (regiao.inicio > c) acrescentar(c, regiao.inicio);
    c = regiao.fim;
  }
  if (p.totalFrames > c) acrescentar(c, p.totalFrames);
}

// From the last silence to the first, so the item handle always holds the part
// before every cut still to come.
void CortarSilencios(MediaItem* item, double posicao, double comprimento,
                     const std::vector<IntervaloSilencio>& silencios) {
  MediaTrack* faixa = GetMediaItem_Track(item);
  const double fimItem = posicao + comprimento;
  for (auto it = silencios.rbegin(); it != silencios.rend(); ++it) {
    double gs = posicao + it->inicio;
    double ge = posicao + it->fim;
    if (ge >= fimItem - kMargemCorte) ge = fimItem;
    if (posicao + kMargemCorte >= gs) gs = posicao;
    MediaItem* apagar = item;
    if (fimItem > ge) {
      MediaItem* direita = SplitMediaItem(item, ge);
      // Without a cut at the silence's end, whatever would be deleted below
      // also holds the sound after the silence: that silence stays instead.
      if (!direita) continue;
      SetMediaItemSelected(direita, true);
    }
    if (gs > posicao) apagar = SplitMediaItem(item, gs);
    if (apagar) DeleteTrackMediaItem(faixa, apagar);
  }
}

void FatiarItem(MediaItem* item, double amplitudePiso, double silencioMinimoSeg,
                std::vector<double>& buffer) {
  MediaItem_Take* take = GetActiveTake(item);
  if (!take) return;
  const double comprimento = GetMediaItemInfo_Value(item, "D_LENGTH");
  const double posicao = GetMediaItemInfo_Value(item, "D_POSITION");
  if (comprimento < kComprimentoMinimo) return;

  std::vector<RegiaoSom> regioes;
  ParametrosItem p{};
  {
    AcessorAudio acessor(CreateTakeAudioAccessor(take));
    if (!acessor.get()) return;
    PCM_source* fonte = GetMediaItemTake_Source(take);
    const int taxa = fonte ? GetMediaSourceSampleRate(fonte) : 0;
    const int canais = fonte ? GetMediaSourceNumChannels(fonte) : 0;
    p.taxa = taxa > 0 ? taxa : kTaxaPadrao;
    p.canais = canais > 0 ? canais : kCanaisPadrao;
    const double inicioAcessor = GetAudioAccessorStartTime(acessor.get());
    if (!CalcularFrames(comprimento, p.taxa, silencioMinimoSeg, p)) return;
    // Unreadable audio is passed over whole, as an item without an accessor is.
    if (!AnalisarItem(acessor.get(), inicioAcessor, p, amplitudePiso, buffer, regioes)) return;
  }
  // An item that never reaches the floor is left whole.
  if (regioes.empty()) return;

  std::vector<IntervaloSilencio> silencios;
  MontarSilencios(regioes, p, silencios);
  if (silencios.empty()) return;
  CortarSilencios(item, posicao, comprimento, silencios);
}

void DefinirFadeEntrada(MediaItem* item) {
  SetMediaItemInfo_Value(item, "D_FADEINLEN_AUTO", kSobreposicao);
  SetMediaItemInfo_Value(item, "D_FADEINDIR", 0.0);
}

void DefinirFadeSaida(MediaItem* item) {
  SetMediaItemInfo_Value(item, "D_FADEOUTLEN_AUTO", kSobreposicao);
  SetMediaItemInfo_Value(item, "D_FADEOUTDIR", 0.0);
}

// Pulls each selected item of a track back onto its predecessor with a 5 ms
// overlap and gives every one short fades at both ends.
void FecharLacunasSelecionadas() {
  const int m = CountSelectedMediaItems(0);
  if (m <= 1) return;
  std::vector<MediaItem*> itens;
  itens.reserve(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) itens.push_back(GetSelectedMediaItem(0, i));
  std::sort(itens.begin(), itens.end(), CompararPosicaoItem);

  std::unordered_map<MediaTrack*, std::vector<MediaItem*>> porFaixa;
  for (MediaItem* item : itens) porFaixa[GetMediaItem_Track(item)].push_back(item);

  for (auto& entrada : porFaixa) {
    std::vector<MediaItem*>& lista = entrada.second;
    for (std::size_t i = 0; i < lista.size(); ++i) {
      if (i == 0) DefinirFadeEntrada(lista[0]);
      if (i + 1 == lista.size()) DefinirFadeSaida(lista[i]);
      if (i + 1 < lista.size()) {
        MediaItem* atual = lista[i];
        MediaItem* proximo = lista[i + 1];
        // Read after the previous step, which may have pulled this item back.
        const double alvo = GetMediaItemInfo_Value(atual, "D_POSITION") +
                            GetMediaItemInfo_Value(atual, "D_LENGTH") - kSobreposicao;
        if (GetMediaItemInfo_Value(proximo, "D_POSITION") > alvo)
          SetMediaItemPosition(proximo, alvo, false);
        SetMediaItemInfo_Value(atual, "D_FADEOUTLEN_AUTO", kSobreposicao);
        SetMediaItemInfo_Value(proximo, "D_FADEINLEN_AUTO", kSobreposicao);
        SetMediaItemInfo_Value(atual, "D_FADEOUTDIR", 0.0);
        SetMediaItemInfo_Value(proximo, "D_FADEINDIR", 0.0);
      }
    }
  }
}

}  // namespace

void FecharJanelaAnalise(EstadoAnaliseItem& estado, std::vector<RegiaoSom>& regioes,
                         double amplitudePiso, std::int64_t silencioMinimoFrames,
                         std::int64_t fimJanela) {
  if (estado.picoJanela >= amplitudePiso) {
    if (estado.inicioTrecho < 0) estado.inicioTrecho = estado.inicioJanela;
    estado.fimTrecho = fimJanela;
    estado.framesQuietos = 0;
  } else if (estado.inicioTrecho >= 0) {
    estado.framesQuietos += fimJanela - estado.inicioJanela;
    if (estado.framesQuietos >= silencioMinimoFrames) {
      regioes.push_back({estado.inicioTrecho, estado.fimTrecho});
      estado.inicioTrecho = -1;
      estado.fimTrecho = -1;
      estado.framesQuietos = 0;
    }
  }
  estado.picoJanela = 0.0;
  estado.framesJanela = 0;
}

bool CompararPosicaoItem(MediaItem* a, MediaItem* b) {
  const double pa = GetMediaItemInfo_Value(a, "D_POSITION");
  const double pb = GetMediaItemInfo_Value(b, "D_POSITION");
  // A position that is not a number would compare equal to every other one and
  // leave the sort without a consistent order; it goes after all the numbers.
  if (std::isnan(pa) || std::isnan(pb)) return !std::isnan(pa) && std::isnan(pb);
  return pa < pb;
}

LUMORA_EXPORT bool Lumora_AutoSplit(bool fecharLacunas, int blocoMs, double thresholdDb) {
  if (!ApiHostCompleta()) return false;
  const double amplitudePiso = std::pow(10.0, thresholdDb / 20.0);
  const double silencioMinimoSeg = (blocoMs > 0 ? blocoMs : kBlocoMsPadrao) / 1000.0;

  const int n = CountSelectedMediaItems(0);
  if (n == 0) {
    ShowMessageBox("Selecione itens de audio.", "A.SPLIT", 0);
    return false;
  }

  Undo_BeginBlock2(0);
  PreventUIRefresh(1);
  bool concluido = true;
  try {
    // The items the cuts create are selected too, so the selection is taken
    // once before any cut.
    std::vector<MediaItem*> itens;
    itens.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) itens.push_back(GetSelectedMediaItem(0, i));
    std::vector<double> buffer;
    for (MediaItem* item : itens) FatiarItem(item, amplitudePiso, silencioMinimoSeg, buffer);
    if (fecharLacunas) FecharLacunasSelecionadas();
  } catch (const std::exception&) {
    // Out of memory: nothing may unwind into the host. What was cut so far
    // stays in the step below, so one undo takes it back.
    concluido = false;
  }
  PreventUIRefresh(-1);
  UpdateArrange();
  Undo_EndBlock2(0, kNomeUndoPreview, -1);
  return concluido;
}
