// The parts of the imaging kit that live on Win32: the off-screen bitmap that a
// window copies to the screen, and fonts.
#pragma once

#ifndef _WIN32
#error "lice_win32.h is for the Windows build only"
#endif

#include <vector>

#include "lice/lice.h"
#include "platform/win32_tipos.h"

// A top-down 32-bit DIB section with its own memory device context, so GDI can
// copy it to a window with BitBlt.
class LICE_SysBitmap : public LICE_IBitmap {
 public:
  LICE_SysBitmap(int w = 0, int h = 0);
  ~LICE_SysBitmap() override;
  LICE_SysBitmap(const LICE_SysBitmap&) = delete;
  LICE_SysBitmap& operator=(const LICE_SysBitmap&) = delete;

  LICE_pixel* getBits() override { return bits_; }
  int getWidth() const override { return width_; }
  int getHeight() const override { return height_; }
  int getRowSpan() const override { return width_; }
  // Keeps the pixels when the size does not change.
  bool resize(int w, int h) override;
  // The memory device context holding the bitmap; valid for the bitmap's life.
  HDC getDC() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  LICE_pixel* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// SetFromHFont flag: the cached font owns the Win32 font and deletes it when it
// is replaced or the cached font is destroyed.
constexpr int LICE_FONT_FLAG_OWNS_HFONT = 0x200;

// A Win32 font whose glyphs are taken once, as anti-aliased coverage masks, and
// then drawn into any LICE bitmap. Text is drawn on a transparent background,
// blended in copy mode at full opacity; the text colour's alpha byte does not
// make the text fainter.
class LICE_CachedFont {
 public:
  LICE_CachedFont() = default;
  ~LICE_CachedFont();
  LICE_CachedFont(const LICE_CachedFont&) = delete;
  LICE_CachedFont& operator=(const LICE_CachedFont&) = delete;

  // A null font stands for the system's default GUI font.
  void SetFromHFont(HFONT font, int flags);
  void SetTextColor(LICE_pixel color) { color_ = color; }
  LICE_pixel GetTextColor() const { return color_; }

  // Win32 DrawText on a LICE bitmap (windows.h names the member DrawTextA,
  // as it does the system call, in every file that includes this header), for one line of text: DT_SINGLELINE is
  // implied, and DT_CENTER, DT_VCENTER, DT_NOPREFIX and DT_CALCRECT are
  // honoured (prefix characters are never interpreted). The text is clipped to
  // the rectangle. DT_CALCRECT only measures: the rectangle's right edge
  // becomes its left edge plus the text width and its bottom its top plus the
  // line height; bm may then be null. len -1 takes the text up to its
  // terminating zero. Returns the line height, or 0 when nothing was done.
  int DrawText(LICE_IBitmap* bm, const char* str, int len, RECT* rect, UINT dtFlags);

 private:
  struct Glyph {
    int advance = 0;
    int left = 0;  // mask position relative to the pen on the baseline
    int top = 0;
    int width = 0;
    int height = 0;
    std::size_t offset = 0;  // into coverage_, one byte 0..64 per pixel
  };
  void Load();
  void LoadGlyphs(HDC dc);
  void Release();

  HFONT font_ = nullptr;
  bool owns_ = false;
  bool loaded_ = false;
  LICE_pixel color_ = 0xFF000000;
  int lineHeight_ = 0;
  int ascent_ = 0;
  Glyph glyphs_[256];
  std::vector<unsigned char> coverage_;
};
