// The slicer screen's test material for the shipped DLL: a tone of 3 s with
// pauses of 80 ms at 1.0 s and 200 ms at 2.0 s, so the slicer's 55 ms at load
// cut both and P5's 100 ms only the long one.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "hostsim/hostsim.h"

inline PCM_source* TomComPausas(hostsim::Host& host) {
  constexpr int kTaxa = 8000;
  return host.MakeSource(kTaxa, 1, 3 * kTaxa, [](std::int64_t f, int) {
    const double t = static_cast<double>(f) / kTaxa;
    const bool pausa = (t >= 1.0 && t < 1.08) || (t >= 2.0 && t < 2.2);
    return pausa ? 0.0f : static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
  });
}
