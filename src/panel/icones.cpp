#include "panel/icones.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// One icon being drawn: its box (corner x, y and side s, combined in single
// precision as fx, fy and s) and its paint.
struct Pincel {
  LICE_IBitmap* bitmap;
  int x, y;
  float fx, fy, s;
  LICE_pixel cor;
  float opacidade;

  void Retangulo(int rx, int ry, int w, int h) const {
    LICE_FillRect(bitmap, rx, ry, w, h, cor, opacidade, LICE_BLIT_MODE_COPY);
  }
  void Triangulo(int x1, int y1, int x2, int y2, int x3, int y3) const {
    LICE_FillTriangle(bitmap, x1, y1, x2, y2, x3, y3, cor, opacidade, LICE_BLIT_MODE_COPY);
  }
  void Linha(float x1, float y1, float x2, float y2) const {
    LICE_Line(bitmap, TruncarPixel(x1), TruncarPixel(y1), TruncarPixel(x2), TruncarPixel(y2), cor,
              opacidade, LICE_BLIT_MODE_COPY, true);
  }
  void Circulo(float cx, float cy, float r) const {
    LICE_Circle(bitmap, cx, cy, r, cor, opacidade, LICE_BLIT_MODE_COPY, true);
  }
  void Disco(float cx, float cy, float r) const {
    LICE_FillCircle(bitmap, cx, cy, r, cor, opacidade, LICE_BLIT_MODE_COPY, true);
  }
};

int T(float v) { return TruncarPixel(v); }

// y plus a whole number of pixels, saturated like T.
int Abaixo(int y, long long d) {
  return int(std::clamp((long long)y + d, (long long)INT_MIN, (long long)INT_MAX));
}

void Play(const Pincel& p) {
  p.Triangulo(p.x, p.y, T(p.fx + p.s), T(p.fy + p.s / 2), p.x, T(p.fy + p.s));
}

void Pause(const Pincel& p) {
  const float b = 0.3f * p.s;
  p.Retangulo(p.x, p.y, T(b), T(p.s));
  p.Retangulo(T(p.fx + p.s - b), p.y, T(b), T(p.s));
}

void Stop(const Pincel& p) { p.Retangulo(p.x, p.y, T(p.s), T(p.s)); }

void Rec(const Pincel& p) { p.Disco(p.fx + p.s / 2, p.fy + p.s / 2, 0.35f * p.s); }

void Up(const Pincel& p) {
  p.Triangulo(T(p.fx + p.s / 2), p.y, T(p.fx + p.s), T(p.fy + p.s), p.x, T(p.fy + p.s));
}

void Down(const Pincel& p) {
  p.Triangulo(p.x, p.y, T(p.fx + p.s), p.y, T(p.fx + p.s / 2), T(p.fy + p.s));
}

void Left(const Pincel& p) {
  p.Triangulo(T(p.fx + p.s), p.y, T(p.fx + p.s), T(p.fy + p.s), p.x, T(p.fy + p.s / 2));
}

// The bar of "start" and "end": at least 2 pixels wide, a whole S = trunc(s)
// high; their triangles span rows y to y + S - 1 like the bar.
int LarguraBarra(const Pincel& p) { return T(std::max(2.0f, 0.15f * p.s)); }

void Start(const Pincel& p) {
  const int S = T(p.s);
  p.Retangulo(p.x, p.y, LarguraBarra(p), S);
  p.Triangulo(T(p.fx + p.s), p.y, T(p.fx + p.s), Abaixo(p.y, S - 1LL), T(p.fx + 0.25f * p.s),
              Abaixo(p.y, (S - 1LL) / 2));
}

void End(const Pincel& p) {
  const int S = T(p.s);
  p.Triangulo(p.x, p.y, T(p.fx + 0.75f * p.s), Abaixo(p.y, (S - 1LL) / 2), p.x, Abaixo(p.y, S - 1LL));
  p.Retangulo(T(p.fx + 0.85f * p.s), p.y, LarguraBarra(p), S);
}

// The magnifying lens of the zoom icons; its centre is handed back for the
// mark drawn inside it.
void Lente(const Pincel& p, float& cx, float& cy) {
  cx = p.fx + 0.38f * p.s;
  cy = p.fy + 0.38f * p.s;
  const float R = 0.38f * p.s;
  // Two rings and two handle strokes half a pixel apart make both thicker.
  p.Circulo(cx, cy, R);
  p.Circulo(cx, cy, R - 0.5f);
  const float hx = cx + 0.707f * R, hy = cy + 0.707f * R;
  const float ex = p.fx + 0.92f * p.s, ey = p.fy + 0.92f * p.s;
  p.Linha(hx, hy, ex, ey);
  p.Linha(hx + 0.5f, hy - 0.5f, ex + 0.5f, ey - 0.5f);
}

void Cruz(const Pincel& p, float cx, float cy, float c) {
  p.Linha(cx - c, cy, cx + c, cy);
  p.Linha(cx, cy - c, cx, cy + c);
}

void ZoomIn(const Pincel& p) {
  float cx, cy;
  Lente(p, cx, cy);
  Cruz(p, cx, cy, 0.2f * p.s);
}

void ZoomSel(const Pincel& p) {
  float cx, cy;
  Lente(p, cx, cy);
  const float a = 0.18f * p.s, b = 0.12f * p.s;
  p.Linha(cx - a, cy - b, cx + a, cy - b);
  p.Linha(cx + a, cy - b, cx + a, cy + b);
  p.Linha(cx + a, cy + b, cx - a, cy + b);
  p.Linha(cx - a, cy + b, cx - a, cy - b);
}

void ZoomAll(const Pincel& p) {
  float cx, cy;
  Lente(p, cx, cy);
  const float c = 0.2f * p.s;
  Cruz(p, cx, cy, c);
  // Heads of the four arrows: strokes of 3 pixels whatever the icon's size.
  p.Linha(cx - c, cy, cx - c + 3, cy - 3);
  p.Linha(cx - c, cy, cx - c + 3, cy + 3);
  p.Linha(cx + c, cy, cx + c - 3, cy - 3);
  p.Linha(cx + c, cy, cx + c - 3, cy + 3);
  p.Linha(cx, cy - c, cx - 3, cy - c + 3);
  p.Linha(cx, cy - c, cx + 3, cy - c + 3);
  p.Linha(cx, cy + c, cx - 3, cy + c - 3);
  p.Linha(cx, cy + c, cx + 3, cy + c - 3);
}

void ZoomVert(const Pincel& p) {
  const float m = p.fx + p.s / 2, a = 0.28f * p.s, b = 0.26f * p.s;
  p.Linha(m, p.fy + a, m, p.fy + p.s - a);
  p.Triangulo(T(m), p.y, T(m + b), T(p.fy + a), T(m - b), T(p.fy + a));
  p.Triangulo(T(m - b), T(p.fy + p.s - a), T(m + b), T(p.fy + p.s - a), T(m), T(p.fy + p.s));
}

const struct {
  const char* nome;
  void (*desenhar)(const Pincel&);
} kIcones[] = {
    {"play", Play},     {"pause", Pause},      {"stop", Stop},          {"rec", Rec},
    {"up", Up},         {"down", Down},        {"left", Left},          {"right", Play},
    {"start", Start},   {"end", End},          {"zoom_in", ZoomIn},     {"zoom_sel", ZoomSel},
    {"zoom_all", ZoomAll}, {"zoom_vert", ZoomVert},
};

}  // namespace

int TruncarPixel(float v) {
  if (std::isnan(v)) return 0;
  if (v <= float(INT_MIN)) return INT_MIN;
  if (v >= float(INT_MAX)) return INT_MAX;
  return int(v);
}

LICE_pixel CorComAlfa(LICE_pixel cor, float alfa) {
  return (cor & 0x00FFFFFF) | (LICE_pixel(TruncarPixel(255.0f * alfa)) & 0xFF) << 24;
}

void DesenharIcone(LICE_IBitmap* bitmap, int x, int y, float s, const char* nome, LICE_pixel cor,
                   float opacidade) {
  if (!nome || !std::isfinite(s)) return;
  for (const auto& icone : kIcones) {
    if (std::strcmp(nome, icone.nome) != 0) continue;
    const Pincel p{bitmap, x, y, float(x), float(y), s, CorComAlfa(cor, opacidade), opacidade};
    icone.desenhar(p);
    return;
  }
}
