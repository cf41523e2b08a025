/*
 * Draws single lines of 8-bit text into LICE bitmaps from glyph masks taken once from a Win32
 * font. SetFromHFont records the font and marks the cache stale. The next DrawText then calls
 * Load, which selects the font (or the stock DEFAULT_GUI_FONT) into a throwaway memory DC, reads
 * the line height and ascent, and lets LoadGlyphs fill glyphs_ and the shared coverage_ byte
 * array. DrawText adds up the advances to get the width and places the pen. It then blends each
 * glyph's coverage into the bitmap, clipped to both the rectangle and the bitmap. Release deletes
 * an owned font and drops the cache.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "lice/lice_blend.h"
#include "lice/lice_win32.h"

LICE_CachedFont::~LICE_CachedFont() { Release(); }

void LICE_CachedFont::Release() {
  // Only a font handed over with LICE_FONT_FLAG_OWNS_HFONT is deleted; a borrowed handle stays
  // with its owner.
  if (font_ && owns_) DeleteObject(font_);
  font_ = nullptr;
  owns_ = false;
  loaded_ = false;
  coverage_.clear();
}

void LICE_CachedFont::SetFromHFont(HFONT font, int flags) {
  // Handing in the handle already held skips Release, so an owned font is not deleted just before
  // it is used again; the glyphs are still taken afresh because loaded_ is cleared below.
  if (font != font_) Release();
  font_ = font;
  // Ownership follows the latest flags, even for the same handle: passing an owned handle again
  // with flags 0 means it is no longer deleted here.
  owns_ = (flags & LICE_FONT_FLAG_OWNS_HFONT) != 0;
  loaded_ = false;
}

// Takes every glyph of the font's 8-bit character set once. GDI text runs
// place each glyph at the sum of the whole-pixel advances before it, so a
// string drawn from these masks measures and lands as GDI would draw it.
void LICE_CachedFont::LoadGlyphs(HDC dc) {
  // Each MAT2 entry is a FIXED {fract, value}, so {0, 1} is 1.0 and this is the identity
  // transform: glyphs come out unscaled and unrotated.
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  std::vector<unsigned char> buffer;
  for (int code = 0; code < 256; ++code) {
    Glyph& g = glyphs_[code];
    const char ch = char(code);
    SIZE extent = {};
    // The advance is taken even when the glyph has no mask, so blanks still move the pen; if the
    // call fails the advance stays 0.
    if (GetTextExtentPoint32A(dc, &ch, 1, &extent)) g.advance = extent.cx;

    GLYPHMETRICS gm = {};
    // With a zero-size buffer GetGlyphOutlineA only reports the bytes the mask needs; the second
    // call fills the buffer.
    const DWORD size = GetGlyphOutlineA(dc, UINT(code), GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR || size == 0) continue;  // no shape (a blank) or no outline
    buffer.assign(size, 0);
    if (GetGlyphOutlineA(dc, UINT(code), GGO_GRAY8_BITMAP, &gm, size, buffer.data(), &identity) ==
        GDI_ERROR)
      continue;
    const int w = int(gm.gmBlackBoxX), h = int(gm.gmBlackBoxY);
    // For example, a 5-pixel-wide glyph comes back with 8 bytes per row.
    const int pitch = (w + 3) & ~3;  // rows of the returned mask are DWORD aligned
    // This rejects a mask whose reported size is smaller than pitch times height, so the row copy
    // below never reads past the buffer.
    if (w <= 0 || h <= 0 || std::size_t(pitch) * std::size_t(h) > buffer.size()) continue;
    g.left = gm.gmptGlyphOrigin.x;
    // gmptGlyphOrigin.y is measured upward from the baseline, so negating it gives the row offset
    // downward, which is how bitmap rows run.
    g.top = -gm.gmptGlyphOrigin.y;
    g.width = w;
    g.height = h;
    // Rows are stored without their padding, so a glyph's rows sit g.width bytes apart; DrawText
    // indexes them in the same way.
    g.offset = coverage_.size();
    for (int row = 0; row < h; ++row)
      coverage_.insert(coverage_.end(), buffer.begin() + row * pitch,
                       buffer.begin() + row * pitch + w);
  }
}

void LICE_CachedFont::Load() {
  // Marked loaded before anything can fail, so a font that yields no DC or no glyphs is not
  // retried on every draw; it then measures zero wide with line height 0.
  loaded_ = true;
  coverage_.clear();
  // Clearing the glyphs first means no mask from an earlier font survives when this one yields
  // fewer glyphs.
  for (Glyph& g : glyphs_) g = Glyph();
  lineHeight_ = ascent_ = 0;

  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HGDIOBJ chosen = font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT);
  HGDIOBJ previous = SelectObject(dc, chosen);
  TEXTMETRICA metrics = {};
  if (GetTextMetricsA(dc, &metrics)) {
    lineHeight_ = metrics.tmHeight;
    ascent_ = metrics.tmAscent;
  }
  try {
    LoadGlyphs(dc);
  } catch (const std::bad_alloc&) {
    // Without memory for the masks the font measures and draws nothing.
    coverage_.clear();
    for (Glyph& g : glyphs_) g = Glyph();
  }
  // The DC's original font goes back in before the DC is deleted, so the chosen font is never left
  // selected.
  SelectObject(dc, previous);
  DeleteDC(dc);
}

int LICE_CachedFont::DrawText(LICE_IBitmap* bm, const char* str, int len, RECT* rect, UINT dtFlags) {
  if (!rect) return 0;
  if (!loaded_) Load();
  if (!str) str = "";
  // When len is 0 or more, the text still stops at an earlier zero byte; len -1 uses the whole
  // zero-terminated string.
  const std::size_t count = len < 0 ? std::strlen(str) : strnlen(str, std::size_t(len));
  const unsigned char* text = reinterpret_cast<const unsigned char*>(str);

  std::int64_t width = 0;
  // The width is summed in 64 bits and clamped only when it is written into the RECT, so a long
  // string cannot overflow an int.
  for (std::size_t i = 0; i < count; ++i) width += glyphs_[text[i]].advance;

  if (dtFlags & DT_CALCRECT) {
    rect->right = LONG(std::clamp<std::int64_t>(std::int64_t(rect->left) + width, INT32_MIN, INT32_MAX));
    rect->bottom = LONG(std::clamp<std::int64_t>(std::int64_t(rect->top) + lineHeight_, INT32_MIN, INT32_MAX));
    return lineHeight_;
  }
  if (!bm) return 0;
  LICE_pixel* bits = bm->getBits();
  const std::int64_t bw = bm->getWidth(), bh = bm->getHeight(), span = bm->getRowSpan();
  // An unusable bitmap still returns the line height, because the text counts as laid out even
  // though nothing is drawn.
  if (!bits || bw <= 0 || bh <= 0 || span < bw) return lineHeight_;

  std::int64_t penX = rect->left, top = rect->top;
  // For example, left 10, right 110 and a text width of 60 move the pen to 30; text wider than the
  // rectangle starts left of it and is clipped.
  if (dtFlags & DT_CENTER) penX += (std::int64_t(rect->right) - rect->left - width) / 2;
  if (dtFlags & DT_VCENTER) top += (std::int64_t(rect->bottom) - rect->top - lineHeight_) / 2;
  const std::int64_t baseline = top + ascent_;
  // Clipping uses the rectangle's own edges, not the centred text position, intersected with the
  // bitmap.
  const std::int64_t clipX0 = std::max<std::int64_t>(rect->left, 0), clipX1 = std::min<std::int64_t>(rect->right, bw);
  const std::int64_t clipY0 = std::max<std::int64_t>(rect->top, 0), clipY1 = std::min<std::int64_t>(rect->bottom, bh);

  const LICE_pixel color = color_;
  for (std::size_t i = 0; i < count; ++i) {
    const Glyph& g = glyphs_[text[i]];
    const std::int64_t gx = penX + g.left, gy = baseline + g.top;
    penX += g.advance;
    // A glyph wholly outside the clip gives x1 <= x0 or y1 <= y0, so its loops do not run; blanks
    // have width 0 and draw nothing.
    const std::int64_t x0 = std::max(gx, clipX0), x1 = std::min(gx + g.width, clipX1);
    const std::int64_t y0 = std::max(gy, clipY0), y1 = std::min(gy + g.height, clipY1);
    for (std::int64_t y = y0; y < y1; ++y) {
      const unsigned char* cov = coverage_.data() + g.offset + std::size_t(y - gy) * std::size_t(g.width);
      LICE_pixel* row = bits + y * span;
      for (std::int64_t x = x0; x < x1; ++x) {
        // Coverage runs 0..64, so 4 x coverage is the blend strength 0..256
        // that a rectangle fill at the same opacity would use.
        const int a = cov[x - gx] * 4;
        // Full coverage gives 256, which LICE_BlendPixel turns into the text colour exactly, alpha
        // byte included.
        if (a > 0) row[x] = LICE_BlendPixel(color, row[x], a);
      }
    }
  }
  return lineHeight_;
}
