/*
 * Implements the kit's primitives over any LICE_IBitmap. Each entry point wraps the bitmap in a
 * Target, which copies the bits, size and span, and counts as empty when they cannot be drawn
 * into. Rectangles and triangle spans go through FillClipped, single pixels through Plot. Round
 * shapes go through ShadeRound and ShadeBox, which evaluate a coverage function at each pixel
 * centre of a clipped bounding box. Coordinates are handled as 64-bit integers or doubles, with
 * far values clamped by ClampFar, and each blend goes through LICE_BlendStrength and
 * LICE_BlendPixel.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "lice/lice.h"
#include "lice/lice_blend.h"

namespace {

// Coordinates beyond this are far off any bitmap; clamping to it keeps every
// later sum inside 64-bit integers without changing what lands on the bitmap.
constexpr double kFar = 1099511627776.0;  // 2^40

// A snapshot of a bitmap taken at the start of one primitive; it does not follow a later resize.
struct Target {
  LICE_pixel* bits = nullptr;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t span = 0;

  explicit Target(LICE_IBitmap* bm) {
    if (!bm) return;
    bits = bm->getBits();
    width = bm->getWidth();
    height = bm->getHeight();
    span = bm->getRowSpan();
    // A span shorter than the width would make rows overlap, so such a bitmap is treated as empty
    // along with a missing or zero-sized one.
    if (!bits || width <= 0 || height <= 0 || span < width) bits = nullptr;
  }
  bool empty() const { return bits == nullptr; }
  // at does no bounds check; callers clip first or test inside().
  LICE_pixel* at(std::int64_t x, std::int64_t y) const { return bits + y * span + x; }
  bool inside(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height;
  }
};

// The strength is worked out per pixel from alpha times coverage; for example, alpha 1.0 with
// coverage 0.3 gives trunc(76.8) = 76.
void Plot(const Target& t, std::int64_t x, std::int64_t y, LICE_pixel color, float alpha) {
  if (!t.inside(x, y)) return;
  const int a = LICE_BlendStrength(alpha);
  if (a > 0) *t.at(x, y) = LICE_BlendPixel(color, *t.at(x, y), a);
}

// Rectangle [x, x + w) x [y, y + h) in 64-bit coordinates, clipped.
void FillClipped(const Target& t, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                 LICE_pixel color, int a) {
  if (t.empty() || a <= 0 || w < 1 || h < 1) return;
  // For example, x = -10 and w = 5 give x0 = 0 and x1 = -5: the rectangle lies left of the bitmap.
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min(x + w, t.width);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min(y + h, t.height);
  for (std::int64_t row = y0; row < y1; ++row) {
    LICE_pixel* p = t.at(0, row);
    if (a >= 256) {
      // max(x0, x1) keeps the range from running backwards in cases like the one above, so nothing
      // is filled; the blend loop below stops by its own condition.
      std::fill(p + x0, p + std::max(x0, x1), color);
    } else {
      for (std::int64_t col = x0; col < x1; ++col) p[col] = LICE_BlendPixel(color, p[col], a);
    }
  }
}

// Callers test for finite values first, so only large magnitudes reach this clamp.
std::int64_t ClampFar(double v) { return std::int64_t(std::clamp(v, -kFar, kFar)); }

float Coverage(double c, bool aa) {
  // Without anti-aliasing a pixel is either fully drawn or skipped, with the cut at half coverage.
  if (!aa) return c >= 0.5 ? 1.0f : 0.0f;
  return float(std::clamp(c, 0.0, 1.0));
}

// Pixels of [x0, x1] x [y0, y1] (inclusive), clipped, each blended by what
// `cover` says of its centre.
template <typename Cover>
void ShadeBox(const Target& t, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              LICE_pixel color, float alpha, Cover cover) {
  if (t.empty()) return;
  x0 = std::max<std::int64_t>(x0, 0);
  y0 = std::max<std::int64_t>(y0, 0);
  x1 = std::min(x1, t.width - 1);
  // The box is clipped to the bitmap here; Plot tests each pixel again anyway.
  y1 = std::min(y1, t.height - 1);
  for (std::int64_t y = y0; y <= y1; ++y)
    for (std::int64_t x = x0; x <= x1; ++x) {
      const float c = cover(double(x), double(y));
      if (c > 0.0f) Plot(t, x, y, color, alpha * c);
    }
}

template <typename Cover>
void ShadeRound(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel color, float alpha,
                Cover cover) {
  // Infinite or not-a-number input and a negative radius draw nothing, so ClampFar only ever sees
  // finite numbers.
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r < 0.0f) return;
  // The margin covers each pixel whose coverage can be above zero: a ring reaches d < r + 1 and a
  // disc d < r + 0.5. For example, cx = 10 and r = 3 give columns 5 .. 15.
  const double reach = double(r) + 2.0;
  ShadeBox(Target(bm), ClampFar(std::floor(cx - reach)), ClampFar(std::floor(cy - reach)),
           ClampFar(std::ceil(cx + reach)), ClampFar(std::ceil(cy + reach)), color, alpha,
           [&](double x, double y) { return cover(std::hypot(x - cx, y - cy)); });
}

}  // namespace

bool LICE_MemBitmap::resize(int w, int h) {
  width_ = std::max(w, 0);
  height_ = std::max(h, 0);
  // A zero width or height makes both zero, so an empty bitmap is always 0 x 0.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  try {
    // The product is formed in size_t from two non-negative ints, and assign zero-fills the new
    // pixels.
    pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
  } catch (const std::bad_alloc&) {
    pixels_.clear();
    width_ = height_ = 0;
    return false;
  }
  return true;
}

void LICE_Clear(LICE_IBitmap* bm, LICE_pixel color) {
  const Target t(bm);
  if (t.empty()) return;
  // t.at(t.width, y) is one past the row's last pixel, the end of the fill range.
  for (std::int64_t y = 0; y < t.height; ++y) std::fill(t.at(0, y), t.at(t.width, y), color);
}

void LICE_FillRect(LICE_IBitmap* bm, int x, int y, int w, int h, LICE_pixel color, float alpha,
                   int) {
  // The mode argument is not read; the one blend is always used.
  FillClipped(Target(bm), x, y, w, h, color, LICE_BlendStrength(alpha));
}

void LICE_FillTriangle(LICE_IBitmap* bm, int x1, int y1, int x2, int y2, int x3, int y3,
                       LICE_pixel color, float alpha, int) {
  const Target t(bm);
  const int a = LICE_BlendStrength(alpha);
  if (t.empty() || a <= 0) return;
  const std::int64_t xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
  const std::int64_t top = std::max<std::int64_t>(std::min({y1, y2, y3}), 0);
  // Only rows that are both inside the triangle's vertical extent and on the bitmap are scanned.
  const std::int64_t bottom = std::min<std::int64_t>(std::max({y1, y2, y3}), t.height - 1);
  for (std::int64_t row = top; row <= bottom; ++row) {
    // The closed triangle meets this row in one span, bounded by where its
    // edges cross the row.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int e = 0; e < 3; ++e) {
      const std::int64_t xa = xs[e], ya = ys[e], xb = xs[(e + 1) % 3], yb = ys[(e + 1) % 3];
      // An edge touches this row only when the row lies between its two ends, ends included.
      if (row < std::min(ya, yb) || row > std::max(ya, yb)) continue;
      // A horizontal edge lying on the row adds both of its ends to the span.
      if (ya == yb) {
        lo = std::min({lo, double(xa), double(xb)});
        hi = std::max({hi, double(xa), double(xb)});
      } else {
        // For example, the edge (0,0)-(4,8) at row 2 crosses at x = 0 + 2 * 4 / 8 = 1.
        const double cross = double(xa) + double(row - ya) * double(xb - xa) / double(yb - ya);
        lo = std::min(lo, cross);
        hi = std::max(hi, cross);
      }
    }
    if (lo > hi) continue;
    // The 1e-9 slack keeps a crossing that lands on a whole column only through rounding inside
    // the span, since edges are included.
    const std::int64_t left = std::int64_t(std::ceil(lo - 1e-9));
    const std::int64_t right = std::int64_t(std::floor(hi + 1e-9));
    // When rounding leaves right < left the width is 0 or less, and FillClipped draws nothing.
    FillClipped(t, left, row, right - left + 1, 1, color, a);
  }
}

void LICE_Line(LICE_IBitmap* bm, int x1, int y1, int x2, int y2, LICE_pixel color, float alpha,
               int, bool aa) {
  const Target t(bm);
  if (t.empty()) return;
  const bool steep = std::abs(std::int64_t(y2) - y1) > std::abs(std::int64_t(x2) - x1);
  // Walk the longer axis ("major"); the other one ("minor") follows the exact
  // line, and only the stretch of the walk that can reach the bitmap is taken.
  std::int64_t ma = steep ? y1 : x1, mi = steep ? x1 : y1;
  std::int64_t mb = steep ? y2 : x2, mj = steep ? x2 : y2;
  // Swapping the ends makes the walk run upward along the major axis whichever end came first.
  if (ma > mb) {
    std::swap(ma, mb);
    std::swap(mi, mj);
  }
  const std::int64_t majorLimit = steep ? t.height : t.width;
  // Two equal ends give slope 0, so a zero-length line draws one pixel.
  const double slope = ma == mb ? 0.0 : double(mj - mi) / double(mb - ma);
  // Only major positions on the bitmap are walked, so a line far off the bitmap costs nothing
  // however long it is.
  const std::int64_t from = std::max<std::int64_t>(ma, 0), to = std::min(mb, majorLimit - 1);
  for (std::int64_t m = from; m <= to; ++m) {
    const double exact = double(mi) + double(m - ma) * slope;
    // With aa, an exact minor position of 3.25 puts 0.75 on pixel 3 and 0.25 on pixel 4; without
    // aa it rounds to pixel 3 alone.
    const double base = aa ? std::floor(exact) : std::floor(exact + 0.5);
    const double frac = aa ? exact - base : 0.0;
    const std::int64_t n = std::int64_t(base);
    const auto put = [&](std::int64_t minor, double cover) {
      // Zero cover is skipped, so the second put does nothing without aa and for exact whole
      // positions.
      if (cover <= 0.0) return;
      if (steep) Plot(t, minor, m, color, alpha * float(cover));
      else Plot(t, m, minor, color, alpha * float(cover));
    };
    put(n, 1.0 - frac);
    put(n + 1, frac);
  }
}

void LICE_Circle(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel color, float alpha, int,
                 bool aa) {
  // Coverage falls off linearly with the distance from the radius: for r = 5, a centre at d = 5.4
  // gets 0.6. Without aa, pixels within half a pixel of the radius are drawn.
  ShadeRound(bm, cx, cy, r, color, alpha,
             [&](double d) { return Coverage(1.0 - std::fabs(d - r), aa); });
}

void LICE_FillCircle(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel color, float alpha,
                     int, bool aa) {
  // For r = 5, a pixel at d = 5.2 gets 0.3 and anything at d <= 4.5 is fully covered. Without aa,
  // the disc is every pixel with d <= r.
  ShadeRound(bm, cx, cy, r, color, alpha,
             [&](double d) { return Coverage(double(r) + 0.5 - d, aa); });
}

void LICE_RoundRect(LICE_IBitmap* bm, double xf, double yf, double wf, double hf, int cornerradius,
                    LICE_pixel color, float alpha, int, bool aa) {
  const Target t(bm);
  const int a = LICE_BlendStrength(alpha);
  if (t.empty() || a <= 0) return;
  if (!std::isfinite(xf) || !std::isfinite(yf) || !std::isfinite(wf) || !std::isfinite(hf)) return;
  // The values are rounded half up, so 2.5 becomes 3 and -2.5 becomes -2.
  const std::int64_t x = ClampFar(std::floor(xf + 0.5)), y = ClampFar(std::floor(yf + 0.5));
  const std::int64_t w = ClampFar(std::floor(wf + 0.5)), h = ClampFar(std::floor(hf + 0.5));
  if (w < 0 || h < 0) return;
  // For example, w = 10, h = 5 and a corner radius of 8 give r = min(8, 5, 2) = 2.
  const std::int64_t r = std::min({std::int64_t(cornerradius), w / 2, h / 2});

  if (r < 2) {
    // Each pixel once, so a faint frame is not darker at its corners.
    FillClipped(t, x, y, w + 1, 1, color, a);
    // The bottom row is skipped when h is 0, so a single row is not blended twice.
    if (h > 0) FillClipped(t, x, y + h, w + 1, 1, color, a);
    // The sides run from y + 1 to y + h - 1, leaving the corners to the top and bottom rows; when
    // h is 0 the height is -1 and nothing is drawn.
    FillClipped(t, x, y + 1, 1, h - 1, color, a);
    // With w = 0 the right column would be the left one again, so it is skipped.
    if (w > 0) FillClipped(t, x + w, y + 1, 1, h - 1, color, a);
    return;
  }

  // The straight parts run from r to w - r: for x = 0, w = 10 and r = 3, columns 3 .. 7, which is
  // w - 2r + 1 = 5 pixels.
  FillClipped(t, x + r, y, w - 2 * r + 1, 1, color, a);
  FillClipped(t, x + r, y + h, w - 2 * r + 1, 1, color, a);
  FillClipped(t, x, y + r, 1, h - 2 * r + 1, color, a);
  FillClipped(t, x + w, y + r, 1, h - 2 * r + 1, color, a);

  // Each corner is a quarter ring around its own centre, over the r x r box
  // that the straight sides leave free.
  const struct {
    std::int64_t boxX, boxY, centreX, centreY;
  } corners[4] = {
      {x, y, x + r, y + r},
      {x + w - r + 1, y, x + w - r, y + r},
      {x, y + h - r + 1, x + r, y + h - r},
      {x + w - r + 1, y + h - r + 1, x + w - r, y + h - r},
  };
  // Each corner box is r x r and starts just past the end of a straight part. With w = 10 and r =
  // 3 the top-right box is columns 8 .. 10 around centre column 7. No pixel is drawn by both a
  // side and a corner.
  for (const auto& c : corners) {
    ShadeBox(t, c.boxX, c.boxY, c.boxX + r - 1, c.boxY + r - 1, color, alpha,
             [&](double px, double py) {
               const double d = std::hypot(px - double(c.centreX), py - double(c.centreY));
               // Corner pixels use the same falloff as LICE_Circle, measured from that corner's
               // own centre.
               return Coverage(1.0 - std::fabs(d - double(r)), aa);
             });
  }
}
