// Small helpers for tests that read bitmaps back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "lice/lice.h"

inline LICE_pixel PixelAt(LICE_IBitmap& bm, int x, int y) {
  return bm.getBits()[std::size_t(y) * std::size_t(bm.getRowSpan()) + std::size_t(x)];
}

inline std::vector<LICE_pixel> Snapshot(LICE_IBitmap& bm) {
  std::vector<LICE_pixel> out;
  for (int y = 0; y < bm.getHeight(); ++y)
    for (int x = 0; x < bm.getWidth(); ++x) out.push_back(PixelAt(bm, x, y));
  return out;
}

// Inclusive box of pixels; empty when x0 > x1.
struct Box {
  int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
  bool empty() const { return x0 > x1 || y0 > y1; }
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  bool operator==(const Box& o) const {
    return (empty() && o.empty()) || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1);
  }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  if (b.empty()) return os << "(no pixels)";
  return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// The box of the pixels that differ between two snapshots of a w-wide bitmap.
inline Box ChangedBox(const std::vector<LICE_pixel>& before, const std::vector<LICE_pixel>& after,
                      int w) {
  Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const int x = int(i % std::size_t(w)), y = int(i / std::size_t(w));
    b.x0 = std::min(b.x0, x);
    b.y0 = std::min(b.y0, y);
    b.x1 = std::max(b.x1, x);
    b.y1 = std::max(b.y1, y);
  }
  if (b.x0 > b.x1) return Box{};
  return b;
}

inline Box ChangedBox(const std::vector<LICE_pixel>& before, LICE_IBitmap& after) {
  return ChangedBox(before, Snapshot(after), after.getWidth());
}
