// Our own small imaging kit: the subset of the host maker's LICE that the panel
// draws with. Pixels are 32-bit 0xAARRGGBB values, rows top to bottom, which is
// also the memory layout of a top-down 32-bit Windows DIB.
//
// Every primitive clips to the bitmap and accepts any coordinates (negative,
// far off the bitmap, not-a-number): nothing is ever written outside the pixel
// buffer, and a shape that misses the bitmap draws nothing.
//
// Opacity is always the separate number; a colour's alpha byte is blended into
// the bitmap's alpha channel like any other channel and never weakens a shape.
#pragma once

#include <cstdint>
#include <vector>

typedef std::uint32_t LICE_pixel;

// The only drawing mode the kit has: the colour blended over the pixel by the
// opacity (and, for anti-aliased shapes, by the pixel's coverage).
constexpr int LICE_BLIT_MODE_COPY = 0;

constexpr LICE_pixel LICE_RGBA(int r, int g, int b, int a) {
  return (LICE_pixel(a & 0xFF) << 24) | (LICE_pixel(r & 0xFF) << 16) | (LICE_pixel(g & 0xFF) << 8) |
         LICE_pixel(b & 0xFF);
}
constexpr int LICE_GETA(LICE_pixel c) { return int(c >> 24); }
constexpr int LICE_GETR(LICE_pixel c) { return int((c >> 16) & 0xFF); }
constexpr int LICE_GETG(LICE_pixel c) { return int((c >> 8) & 0xFF); }
constexpr int LICE_GETB(LICE_pixel c) { return int(c & 0xFF); }

class LICE_IBitmap {
 public:
  virtual ~LICE_IBitmap() = default;
  // First pixel of the top row, or null while the bitmap has no pixels.
  virtual LICE_pixel* getBits() = 0;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  // Distance in pixels from one row to the next.
  virtual int getRowSpan() const = 0;
  // New size, contents undefined; a negative size counts as 0. False when the
  // pixels could not be had (the bitmap is then empty).
  virtual bool resize(int w, int h) = 0;
};

// A bitmap in plain memory, the same on every platform.
class LICE_MemBitmap : public LICE_IBitmap {
 public:
  LICE_MemBitmap(int w = 0, int h = 0) { resize(w, h); }
  LICE_pixel* getBits() override { return pixels_.empty() ? nullptr : pixels_.data(); }
  int getWidth() const override { return width_; }
  int getHeight() const override { return height_; }
  int getRowSpan() const override { return width_; }
  bool resize(int w, int h) override;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<LICE_pixel> pixels_;
};

// Every pixel becomes the colour, all four bytes.
void LICE_Clear(LICE_IBitmap* bm, LICE_pixel color);

// Solid rectangle of columns x .. x + w - 1 and rows y .. y + h - 1. With
// a = trunc(alpha * 256) (at most 256), each channel c of the colour over the
// pixel's channel d becomes c + (d - c) * (256 - a) / 256 in integers; nothing
// is drawn when w or h is below 1 or a is 0 or less.
void LICE_FillRect(LICE_IBitmap* bm, int x, int y, int w, int h, LICE_pixel color, float alpha,
                   int mode);

// Solid triangle, not anti-aliased, blended like LICE_FillRect. Vertices are
// pixel centres and the edges are included, so a triangle whose vertices lie
// on rows y0 and y1 covers both rows.
void LICE_FillTriangle(LICE_IBitmap* bm, int x1, int y1, int x2, int y2, int x3, int y3,
                       LICE_pixel color, float alpha, int mode);

// One-pixel line between two pixel centres, both ends included. With aa each
// pixel is blended by its coverage times alpha; without, fully by alpha.
void LICE_Line(LICE_IBitmap* bm, int x1, int y1, int x2, int y2, LICE_pixel color, float alpha,
               int mode, bool aa);

// Ring of the given radius around a centre given in pixel-centre coordinates
// (the centre of pixel (i, j) is (i, j)), one pixel thick.
void LICE_Circle(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel color, float alpha,
                 int mode, bool aa);

// Disc of the given radius.
void LICE_FillCircle(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel color, float alpha,
                     int mode, bool aa);

// Outline of a rectangle with rounded corners. x, y, w and h are rounded to
// whole pixels; the outline runs along columns x and x + w and rows y and
// y + h, both ends included. The corner radius is limited to half of w and
// half of h, rounded down; below 2 the outline is a plain rectangle. Nothing
// is drawn for a negative w or h.
void LICE_RoundRect(LICE_IBitmap* bm, double x, double y, double w, double h, int cornerradius,
                    LICE_pixel color, float alpha, int mode, bool aa);
