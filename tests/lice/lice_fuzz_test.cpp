#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "lice/clip_check.h"
#include "lice/lice.h"

namespace {

constexpr int kRounds = 4000;
constexpr int COPY = LICE_BLIT_MODE_COPY;

template <typename... T>
std::string Call(const char* name, T... args) {
  std::ostringstream os;
  os << name << "(";
  ((os << args << ","), ...);
  os << ")";
  return os.str();
}

AllowedBox Around(double cx, double cy, double r) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r < 0) return AllowedBox::Nothing();
  return {cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1};
}

TEST(KitFuzz, RectangleFillStaysInItsRectangle) {
  FuzzArgs a(1);
  for (int i = 0; i < kRounds; ++i) {
    const int x = a.Int(), y = a.Int(), w = a.Int(), h = a.Int();
    const float op = a.Opacity();
    const AllowedBox box{double(x), double(y), double(x) + w - 1, double(y) + h - 1};
    ASSERT_TRUE(ChangesOnlyInside(box, [&](LICE_IBitmap* bm) { LICE_FillRect(bm, x, y, w, h, a.Color(), op, COPY); },
                                  Call("LICE_FillRect", x, y, w, h, op)));
  }
}

TEST(KitFuzz, TriangleStaysInItsVertices) {
  FuzzArgs a(2);
  for (int i = 0; i < kRounds; ++i) {
    const int x1 = a.Int(), y1 = a.Int(), x2 = a.Int(), y2 = a.Int(), x3 = a.Int(), y3 = a.Int();
    const AllowedBox box{double(std::min({x1, x2, x3})), double(std::min({y1, y2, y3})),
                         double(std::max({x1, x2, x3})), double(std::max({y1, y2, y3}))};
    ASSERT_TRUE(ChangesOnlyInside(
        box, [&](LICE_IBitmap* bm) { LICE_FillTriangle(bm, x1, y1, x2, y2, x3, y3, a.Color(), a.Opacity(), COPY); },
        Call("LICE_FillTriangle", x1, y1, x2, y2, x3, y3)));
  }
}

TEST(KitFuzz, LineStaysBetweenItsEnds) {
  FuzzArgs a(3);
  for (int i = 0; i < kRounds; ++i) {
    const int x1 = a.Int(), y1 = a.Int(), x2 = a.Int(), y2 = a.Int();
    const bool aa = i % 2 == 0;
    const AllowedBox box{double(std::min(x1, x2)), double(std::min(y1, y2)), double(std::max(x1, x2)),
                         double(std::max(y1, y2))};
    ASSERT_TRUE(ChangesOnlyInside(
        box, [&](LICE_IBitmap* bm) { LICE_Line(bm, x1, y1, x2, y2, a.Color(), a.Opacity(), COPY, aa); },
        Call("LICE_Line", x1, y1, x2, y2, aa)));
  }
}

TEST(KitFuzz, CircleAndDiscStayWithinTheirRadius) {
  FuzzArgs a(4);
  for (int i = 0; i < kRounds; ++i) {
    const float cx = a.Float(), cy = a.Float(), r = a.Float();
    const bool aa = i % 3 != 0;
    const AllowedBox box = Around(cx, cy, r);
    ASSERT_TRUE(ChangesOnlyInside(
        box, [&](LICE_IBitmap* bm) { LICE_Circle(bm, cx, cy, r, a.Color(), a.Opacity(), COPY, aa); },
        Call("LICE_Circle", cx, cy, r, aa)));
    ASSERT_TRUE(ChangesOnlyInside(
        box, [&](LICE_IBitmap* bm) { LICE_FillCircle(bm, cx, cy, r, a.Color(), a.Opacity(), COPY, aa); },
        Call("LICE_FillCircle", cx, cy, r, aa)));
  }
}

TEST(KitFuzz, RoundedOutlineStaysOnItsRectangle) {
  FuzzArgs a(5);
  for (int i = 0; i < kRounds; ++i) {
    const float x = a.Float(), y = a.Float(), w = a.Float(), h = a.Float();
    const int r = a.Int();
    const bool aa = i % 2 == 0;
    AllowedBox box{x, y, double(x) + std::max(w, 0.0f) + 1, double(y) + std::max(h, 0.0f) + 1};
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
      box = AllowedBox::Nothing();
    ASSERT_TRUE(ChangesOnlyInside(
        box, [&](LICE_IBitmap* bm) { LICE_RoundRect(bm, x, y, w, h, r, a.Color(), a.Opacity(), COPY, aa); },
        Call("LICE_RoundRect", x, y, w, h, r, aa)));
  }
}

}  // namespace
