// A project the slicer cuts in two, and the picture of its pieces, for tests
// that slice the same project twice and compare (header-only: the Windows
// suite links no test support library beside the real DLL).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "hostsim/hostsim.h"

// One selected item of tone, a second of silence, tone.
inline void ItemComSilencio(hostsim::Host& host) {
  constexpr int kTaxa = 8000;
  auto som = [](std::int64_t f, int) -> float {
    const bool alto = f < kTaxa / 2 || f >= kTaxa * 3 / 2;
    return alto ? 0.5f * static_cast<float>(std::sin(static_cast<double>(f) * 0.05)) : 0.0f;
  };
  host.AddTrack().Item(10.0, 2.0).Source(host.MakeSource(kTaxa, 2, kTaxa * 2, som)).Selected();
}

// Every item in track order, with everything the slicer sets.
inline std::vector<std::vector<double>> Pecas(const hostsim::Host& host) {
  std::vector<std::vector<double>> pecas;
  for (const hostsim::ItemInfo& i : host.AllItems()) {
    const hostsim::TakeInfo* take = i.Active();
    pecas.push_back({static_cast<double>(i.trackIndex), i.position, i.length, i.fadeInLength,
                     i.fadeOutLength, i.fadeInAuto, i.fadeOutAuto, i.selected ? 1.0 : 0.0,
                     take ? take->startOffset : -1.0});
  }
  return pecas;
}
