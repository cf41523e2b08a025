#include <gtest/gtest.h>

#include "lice/lice_win32.h"
#include "lice/pixels.h"

namespace {

TEST(SysBitmap, TopDownPixelsThatGdiReadsAndWrites) {
  LICE_SysBitmap bm(5, 4);
  ASSERT_NE(bm.getBits(), nullptr);
  EXPECT_EQ(bm.getRowSpan(), 5);
  LICE_Clear(&bm, 0xFF000000);
  bm.getBits()[1] = 0xFF112233;          // row 0, the top
  bm.getBits()[3 * 5 + 4] = 0xFF445566;  // row 3, the bottom
  GdiFlush();
  EXPECT_EQ(GetPixel(bm.getDC(), 1, 0), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(GetPixel(bm.getDC(), 4, 3), RGB(0x44, 0x55, 0x66));

  SetPixel(bm.getDC(), 2, 3, RGB(10, 20, 30));
  GdiFlush();
  EXPECT_EQ(PixelAt(bm, 2, 3) & 0xFFFFFF, 0x0A141Eu);
}

TEST(SysBitmap, BitBltCopiesThePictureToAnotherDeviceContext) {
  LICE_SysBitmap from(32, 20), to(32, 20);
  LICE_Clear(&from, 0xFF0D0D0F);
  LICE_FillRect(&from, 3, 4, 10, 5, 0xFFD94040, 1.0f, LICE_BLIT_MODE_COPY);
  LICE_Clear(&to, 0xFFFFFFFF);
  ASSERT_TRUE(BitBlt(to.getDC(), 0, 0, from.getWidth(), from.getHeight(), from.getDC(), 0, 0, SRCCOPY));
  GdiFlush();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(PixelAt(to, x, y) & 0xFFFFFF, PixelAt(from, x, y) & 0xFFFFFF) << x << "," << y;
}

TEST(SysBitmap, ResizeKeepsTheDeviceContext) {
  LICE_SysBitmap bm;
  EXPECT_EQ(bm.getBits(), nullptr);
  const HDC dc = bm.getDC();
  ASSERT_NE(dc, nullptr);

  EXPECT_TRUE(bm.resize(320, 659));
  EXPECT_EQ(bm.getWidth(), 320);
  EXPECT_EQ(bm.getHeight(), 659);
  EXPECT_EQ(bm.getDC(), dc);
  LICE_Clear(&bm, 0xFF0D0D0F);
  bm.getBits()[0] = 0xFF123456;
  EXPECT_TRUE(bm.resize(320, 659));  // same size: the picture stays
  EXPECT_EQ(PixelAt(bm, 0, 0), 0xFF123456u);

  EXPECT_TRUE(bm.resize(0, 40));
  EXPECT_EQ(bm.getBits(), nullptr);
  EXPECT_EQ(bm.getWidth(), 0);
  EXPECT_TRUE(bm.resize(-5, -5));
  EXPECT_EQ(bm.getHeight(), 0);
  LICE_FillRect(&bm, 0, 0, 10, 10, 0xFFFFFFFF, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_TRUE(bm.resize(7, 9));
  EXPECT_EQ(bm.getRowSpan(), 7);
  EXPECT_NE(bm.getBits(), nullptr);
}

TEST(SysBitmap, DestroyedThroughTheInterfaceReleasesItsDeviceContext) {
  LICE_SysBitmap* sys = new LICE_SysBitmap(10, 10);
  const HDC dc = sys->getDC();
  const HGDIOBJ dib = GetCurrentObject(dc, OBJ_BITMAP);
  EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
  LICE_IBitmap* bm = sys;
  delete bm;
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(GetObjectType(dib), 0u);
}

}  // namespace
