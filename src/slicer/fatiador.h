// The automatic slicer: cuts the silences out of the selected audio items.
#pragma once

#include <cstdint>
#include <vector>

#include "core/funcoes_host.h"

LUMORA_EXPORT bool Lumora_AutoSplit(bool fecharLacunas, int blocoMs, double thresholdDb);

// The name of the slicer's undo step, by which its tries are found again.
inline constexpr char kNomeUndoPreview[] = "Fatiador Preview";

// A stretch of sound: frames [inicio, fim) from the start of the item's audio.
// Frame counts are 64-bit: at 44.1 kHz a 32-bit count ends at 13.5 hours.
struct RegiaoSom {
  std::int64_t inicio;
  std::int64_t fim;
};

// A silence to cut, in seconds from the item's start.
struct IntervaloSilencio {
  double inicio;
  double fim;
};

// Where the analysis of one item stands between two windows.
struct EstadoAnaliseItem {
  double picoJanela = 0.0;
  std::int64_t framesJanela = 0;
  std::int64_t inicioJanela = 0;
  std::int64_t inicioTrecho = -1;  // -1 while no stretch of sound is open
  std::int64_t fimTrecho = -1;
  std::int64_t framesQuietos = 0;  // quiet frames since the open stretch's last loud window
};

// Ends the current window at frame `fimJanela` (exclusive): a loud window opens
// or extends the stretch of sound, quiet windows close it once they add up to
// `silencioMinimoFrames`.
void FecharJanelaAnalise(EstadoAnaliseItem& estado, std::vector<RegiaoSom>& regioes,
                         double amplitudePiso, std::int64_t silencioMinimoFrames,
                         std::int64_t fimJanela);

// Sort order of the gap closing: a's position before b's.
bool CompararPosicaoItem(MediaItem* a, MediaItem* b);
