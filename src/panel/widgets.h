// The panel's immediate-mode widgets. Every paint pass declares each widget
// again; a widget first works out from the mouse record what happened to it in
// this pass (its behaviour, returned by value), then draws itself at once into
// the back buffer. The two halves are also exposed apart, so behaviour can be
// checked without pixels.
#pragma once

#include "lice/lice.h"

// The panel's mouse record: written by the window procedure (position, held
// buttons) and by each page pass (press edges); widgets only read it.
struct EstadoMouse {
  int x = -1;
  int y = -1;
  bool esquerdoPressionado = false;
  bool direitoPressionado = false;
  bool esquerdoAnterior = false;  // esquerdoPressionado at the start of the previous pass
  bool direitoAnterior = false;
  bool cliqueEsquerdo = false;  // press edge of the left button in this pass
  bool cliqueDireito = false;
};

struct ResultadoBotao {
  bool cliqueEsquerdo = false;
  bool cliqueDireito = false;
  bool hover = false;  // over the button and the button is not disabled
  const char* dica = nullptr;  // the caller's tooltip while hovered; not owned
};

struct ResultadoSlider {
  float valor = 0.0f;  // the value after this pass
  bool mudou = false;
  bool soltou = false;  // the drag ended in this pass
  bool hover = false;  // not disabled, and under the mouse or being dragged
  const char* dica = nullptr;
};

// The edge rule every page pass applies before it declares a widget: a press
// is seen as a click by exactly one pass, the first that finds the button down.
void CalcularCliques(EstadoMouse* mouse);

// --- Widgets ----------------------------------------------------------------

// Rounded push button. rotulo, icone and dica may be null; icone is an icon
// name of icones.h or "clear" for the colour-clearing swatch.
ResultadoBotao Botao(LICE_IBitmap* bitmap, const EstadoMouse* mouse, int x, int y, int w, int h,
                     const char* rotulo, int red, int green, int blue, const char* icone,
                     bool ativo, bool desabilitado, const char* dica);

// Slider button. *agarre is the caller's slot holding the id of the slider
// being dragged (null when none); ids are compared by content.
ResultadoSlider BotaoSlider(LICE_IBitmap* bitmap, const EstadoMouse* mouse, const char* id,
                            const char** agarre, int x, int y, int w, int h, const char* rotulo,
                            int red, int green, int blue, float valor, float minimo, float maximo,
                            bool desabilitado, const char* dica);

// The 22-pixel status line; a null or empty text shows "PAINEL PRONTO".
void DesenharBarraStatus(LICE_IBitmap* bitmap, int x, int y, int w, const char* texto);

// Rounded fill with anti-aliased corners over the w x h box. The radius is
// limited to half of the smaller side, so nothing lands outside the box.
void PreencherRetanguloArredondado(LICE_IBitmap* bitmap, int x, int y, int w, int h, int raio,
                                   LICE_pixel cor, float opacidade);

// Anti-aliased rounded outline of the w x h box (columns x .. x + w - 1).
void DesenharBordaArredondada(LICE_IBitmap* bitmap, int x, int y, int w, int h, int raio,
                              LICE_pixel cor, float opacidade);

// --- Behaviour and looks, apart from the drawing ------------------------------

// Inclusive on all four sides: a box of width w reacts over w + 1 columns.
bool MouseSobre(const EstadoMouse* mouse, int x, int y, int w, int h);

struct ComportamentoBotao {
  ResultadoBotao resultado;
  bool pressionado = false;  // hovered with either mouse button held
};
ComportamentoBotao ReagirBotao(const EstadoMouse* mouse, int x, int y, int w, int h,
                               bool desabilitado, const char* dica);

struct AparenciaBotao {
  int r = 0, g = 0, b = 0;  // after the press or hover and the "on" adjustments
  LICE_pixel corCorpo = 0;
  bool claro = false;  // brightness above 165: dark text and a black outline
  LICE_pixel corBorda = 0;
  float opacidadeBorda = 0.0f;
  LICE_pixel corTexto = 0;  // also the icon's colour
  float opacidadeIcone = 0.0f;
  int deslocamento = 0;  // label and icon move this far right and down when pressed
};
AparenciaBotao AparenciaDoBotao(const ComportamentoBotao& comportamento, int red, int green,
                                int blue, bool ativo);

struct ComportamentoSlider {
  ResultadoSlider resultado;
  bool agarrado = false;  // still being dragged once this pass is over
};
ComportamentoSlider ReagirSlider(const EstadoMouse* mouse, const char* id, const char** agarre,
                                 int x, int y, int w, int h, float valor, float minimo,
                                 float maximo, bool desabilitado, const char* dica);

// 0xFF000000 | trunc(r x f) << 16 | trunc(g x f) << 8 | trunc(b x f), each
// product in single precision and kept to its low 8 bits.
LICE_pixel CorPreenchimento(int r, int g, int b, float fator);

// 0.299 r + 0.587 g + 0.114 b above 165.0.
bool CorClara(int r, int g, int b);

// Starting label size by the widget's width: 16, 15, 14 or 12.
int TamanhoRotulo(int largura);

// --- Text ---------------------------------------------------------------------

// DrawText flag sets: one line, vertically centred, left-aligned or centred;
// and measuring only.
constexpr unsigned kTextoEsquerda = 0x824;
constexpr unsigned kTextoCentrado = 0x825;
constexpr unsigned kTextoMedir = 0xC20;

// Width in pixels of the text in the panel's font of the given pixel size.
int LarguraTexto(const char* texto, int tamanho);

// The text in the panel's font of that size and the given colour, clipped to
// the rectangle (esquerda, topo) .. (direita, base), with one of the flag sets.
void DesenharTexto(LICE_IBitmap* bitmap, const char* texto, int tamanho, LICE_pixel cor,
                   int esquerda, int topo, int direita, int base, unsigned flags);

// LarguraTexto and DesenharTexto draw on the system's fonts, so they come from
// widgets_texto.cpp in the Windows build only; a program of the native build
// that draws widgets links a stand-in of its own.

#ifdef _WIN32
class LICE_CachedFont;

// Fonts of the panel by pixel size 1..63 (slot 0 unused), made on first use
// and kept until the module is unloaded.
extern LICE_CachedFont* CacheFontes[64];

// The cached font for that size (limited to 1..63 for the slot; the font is
// made with the size as asked).
LICE_CachedFont* ObterFonte(int tamanho);
// Empties the cache and deletes its fonts, at unload; a later request makes
// them again.
void LiberarFontes();
#endif
