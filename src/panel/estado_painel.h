// The panel window and the state that its window procedure shares with the
// pages. Everything here runs on the host's user-interface thread; nothing is
// locked.
#pragma once

#include <string>

#include "lice/lice_win32.h"
#include "panel/janela.h"
#include "panel/widgets.h"

// A button's action: a plain function without arguments or result; null means none.
using Acao = void (*)();

// --- Panel-wide state ---------------------------------------------------------

extern HWND JanelaPainel;  // null while the panel is closed
extern bool ClassePainelRegistrada;
// The off-screen picture of the page; made by the first pass of a window.
extern LICE_SysBitmap* BufferPainel;
extern std::string CaminhoPainel;  // the host's resource folder, as the last opening gave it
extern EstadoMouse MousePainel;
extern Acao FuncaoRepeticao;   // the zoom action to repeat while a mouse button is held
extern bool FaseIntermitente;  // blink phase of the recording button
extern bool PedidoMenuLacunas;
extern bool PedidoMenuSelecao;
extern bool ModoFatiadorAtivo;
// In slicer mode: the panel has been the foreground window at a tick since the entry.
extern bool PainelTeveFoco;

constexpr UINT_PTR IdTimerPainel = 1;
constexpr UINT IntervaloTimerPainel = 250;  // ms
constexpr UINT_PTR IdTimerRepeticao = 2;
constexpr UINT IntervaloTimerRepeticao = 90;  // ms

// The client area the page is laid out for.
constexpr int LarguraClientePainel = 320;
constexpr int AlturaClientePainel = 659;

// --- Window ---------------------------------------------------------------------

LRESULT CALLBACK PainelWndProc(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);

// Where the window opens: the default beside the owner (or on the work area),
// the position file's place and size when it has them, then the size limits
// and the work area's edges. `dono` is the owner's rectangle, null when the
// owner is null or its rectangle cannot be read.
void CalcularPosicaoJanela(const RECT& trabalho, const RECT* dono, int* x, int* y, int* largura,
                           int* altura);

// A placement's rectangle in workspace coordinates moved to screen ones.
// Workspace coordinates leave out the taskbar and other application
// toolbars: (0, 0) is the upper-left corner of the work area. They are screen
// coordinates less the offset of the work area from its monitor's corner
// (`monitor` and `trabalho` as GetMonitorInfo gives them).
RECT TelaDeEspacoDeTrabalho(RECT r, const RECT& monitor, const RECT& trabalho);

// --- Position file ("lumora_janela.ini" in the resource folder) ----------------

// True when x and y were read; width and height change only when both were read.
bool LerPosicaoJanela(int* x, int* y, int* largura, int* altura);
void SalvarPosicaoJanela(int x, int y, int largura, int altura);
std::string CaminhoArquivoJanela();

// --- Paint passes and the back buffer -----------------------------------------

// Held by every paint pass for its whole length. A command inside a pass can
// run a nested message loop in which the panel is closed; the back buffer then
// outlives the window until the last running pass ends, and a pass that
// resumes after its window went away does not copy to it.
class PassePainel {
 public:
  PassePainel();
  ~PassePainel();
  PassePainel(const PassePainel&) = delete;
  PassePainel& operator=(const PassePainel&) = delete;
  // A panel window was destroyed since this pass began.
  bool JanelaDestruida() const;

 private:
  unsigned long destruicoesNoInicio_;
};
