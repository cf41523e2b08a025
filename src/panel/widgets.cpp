#include "panel/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "panel/icones.h"

namespace {

constexpr int kRaioWidget = 5;
constexpr float kFatorApagado = 0.88f;  // fill of a widget that is not highlighted

constexpr LICE_pixel kBranco = 0xFFFFFFFF;
constexpr LICE_pixel kPreto = 0xFF000000;
constexpr LICE_pixel kTextoEscuro = 0xFF14141A;

constexpr LICE_pixel kBordaLimpar = 0xFF2D2D30;
constexpr LICE_pixel kRiscoLimpar = 0xFFD94040;

constexpr LICE_pixel kTrilhoDestacado = 0xFF2E2E32;
constexpr LICE_pixel kTrilho = 0xFF262628;
constexpr LICE_pixel kTextoSliderApagado = 0xE0FFFFFF;

constexpr int kAlturaStatus = 22;
constexpr LICE_pixel kFundoStatus = 0xFF141417;
constexpr LICE_pixel kTextoStatus = 0xFF4CA6F2;
constexpr LICE_pixel kTextoPronto = 0x66808C99;

constexpr int kTamanhoMinimoRotulo = 9;

// A rectangle in 64-bit coordinates, cut to the bitmap (with a pixel of slack)
// before the kit sees it, so sums near the int range cannot overflow.
void PreencherFaixa(LICE_IBitmap* bitmap, long long x, long long y, long long w, long long h,
                    LICE_pixel cor, float opacidade) {
  if (!bitmap || w < 1 || h < 1) return;
  const long long x0 = std::max(x, -1LL), x1 = std::min(x + w, bitmap->getWidth() + 1LL);
  const long long y0 = std::max(y, -1LL), y1 = std::min(y + h, bitmap->getHeight() + 1LL);
  if (x1 <= x0 || y1 <= y0) return;
  LICE_FillRect(bitmap, int(x0), int(y0), int(x1 - x0), int(y1 - y0), cor, opacidade,
                LICE_BLIT_MODE_COPY);
}

struct RotuloAjustado {
  int tamanho;
  int largura;
};

// Takes the label size down one step at a time while `excede` says the
// measured width does not fit, never below 9.
template <typename Excede>
RotuloAjustado AjustarRotulo(const char* rotulo, int tamanho, Excede excede) {
  int largura = LarguraTexto(rotulo, tamanho);
  while (excede(largura) && tamanho > kTamanhoMinimoRotulo) {
    --tamanho;
    largura = LarguraTexto(rotulo, tamanho);
  }
  return {tamanho, largura};
}

// Label filling the whole box, centred both ways (buttons without an icon, and
// sliders).
void RotuloCentrado(LICE_IBitmap* bitmap, const char* rotulo, int x, int y, int w, int h,
                    int deslocamento, LICE_pixel cor) {
  const RotuloAjustado r =
      AjustarRotulo(rotulo, TamanhoRotulo(w), [&](int largura) { return largura > w - 6LL; });
  DesenharTexto(bitmap, rotulo, r.tamanho, cor, x + deslocamento, y + deslocamento,
                x + w + deslocamento, y + h + deslocamento, kTextoCentrado);
}

int AjustarCanal(int c, bool pressionado, bool realce, bool ativo) {
  if (pressionado) c = std::max(0, c - 20);
  else if (realce) c = std::min(255, c + 15);
  if (ativo) c = std::min(255, c + 40);
  return c;
}

// The colour-clearing swatch: a darker second outline and a red diagonal.
void DesenharLimpar(LICE_IBitmap* bitmap, int x, int y, int w, int h) {
  DesenharBordaArredondada(bitmap, x, y, w, h, kRaioWidget, kBordaLimpar, 1.0f);
  const float x1 = float(x) + 2.5f, y1 = float(y) + 2.5f;
  const float x2 = float(x) + float(w) - 2.5f, y2 = float(y) + float(h) - 2.5f;
  LICE_Line(bitmap, TruncarPixel(x1), TruncarPixel(y1), TruncarPixel(x2), TruncarPixel(y2),
            kRiscoLimpar, 1.0f, LICE_BLIT_MODE_COPY, true);
  LICE_Line(bitmap, TruncarPixel(x1 + 0.5f), TruncarPixel(y1 + 0.5f), TruncarPixel(x2 + 0.5f),
            TruncarPixel(y2 + 0.5f), kRiscoLimpar, 1.0f, LICE_BLIT_MODE_COPY, true);
}

void DesenharBotao(LICE_IBitmap* bitmap, const AparenciaBotao& a, int x, int y, int w, int h,
                   const char* rotulo, const char* icone) {
  PreencherRetanguloArredondado(bitmap, x, y, w, h, kRaioWidget, a.corCorpo, 1.0f);
  DesenharBordaArredondada(bitmap, x, y, w, h, kRaioWidget, a.corBorda, a.opacidadeBorda);

  if (icone && std::strcmp(icone, "clear") == 0) {
    DesenharLimpar(bitmap, x, y, w, h);
    return;
  }
  const int d = a.deslocamento;
  if (!icone) {
    if (rotulo && *rotulo) RotuloCentrado(bitmap, rotulo, x, y, w, h, d, a.corTexto);
    return;
  }

  const float s = float(std::min(w, h)) * 0.45f;
  float ix = float(x) + (float(w) - s) / 2.0f + float(d);
  const float iy = float(y) + (float(h) - s) / 2.0f + float(d);
  if (rotulo && *rotulo) {
    // Icon and label side by side, the pair centred as one block.
    const RotuloAjustado r = AjustarRotulo(rotulo, TamanhoRotulo(w), [&](int largura) {
      return float(largura) + s + 6.0f > float(w) - 6.0f;
    });
    const float bloco = 6.0f + s + float(r.largura);
    ix = float(x) + (float(w) - bloco) / 2.0f + float(d);
    const int tx = TruncarPixel(ix + s + 6.0f);
    DesenharTexto(bitmap, rotulo, r.tamanho, a.corTexto, tx, y + d, tx + r.largura + 4, y + h + d,
                  kTextoEsquerda);
  }
  DesenharIcone(bitmap, TruncarPixel(ix), TruncarPixel(iy), s, icone, a.corTexto, a.opacidadeIcone);
}

void DesenharSlider(LICE_IBitmap* bitmap, const ComportamentoSlider& c, int x, int y, int w, int h,
                    const char* rotulo, int red, int green, int blue, float minimo, float maximo) {
  const bool destacado = c.resultado.hover;
  const float fator = destacado ? 1.0f : kFatorApagado;
  const auto canal = [&](int v) { return AjustarCanal(v, c.agarrado, destacado, false); };

  PreencherRetanguloArredondado(bitmap, x, y, w, h, kRaioWidget,
                                destacado ? kTrilhoDestacado : kTrilho, 1.0f);

  float t = (c.resultado.valor - minimo) / (maximo - minimo);
  if (!(t > 0.0f)) t = 0.0f;  // also a value or range that is not a number
  if (t > 1.0f) t = 1.0f;
  const int cheio = TruncarPixel(float(w) * t + 0.5f);
  if (cheio > 2)
    PreencherRetanguloArredondado(bitmap, x, y, cheio, h, std::min(kRaioWidget, cheio / 2),
                                  CorPreenchimento(canal(red), canal(green), canal(blue), fator),
                                  1.0f);

  DesenharBordaArredondada(bitmap, x, y, w, h, kRaioWidget, kBranco, destacado ? 0.12f : 0.03f);

  if (rotulo && *rotulo)
    RotuloCentrado(bitmap, rotulo, x, y, w, h, c.agarrado ? 1 : 0,
                   destacado ? kBranco : kTextoSliderApagado);
}

}  // namespace

void CalcularCliques(EstadoMouse* mouse) {
  if (!mouse) return;
  mouse->cliqueEsquerdo = mouse->esquerdoPressionado && !mouse->esquerdoAnterior;
  mouse->cliqueDireito = mouse->direitoPressionado && !mouse->direitoAnterior;
  mouse->esquerdoAnterior = mouse->esquerdoPressionado;
  mouse->direitoAnterior = mouse->direitoPressionado;
}

bool MouseSobre(const EstadoMouse* mouse, int x, int y, int w, int h) {
  if (!mouse) return false;
  return x <= mouse->x && mouse->x <= x + (long long)w && y <= mouse->y &&
         mouse->y <= y + (long long)h;
}

ComportamentoBotao ReagirBotao(const EstadoMouse* mouse, int x, int y, int w, int h,
                               bool desabilitado, const char* dica) {
  ComportamentoBotao c;
  const bool hover = !desabilitado && MouseSobre(mouse, x, y, w, h);
  if (!hover) return c;
  // Either button held over it counts as pressed, wherever the press began.
  c.pressionado = mouse->esquerdoPressionado || mouse->direitoPressionado;
  c.resultado.cliqueEsquerdo = mouse->cliqueEsquerdo;
  c.resultado.cliqueDireito = mouse->cliqueDireito;
  c.resultado.hover = true;
  c.resultado.dica = dica;
  return c;
}

AparenciaBotao AparenciaDoBotao(const ComportamentoBotao& c, int red, int green, int blue,
                                bool ativo) {
  const bool hover = c.resultado.hover;
  AparenciaBotao a;
  a.r = AjustarCanal(red, c.pressionado, hover, ativo);
  a.g = AjustarCanal(green, c.pressionado, hover, ativo);
  a.b = AjustarCanal(blue, c.pressionado, hover, ativo);
  a.corCorpo = CorPreenchimento(a.r, a.g, a.b, hover ? 1.0f : kFatorApagado);
  a.claro = CorClara(a.r, a.g, a.b);
  if (ativo) {
    a.corBorda = kBranco;
    a.opacidadeBorda = 0.4f;
  } else if (a.claro) {
    a.corBorda = kPreto;
    a.opacidadeBorda = hover ? 0.15f : 0.04f;
  } else {
    a.corBorda = kBranco;
    a.opacidadeBorda = hover ? 0.12f : 0.03f;
  }
  a.corTexto = a.claro ? kTextoEscuro : kBranco;
  a.opacidadeIcone = hover ? 1.0f : kFatorApagado;
  a.deslocamento = c.pressionado ? 1 : 0;
  return a;
}

ComportamentoSlider ReagirSlider(const EstadoMouse* mouse, const char* id, const char** agarre,
                                 int x, int y, int w, int h, float valor, float minimo,
                                 float maximo, bool desabilitado, const char* dica) {
  ComportamentoSlider c;
  ResultadoSlider& r = c.resultado;
  r.valor = valor;
  if (!mouse) return c;
  bool agarrado = agarre && *agarre && id && std::strcmp(*agarre, id) == 0;
  const bool dentro = MouseSobre(mouse, x, y, w, h);
  r.hover = !desabilitado && (dentro || agarrado);
  r.dica = r.hover ? dica : nullptr;

  if (!desabilitado && dentro && mouse->cliqueEsquerdo && agarre) {
    *agarre = id;
    agarrado = true;
  }
  if (agarrado) {
    float t = float((long long)mouse->x - x) / float(w);
    if (!(t > 0.0f)) t = 0.0f;  // a zero-width slider gives not a number: its left end
    if (t > 1.0f) t = 1.0f;
    // Whole steps from the minimum; the maximum only at or past the right edge.
    const float v = std::floor(t * (maximo - minimo) + minimo);
    if (!(v == r.valor)) {
      r.valor = v;
      r.mudou = true;
    }
    if (!mouse->esquerdoPressionado) {
      *agarre = nullptr;
      r.soltou = true;
      agarrado = false;
    }
  }
  c.agarrado = agarrado;
  return c;
}

LICE_pixel CorPreenchimento(int r, int g, int b, float fator) {
  const auto canal = [&](int c) { return LICE_pixel(TruncarPixel(float(c) * fator)) & 0xFF; };
  return 0xFF000000 | canal(r) << 16 | canal(g) << 8 | canal(b);
}

bool CorClara(int r, int g, int b) {
  // ITU-R BT.601 luma weights.
  return 0.299 * r + 0.587 * g + 0.114 * b > 165.0;
}

int TamanhoRotulo(int largura) {
  if (largura > 200) return 16;
  if (largura >= 100) return 15;
  if (largura >= 50) return 14;
  return 12;
}

ResultadoBotao Botao(LICE_IBitmap* bitmap, const EstadoMouse* mouse, int x, int y, int w, int h,
                     const char* rotulo, int red, int green, int blue, const char* icone,
                     bool ativo, bool desabilitado, const char* dica) {
  const ComportamentoBotao c = ReagirBotao(mouse, x, y, w, h, desabilitado, dica);
  DesenharBotao(bitmap, AparenciaDoBotao(c, red, green, blue, ativo), x, y, w, h, rotulo, icone);
  return c.resultado;
}

ResultadoSlider BotaoSlider(LICE_IBitmap* bitmap, const EstadoMouse* mouse, const char* id,
                            const char** agarre, int x, int y, int w, int h, const char* rotulo,
                            int red, int green, int blue, float valor, float minimo, float maximo,
                            bool desabilitado, const char* dica) {
  const ComportamentoSlider c =
      ReagirSlider(mouse, id, agarre, x, y, w, h, valor, minimo, maximo, desabilitado, dica);
  DesenharSlider(bitmap, c, x, y, w, h, rotulo, red, green, blue, minimo, maximo);
  return c.resultado;
}

void DesenharBarraStatus(LICE_IBitmap* bitmap, int x, int y, int w, const char* texto) {
  LICE_FillRect(bitmap, x, y, w, kAlturaStatus, kFundoStatus, 0.95f, LICE_BLIT_MODE_COPY);
  // The frame is the kit's outline on the full size, one pixel beyond the bar
  // on the right and at the bottom.
  LICE_RoundRect(bitmap, x, y, w, kAlturaStatus, 0, kBranco, 0.03f, LICE_BLIT_MODE_COPY, false);
  char linha[256];
  const char* mostrar = "PAINEL PRONTO";
  LICE_pixel cor = kTextoPronto;
  if (texto && *texto) {
    std::snprintf(linha, sizeof linha, "i  %s", texto);
    mostrar = linha;
    cor = kTextoStatus;
  }
  DesenharTexto(bitmap, mostrar, 12, cor, x + 8, y, x + w - 8, y + kAlturaStatus, kTextoEsquerda);
}

void PreencherRetanguloArredondado(LICE_IBitmap* bitmap, int x, int y, int w, int h, int raio,
                                   LICE_pixel cor, float opacidade) {
  if (!bitmap || w < 1 || h < 1) return;
  // A radius above half the smaller side would put the corner rows outside
  // the box.
  const long long r = std::clamp<long long>(raio, 0, std::min(w, h) / 2);
  PreencherFaixa(bitmap, x, y + r, w, h - 2 * r, cor, opacidade);

  const auto linhas = [&](long long i) {
    const double off = double(r) - std::sqrt(double(r) * double(r) - double(r - i) * double(r - i));
    const long long c = (long long)std::ceil(off);
    const double frac = double(c) - off;
    const long long topo = (long long)y + i, base = (long long)y + h - 1 - i;
    if (w - 2 * c > 0) {
      PreencherFaixa(bitmap, x + c, topo, w - 2 * c, 1, cor, opacidade);
      PreencherFaixa(bitmap, x + c, base, w - 2 * c, 1, cor, opacidade);
    }
    if (frac > 0.01 && c >= 1) {
      // The pixel just outside each row's span gets the part of it that the
      // curve covers.
      const float borda = opacidade * float(frac);
      PreencherFaixa(bitmap, x + c - 1, topo, 1, 1, cor, borda);
      PreencherFaixa(bitmap, (long long)x + w - c, topo, 1, 1, cor, borda);
      PreencherFaixa(bitmap, x + c - 1, base, 1, 1, cor, borda);
      PreencherFaixa(bitmap, (long long)x + w - c, base, 1, 1, cor, borda);
    }
  };
  // Only the corner rows i that can land on the bitmap are worked out (top row
  // y + i or bottom row y + h - 1 - i), each once, so a huge radius costs no
  // more than the bitmap's height.
  const long long altura = bitmap->getHeight();
  long long de[2] = {std::max(-(long long)y, 0LL), std::max((long long)y + h - altura, 0LL)};
  long long ate[2] = {std::min(altura - 1 - y, r - 1), std::min((long long)y + h - 1, r - 1)};
  if (de[1] < de[0]) {
    std::swap(de[0], de[1]);
    std::swap(ate[0], ate[1]);
  }
  long long feito = -1;
  for (int k = 0; k < 2; ++k) {
    if (de[k] > ate[k]) continue;
    for (long long i = std::max(de[k], feito + 1); i <= ate[k]; ++i) linhas(i);
    feito = std::max(feito, ate[k]);
  }
}

void DesenharBordaArredondada(LICE_IBitmap* bitmap, int x, int y, int w, int h, int raio,
                              LICE_pixel cor, float opacidade) {
  LICE_RoundRect(bitmap, x, y, double(w) - 1.0, double(h) - 1.0, raio, cor, opacidade,
                 LICE_BLIT_MODE_COPY, true);
}
