// The widgets' text on Win32 fonts, through the kit's cached fonts.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "lice/lice_win32.h"
#include "panel/widgets.h"

LICE_CachedFont* CacheFontes[64] = {};

LICE_CachedFont* ObterFonte(int tamanho) {
  const int slot = std::clamp(tamanho, 1, 63);
  if (!CacheFontes[slot]) {
    LICE_CachedFont* fonte = new (std::nothrow) LICE_CachedFont();
    if (!fonte) return nullptr;
    CacheFontes[slot] = fonte;
    LOGFONTA descricao = {};
    // A negative height asks for that character height in pixels; the size
    // as asked, also when it lies outside the slots.
    descricao.lfHeight = LONG(std::clamp(-(long long)tamanho, (long long)INT_MIN, (long long)INT_MAX));
    descricao.lfWeight = 600;
    descricao.lfCharSet = ANSI_CHARSET;
    descricao.lfOutPrecision = OUT_DEFAULT_PRECIS;
    descricao.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    descricao.lfQuality = ANTIALIASED_QUALITY;
    descricao.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::strcpy(descricao.lfFaceName, "Segoe UI");
    // A font the system cannot make goes to the cached font as a null handle,
    // which draws in the default GUI font.
    fonte->SetFromHFont(CreateFontIndirectA(&descricao), LICE_FONT_FLAG_OWNS_HFONT);
  }
  return CacheFontes[slot];
}

void LiberarFontes() {
  for (LICE_CachedFont*& fonte : CacheFontes) {
    delete fonte;
    fonte = nullptr;
  }
}

int LarguraTexto(const char* texto, int tamanho) {
  LICE_CachedFont* fonte = ObterFonte(tamanho);
  if (!fonte) return 0;
  RECT r = {0, 0, 0, 0};
  fonte->DrawText(nullptr, texto, -1, &r, kTextoMedir);
  return r.right - r.left;
}

void DesenharTexto(LICE_IBitmap* bitmap, const char* texto, int tamanho, LICE_pixel cor,
                   int esquerda, int topo, int direita, int base, unsigned flags) {
  LICE_CachedFont* fonte = ObterFonte(tamanho);
  if (!fonte) return;
  fonte->SetTextColor(cor);
  RECT r = {esquerda, topo, direita, base};
  fonte->DrawText(bitmap, texto, -1, &r, flags);
}
