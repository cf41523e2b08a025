/*
 * Keeps a top-down 32-bit DIB section selected into its own memory DC so GDI can copy it to a
 * window. resize swaps in a new DIB, putting the DC's earlier object back before deleting the old
 * one. It records the size and bits only once the new DIB is selected. The destructor releases in
 * reverse order: selection, DIB, DC.
 */
#include <algorithm>

#include "lice/lice_win32.h"

LICE_SysBitmap::LICE_SysBitmap(int w, int h) {
  // The DC comes first because resize selects the DIB into it; without a DC, a non-empty resize
  // returns false.
  dc_ = CreateCompatibleDC(nullptr);
  resize(w, h);
}

LICE_SysBitmap::~LICE_SysBitmap() {
  // The earlier object is put back first, because a GDI object should not be deleted while it is
  // selected into a DC.
  if (dc_ && previous_) SelectObject(dc_, previous_);
  if (dib_) DeleteObject(dib_);
  if (dc_) DeleteDC(dc_);
}

bool LICE_SysBitmap::resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == 0 || h == 0) w = h = 0;
  // An unchanged size keeps the pixels only when they exist, so a size whose DIB failed before is
  // tried again.
  if (w == width_ && h == height_ && (bits_ || w == 0)) return true;

  if (dib_) {
    SelectObject(dc_, previous_);
    DeleteObject(dib_);
    dib_ = nullptr;
    previous_ = nullptr;
  }
  bits_ = nullptr;
  // The fields are cleared before the new DIB is made, so a failure leaves an empty bitmap rather
  // than stale pointers.
  width_ = height_ = 0;
  if (w == 0) return true;
  if (!dc_) return false;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // negative: rows run top to bottom in memory
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib_ || !bits) {
    if (dib_) DeleteObject(dib_);
    dib_ = nullptr;
    return false;
  }
  // previous_ holds what the DC had before, for the next resize or the destructor to put back.
  previous_ = SelectObject(dc_, dib_);
  bits_ = static_cast<LICE_pixel*>(bits);
  width_ = w;
  height_ = h;
  return true;
}
