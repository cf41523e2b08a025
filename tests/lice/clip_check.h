// Fuzz-style clipping checks: a drawing thrown at a bitmap full of noise may
// change pixels only inside the box its arguments allow; AddressSanitizer (in
// the native suite) watches the writes themselves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "lice/lice.h"
#include "lice/pixels.h"

// Random arguments, often extreme.
class FuzzArgs {
 public:
  explicit FuzzArgs(unsigned seed) : rng_(seed) {}

  int Int() {
    static const int kExtremes[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                    -2147483647, 2147483646, -1, 0, 1, 2, 1 << 30, -(1 << 30),
                                    65536, -65536};
    if (Chance(4)) return kExtremes[Pick(std::size(kExtremes))];
    return std::uniform_int_distribution<int>(-40, 60)(rng_);
  }

  float Float() {
    const float inf = std::numeric_limits<float>::infinity();
    static const float kExtremes[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f,
                                      -1e30f, 3.0e9f, -3.0e9f, 0.0f, -0.0f, 0.5f, 1e-30f};
    if (Chance(4)) return kExtremes[Pick(std::size(kExtremes))];
    return std::uniform_real_distribution<float>(-40.0f, 60.0f)(rng_);
  }

  float Opacity() {
    static const float kValues[] = {0.0f, 1.0f, 0.5f, 0.03f, 2.0f, -1.0f,
                                    std::numeric_limits<float>::quiet_NaN()};
    if (Chance(3)) return kValues[Pick(std::size(kValues))];
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
  }

  LICE_pixel Color() { return LICE_pixel(rng_()); }

 private:
  bool Chance(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(rng_) == 0; }
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  std::mt19937 rng_;
};

// A box given in doubles (inclusive, possibly far off or not a number),
// widened outward to whole pixels; `none` when nothing may change.
struct AllowedBox {
  double x0, y0, x1, y1;
  bool none = false;

  static AllowedBox Nothing() { return {0, 0, 0, 0, true}; }
  bool Allows(int x, int y) const {
    if (none) return false;
    return std::floor(x0) <= x && x <= std::ceil(x1) && std::floor(y0) <= y && y <= std::ceil(y1);
  }
};

// Draws on a 24 x 17 bitmap of noise and fails with the first pixel changed
// outside the allowed box.
template <typename Draw>
testing::AssertionResult ChangesOnlyInside(const AllowedBox& allowed, Draw draw,
                                           const std::string& call) {
  static std::mt19937 noise(7);
  LICE_MemBitmap bm(24, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 24; ++x) bm.getBits()[y * 24 + x] = LICE_pixel(noise());
  const auto before = Snapshot(bm);
  draw(&bm);
  const auto after = Snapshot(bm);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 24; ++x)
      if (before[y * 24 + x] != after[y * 24 + x] && !allowed.Allows(x, y)) {
        std::ostringstream why;
        why << call << " changed pixel (" << x << "," << y << ") outside its box";
        return testing::AssertionFailure() << why.str();
      }
  return testing::AssertionSuccess();
}
