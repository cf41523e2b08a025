// The kit's one blend, shared by its primitives and its text.
#pragma once

#include "lice/lice.h"

// Blend strength 0..256 of an opacity: trunc(alpha * 256), at most 256; 0 (a
// not-a-number opacity included) means nothing is drawn.
inline int LICE_BlendStrength(float alpha) {
  const float scaled = alpha * 256.0f;
  if (!(scaled >= 1.0f)) return 0;
  if (scaled >= 256.0f) return 256;
  return int(scaled);
}

// Each channel, alpha included: c + (d - c) * (256 - a) / 256 in integers.
inline LICE_pixel LICE_BlendPixel(LICE_pixel c, LICE_pixel d, int a) {
  if (a >= 256) return c;
  const int keep = 256 - a;
  LICE_pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int cc = int((c >> shift) & 0xFF);
    const int dd = int((d >> shift) & 0xFF);
    out |= LICE_pixel((cc + (dd - cc) * keep / 256) & 0xFF) << shift;
  }
  return out;
}
