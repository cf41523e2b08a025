#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lice/lice.h"
#include "lice/pixels.h"
#include "support/casos.h"

namespace {

constexpr int COPY = LICE_BLIT_MODE_COPY;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BlendCase {
  LICE_pixel color;
  LICE_pixel under;
  float opacity;
  LICE_pixel expected;
};

// Each channel, alpha included: c + (d - c) * (256 - a) / 256 in integers,
// a = trunc(opacity * 256); the division truncates toward zero.
const BlendCase kBlends[] = {
    {0x80FF4000, 0x10204080, 0.5f, 0x48904040},
    {0xFF000000, 0x00FFFFFF, 0.3f, 0x4CB3B3B3},     // a = 76
    {0x00FFFFFF, 0xFF000000, 0.75f, 0x3FC0C0C0},    // 255 - 63.75 keeps 192, not 191
    {0x12345678, 0xFFFFFFFF, 1.0f, 0x12345678},     // opacity 1 writes the colour, all four bytes
    {0x12345678, 0xFFFFFFFF, 1.5f, 0x12345678},     // above 1 counts as 1
    {0xFF102030, 0x80F0E0D0, 0.01f, 0x81EEDECE},    // a = 2
    {0xFF102030, 0x80F0E0D0, 0.0039f, 0x80F0E0D0},  // a = 0: nothing drawn
    {0xFF102030, 0x80F0E0D0, -0.5f, 0x80F0E0D0},
    {0xFF102030, 0x80F0E0D0, kNaN, 0x80F0E0D0},
};

void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << std::hex << c.color << " over " << c.under << std::dec << " at " << c.opacity;
}

class BlendTest : public testing::TestWithParam<BlendCase> {};

TEST_P(BlendTest, RectangleFillBlendsEveryChannelByTheIntegerFormula) {
  const BlendCase& c = GetParam();
  LICE_MemBitmap bm(4, 4);
  LICE_Clear(&bm, c.under);
  LICE_FillRect(&bm, 1, 1, 2, 2, c.color, c.opacity, COPY);
  EXPECT_EQ(PixelAt(bm, 1, 1), c.expected);
  EXPECT_EQ(PixelAt(bm, 2, 2), c.expected);
  EXPECT_EQ(PixelAt(bm, 0, 0), c.under);
  EXPECT_EQ(PixelAt(bm, 3, 3), c.under);
}

INSTANTIATE_TEST_SUITE_P(Kit, BlendTest, testing::ValuesIn(kBlends),
                         PeloTexto());

struct RectCase {
  int x, y, w, h;
  Box covered;
};

const RectCase kRects[] = {
    {2, 3, 4, 2, {2, 3, 5, 4}},
    {-3, -2, 5, 4, {0, 0, 1, 1}},                   // clipped at the top left
    {8, 6, 100, 100, {8, 6, 9, 7}},                 // clipped at the bottom right
    {-5, 2, 1000, 1, {0, 2, 9, 2}},
    {3, 3, 0, 4, {}},                               // no width
    {3, 3, 4, -1, {}},
    {20, 1, 4, 4, {}},                              // beside the bitmap
    {-2147483647 - 1, 0, 2147483647, 2, {}},        // ends just left of column 0
    {2147483647, 0, 2147483647, 2, {}},
    {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, {}},
    {-2147483647, 4, 2147483647, 1, {}},             // ends exactly at column 0: nothing
    {-2147483646, 4, 2147483647, 1, {0, 4, 0, 4}},
};

void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.x << "," << c.y << " " << c.w << "x" << c.h;
}

class RectTest : public testing::TestWithParam<RectCase> {};

TEST_P(RectTest, RectangleFillCoversItsPixelsClippedToTheBitmap) {
  const RectCase& c = GetParam();
  LICE_MemBitmap bm(10, 8);
  LICE_Clear(&bm, 0);
  const auto before = Snapshot(bm);
  LICE_FillRect(&bm, c.x, c.y, c.w, c.h, 0xFFFFFFFF, 1.0f, COPY);
  EXPECT_EQ(ChangedBox(before, bm), c.covered);
}

INSTANTIATE_TEST_SUITE_P(Kit, RectTest, testing::ValuesIn(kRects),
                         PeloTexto());

TEST(Kit, ClearWritesEveryPixelAllFourBytes) {
  LICE_MemBitmap bm(3, 2);
  LICE_FillRect(&bm, 0, 0, 1, 1, 0xFFFFFFFF, 1.0f, COPY);
  LICE_Clear(&bm, 0x0D0D0F01);
  for (LICE_pixel p : Snapshot(bm)) EXPECT_EQ(p, 0x0D0D0F01u);
}

TEST(Kit, EmptyOrMissingBitmapIsLeftAlone) {
  LICE_MemBitmap empty(0, 5);
  EXPECT_EQ(empty.getBits(), nullptr);
  LICE_Clear(&empty, 1);
  LICE_FillRect(&empty, 0, 0, 5, 5, 1, 1.0f, COPY);
  LICE_Line(nullptr, 0, 0, 5, 5, 1, 1.0f, COPY, true);
  LICE_RoundRect(nullptr, 0, 0, 5, 5, 2, 1, 1.0f, COPY, true);
  EXPECT_TRUE(empty.resize(-4, 3));
  EXPECT_EQ(empty.getWidth(), 0);
  EXPECT_EQ(empty.getHeight(), 0);
}

TEST(Kit, TriangleIncludesItsVertexRowsAndIsNotAntiAliased) {
  LICE_MemBitmap bm(20, 20);
  LICE_Clear(&bm, 0xFF000000);
  const auto before = Snapshot(bm);
  LICE_FillTriangle(&bm, 2, 3, 12, 8, 2, 13, 0xFFFFFFFF, 0.5f, COPY);
  EXPECT_EQ(ChangedBox(before, bm), (Box{2, 3, 12, 13}));
  // Every pixel it touches gets the same blend: no soft edge.
  for (LICE_pixel p : Snapshot(bm)) EXPECT_TRUE(p == 0xFF000000u || p == 0xFF808080u) << std::hex << p;
  EXPECT_EQ(PixelAt(bm, 12, 8), 0xFF808080u);  // the tip
  EXPECT_EQ(PixelAt(bm, 12, 7), 0xFF000000u);
}

TEST(Kit, AntiAliasedLineKeepsWholePixelsOnItsExactPath) {
  LICE_MemBitmap bm(20, 20);
  LICE_Clear(&bm, 0);
  const auto before = Snapshot(bm);
  LICE_Line(&bm, 3, 2, 9, 8, 0xFFFFFFFF, 1.0f, COPY, true);  // 45 degrees
  EXPECT_EQ(ChangedBox(before, bm), (Box{3, 2, 9, 8}));
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(PixelAt(bm, 3 + i, 2 + i), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(bm, 4, 2), 0u);

  LICE_Clear(&bm, 0);
  LICE_Line(&bm, 15, 4, 15, 12, 0xFFFFFFFF, 1.0f, COPY, true);  // vertical, both ends included
  EXPECT_EQ(ChangedBox(before, bm), (Box{15, 4, 15, 12}));
}

TEST(Kit, AntiAliasedLineSharesEachColumnBetweenTwoPixels) {
  LICE_MemBitmap bm(30, 10);
  LICE_Clear(&bm, 0);
  LICE_Line(&bm, 0, 2, 20, 7, 0xFFFFFFFF, 1.0f, COPY, true);
  for (int x = 1; x < 20; ++x) {
    int total = 0, lit = 0;
    for (int y = 0; y < 10; ++y) {
      const int v = LICE_GETG(PixelAt(bm, x, y));
      total += v;
      lit += v > 0;
    }
    EXPECT_LE(lit, 2) << "column " << x;
    EXPECT_NEAR(total, 255, 3) << "column " << x;
  }
}

TEST(Kit, LineFarOffTheBitmapIsClippedAndQuick) {
  LICE_MemBitmap bm(16, 16);
  LICE_Clear(&bm, 0);
  const auto before = Snapshot(bm);
  LICE_Line(&bm, -2147483647 - 1, 5, 2147483647, 5, 0xFFFFFFFF, 1.0f, COPY, true);
  EXPECT_EQ(ChangedBox(before, bm), (Box{0, 5, 15, 5}));
}

TEST(Kit, CircleIsARingAndFillCircleADisc) {
  LICE_MemBitmap ring(21, 21), disc(21, 21);
  LICE_Clear(&ring, 0);
  LICE_Clear(&disc, 0);
  LICE_Circle(&ring, 10.0f, 10.0f, 6.0f, 0xFFFFFFFF, 1.0f, COPY, true);
  LICE_FillCircle(&disc, 10.0f, 10.0f, 6.0f, 0xFFFFFFFF, 1.0f, COPY, true);
  EXPECT_EQ(PixelAt(ring, 16, 10), 0xFFFFFFFFu);  // on the radius
  EXPECT_EQ(PixelAt(ring, 10, 4), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(ring, 10, 10), 0u);           // hollow
  EXPECT_EQ(PixelAt(ring, 18, 10), 0u);
  EXPECT_EQ(PixelAt(disc, 10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(disc, 15, 10), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(disc, 18, 10), 0u);
  // The rim is partly covered: anti-aliased.
  const int rim = LICE_GETG(PixelAt(disc, 14, 15));  // 6.4 from the centre
  EXPECT_GT(rim, 0);
  EXPECT_LT(rim, 255);
}

TEST(Kit, RoundShapesWithoutAFiniteSizeDrawNothing) {
  LICE_MemBitmap bm(8, 8);
  LICE_Clear(&bm, 0);
  const auto before = Snapshot(bm);
  const float inf = std::numeric_limits<float>::infinity();
  LICE_Circle(&bm, kNaN, 3, 2, 0xFFFFFFFF, 1.0f, COPY, true);
  LICE_FillCircle(&bm, 3, 3, inf, 0xFFFFFFFF, 1.0f, COPY, true);
  LICE_FillCircle(&bm, 3, 3, -2, 0xFFFFFFFF, 1.0f, COPY, true);
  LICE_RoundRect(&bm, 1, 1, kNaN, 4, 2, 0xFFFFFFFF, 1.0f, COPY, true);
  EXPECT_TRUE(ChangedBox(before, bm).empty());
}

struct OutlineCase {
  float x, y, w, h;
  int radius;
  Box covered;
  bool cornerPixelLit;  // (x, y) itself: only a plain rectangle reaches it
};

const OutlineCase kOutlines[] = {
    {3, 2, 20, 10, 5, {3, 2, 23, 12}, false},
    {3, 2, 20, 10, 0, {3, 2, 23, 12}, true},
    {3, 2, 20, 10, 1, {3, 2, 23, 12}, true},     // below 2: plain
    {3, 2, 20, 3, 5, {3, 2, 23, 5}, true},       // radius limited to 3 / 2 = 1: plain
    {3.4f, 1.6f, 19.6f, 10.4f, 5, {3, 2, 23, 12}, false},  // rounded to whole pixels
    {-10, -10, 35, 25, 5, {0, 0, 25, 15}, false},  // only its lower right part on the bitmap
    {3, 2, 0, 4, 5, {3, 2, 3, 6}, true},
    {3, 2, -1, 4, 5, {}, false},
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
  *os << c.x << "," << c.y << " " << c.w << "x" << c.h << " r" << c.radius;
}

class OutlineTest : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTest, RoundedOutlineRunsAlongBothEndColumnsAndRows) {
  const OutlineCase& c = GetParam();
  LICE_MemBitmap bm(30, 20);
  LICE_Clear(&bm, 0);
  const auto before = Snapshot(bm);
  LICE_RoundRect(&bm, c.x, c.y, c.w, c.h, c.radius, 0xFFFFFFFF, 1.0f, COPY, true);
  EXPECT_EQ(ChangedBox(before, bm), c.covered);
  if (!c.covered.empty()) {
    EXPECT_EQ(PixelAt(bm, c.covered.x0, c.covered.y0) != 0, c.cornerPixelLit);
  }
}

INSTANTIATE_TEST_SUITE_P(Kit, OutlineTest, testing::ValuesIn(kOutlines),
                         PeloTexto());

TEST(Kit, RoundedOutlineSidesAreSolidAndTheInsideUntouched) {
  LICE_MemBitmap bm(30, 20);
  LICE_Clear(&bm, 0);
  LICE_RoundRect(&bm, 3, 2, 20, 10, 5, 0xFFFFFFFF, 1.0f, COPY, true);
  for (int x = 8; x <= 18; ++x) {
    EXPECT_EQ(PixelAt(bm, x, 2), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(bm, x, 12), 0xFFFFFFFFu);
  }
  EXPECT_EQ(PixelAt(bm, 3, 7), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(bm, 23, 7), 0xFFFFFFFFu);
  for (int y = 4; y <= 10; ++y)
    for (int x = 6; x <= 20; ++x) ASSERT_EQ(PixelAt(bm, x, y), 0u) << x << "," << y;
}

TEST(Kit, FaintPlainFrameBlendsItsCornersOnlyOnce) {
  LICE_MemBitmap bm(10, 10);
  LICE_Clear(&bm, 0xFF000000);
  LICE_RoundRect(&bm, 1, 1, 6, 5, 0, 0xFFFFFFFF, 0.5f, COPY, false);
  EXPECT_EQ(PixelAt(bm, 1, 1), PixelAt(bm, 4, 1));
  EXPECT_EQ(PixelAt(bm, 7, 6), PixelAt(bm, 7, 3));
  EXPECT_EQ(PixelAt(bm, 4, 1), 0xFF808080u);
}

}  // namespace
