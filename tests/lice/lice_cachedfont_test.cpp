#include <gtest/gtest.h>

#include <string>

#include "lice/lice_win32.h"
#include "lice/pixels.h"

namespace {

HFONT NovaFonte(int pixels) {
  return CreateFontA(-pixels, 0, 0, 0, 600, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Segoe UI");
}

// Width and line height of a text as GDI itself measures it with that font.
SIZE GdiExtent(HFONT font, const std::string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size;
}

// Box of the pixels that are not black.
Box Ink(LICE_IBitmap& bm) {
  LICE_MemBitmap black(bm.getWidth(), bm.getHeight());
  LICE_Clear(&black, 0xFF000000);
  std::vector<LICE_pixel> a = Snapshot(black), b = Snapshot(bm);
  for (auto& p : b) p |= 0xFF000000;  // GDI leaves the alpha byte alone or zero
  return ChangedBox(a, b, bm.getWidth());
}

class CachedFont : public testing::Test {
 protected:
  void SetUp() override {
    gdiFont = NovaFonte(14);
    font.SetFromHFont(NovaFonte(14), LICE_FONT_FLAG_OWNS_HFONT);
  }
  void TearDown() override { DeleteObject(gdiFont); }
  HFONT gdiFont = nullptr;
  LICE_CachedFont font;
};

TEST_F(CachedFont, MeasuresAsGdiDoes) {
  for (const std::string text : {"AUTO FATIADOR", "i  Executado: MuteClip", "W", "iiii", "&&X", "PAINEL PRONTO", ""}) {
    RECT r = {10, 5, 10, 5};
    font.DrawText(nullptr, text.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    const SIZE gdi = GdiExtent(gdiFont, text);
    EXPECT_EQ(r.right, 10 + gdi.cx) << text;
    EXPECT_EQ(r.left, 10);
    if (!text.empty()) {
      EXPECT_EQ(r.bottom, 5 + gdi.cy) << text;
    }
  }
}

TEST_F(CachedFont, LengthLimitsTheText) {
  RECT all = {0, 0, 0, 0}, four = {0, 0, 0, 0}, abcd = {0, 0, 0, 0};
  font.DrawText(nullptr, "ABCDEFG", -1, &all, DT_CALCRECT);
  font.DrawText(nullptr, "ABCDEFG", 4, &four, DT_CALCRECT);
  font.DrawText(nullptr, "ABCD", -1, &abcd, DT_CALCRECT);
  EXPECT_EQ(four.right, abcd.right);
  EXPECT_LT(four.right, all.right);
}

TEST_F(CachedFont, WithoutABitmapOnlyMeasures) {
  RECT r = {3, 4, 50, 30};
  EXPECT_EQ(font.DrawText(nullptr, "ABC", -1, &r, DT_SINGLELINE), 0);
  EXPECT_EQ(r.right, 50);
}

TEST_F(CachedFont, TextIsClippedToItsRectangleOverAClearBackground) {
  LICE_MemBitmap bm(100, 40);
  LICE_Clear(&bm, 0xFF204060);
  const auto before = Snapshot(bm);
  font.SetTextColor(0xFFFFFFFF);
  RECT r = {10, 10, 40, 30};
  font.DrawText(&bm, "WWWWWWWWWWWW", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  const Box changed = ChangedBox(before, bm);
  ASSERT_FALSE(changed.empty());
  EXPECT_GE(changed.x0, 10);
  EXPECT_LE(changed.x1, 39);
  EXPECT_GE(changed.y0, 10);
  EXPECT_LE(changed.y1, 29);
  int untouched = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 40; ++x) untouched += PixelAt(bm, x, y) == 0xFF204060;
  EXPECT_GT(untouched, 0) << "the background between the glyphs stays";
}

TEST_F(CachedFont, AlphaByteOfTheColourDoesNotFadeTheText) {
  LICE_MemBitmap opaque(80, 24), clear(80, 24);
  LICE_Clear(&opaque, 0xFF000000);
  LICE_Clear(&clear, 0xFF000000);
  RECT r = {0, 0, 80, 24};
  font.SetTextColor(0xFFFFFFFF);
  font.DrawText(&opaque, "MUTE", -1, &r, DT_SINGLELINE | DT_VCENTER);
  font.SetTextColor(0x00FFFFFF);
  EXPECT_EQ(font.GetTextColor(), 0x00FFFFFFu);
  font.DrawText(&clear, "MUTE", -1, &r, DT_SINGLELINE | DT_VCENTER);
  int fullyCovered = 0;
  const auto a = Snapshot(opaque), b = Snapshot(clear);
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i] & 0xFFFFFF, b[i] & 0xFFFFFF);
    fullyCovered += (a[i] & 0xFFFFFF) == 0xFFFFFF;
  }
  EXPECT_GT(fullyCovered, 0) << "glyph stems carry the colour itself";
}

struct Layout {
  const char* text;
  RECT rect;
  UINT flags;
};

TEST_F(CachedFont, LandsWhereWin32DrawTextPutsIt) {
  const Layout layouts[] = {
      {"AUTO FATIADOR", {0, 0, 152, 36}, 0x825},
      {"PAINEL PRONTO", {8, 3, 304, 25}, 0x824},
      {"DEL", {3, 7, 38, 43}, 0x825},
      {"GRANDE DEMAIS PARA CABER", {10, 0, 50, 36}, 0x825},
  };
  for (const Layout& l : layouts) {
    LICE_SysBitmap ours(320, 50), gdi(320, 50);
    LICE_Clear(&ours, 0xFF000000);
    LICE_Clear(&gdi, 0xFF000000);
    font.SetTextColor(0xFFFFFFFF);
    RECT r = l.rect;
    font.DrawText(&ours, l.text, -1, &r, l.flags);

    HGDIOBJ old = SelectObject(gdi.getDC(), gdiFont);
    SetBkMode(gdi.getDC(), TRANSPARENT);
    ::SetTextColor(gdi.getDC(), RGB(255, 255, 255));
    RECT g = l.rect;
    DrawTextA(gdi.getDC(), l.text, -1, &g, l.flags);
    SelectObject(gdi.getDC(), old);
    GdiFlush();

    // GDI may drop the faintest edge pixels that our finer coverage keeps.
    const Box a = Ink(ours), b = Ink(gdi);
    ASSERT_FALSE(b.empty()) << l.text;
    EXPECT_NEAR(a.x0, b.x0, 1) << l.text;
    EXPECT_NEAR(a.x1, b.x1, 1) << l.text;
    EXPECT_NEAR(a.y0, b.y0, 1) << l.text;
    EXPECT_NEAR(a.y1, b.y1, 1) << l.text;
  }
}

TEST(CachedFontOwnership, Flag0x200HandsTheWin32FontOver) {
  const HFONT owned = NovaFonte(12), borrowed = NovaFonte(12), next = NovaFonte(13);
  {
    LICE_CachedFont a;
    a.SetFromHFont(owned, LICE_FONT_FLAG_OWNS_HFONT);
    a.SetFromHFont(next, LICE_FONT_FLAG_OWNS_HFONT);
    EXPECT_EQ(GetObjectType(owned), 0u) << "deleted when replaced";
    LICE_CachedFont b;
    b.SetFromHFont(borrowed, 0);
  }
  EXPECT_EQ(GetObjectType(next), 0u) << "deleted with the cached font";
  EXPECT_EQ(GetObjectType(borrowed), DWORD(OBJ_FONT)) << "a borrowed font stays";
  DeleteObject(borrowed);
}

TEST(CachedFontOwnership, NullFontStillDrawsAndMeasures) {
  LICE_CachedFont f;
  f.SetFromHFont(nullptr, LICE_FONT_FLAG_OWNS_HFONT);
  RECT r = {0, 0, 0, 0};
  f.DrawText(nullptr, "ABC", -1, &r, DT_CALCRECT);
  EXPECT_GT(r.right, 0);
}

}  // namespace
