#include "panel/janela.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <exception>

#include "commands/comandos.h"
#include "panel/estado_painel.h"
#include "panel/menus.h"
#include "panel/pagina_principal.h"
#include "panel/tela_fatiador.h"
#include "platform/arquivo.h"

HWND JanelaPainel = nullptr;
bool ClassePainelRegistrada = false;
LICE_SysBitmap* BufferPainel = nullptr;
std::string CaminhoPainel;
EstadoMouse MousePainel;
Acao FuncaoRepeticao = nullptr;
bool FaseIntermitente = false;
bool PedidoMenuLacunas = false;
bool PedidoMenuSelecao = false;
bool ModoFatiadorAtivo = false;
bool PainelTeveFoco = false;

namespace {

const char kClassePainel[] = "LumoraPainelClass";
const char kTituloPainel[] = "Lumora";
const char kNomeArquivoJanela[] = "lumora_janela.ini";

constexpr int kLarguraPadrao = 340;
constexpr int kAlturaPadrao = 699;
constexpr int kLarguraMinima = 320;
constexpr int kLarguraMaxima = 380;
constexpr int kAlturaMinima = 200;
constexpr int kAlturaMaxima = 699;
constexpr int kRecuoDireita = 20;  // left of the reference's right edge
constexpr int kRecuoTopo = 40;     // below the reference's top

// This window's place is in the file. The close writes it; a window destroyed
// without a close writes it then, once. That is how the host quits with the
// panel open: its "atexit" notification comes "prior to main window being
// destroyed" (reaper_plugin.h), the system destroys owned windows with their
// owner, first ("DestroyWindow automatically destroys the associated child or
// owned windows"), with WM_DESTROY and no WM_CLOSE, and the unload then finds
// no panel to close. Kept at WM_DESTROY rather than in an "atexit" callback:
// it holds however the window goes, and adds nothing for the host to hold.
bool PosicaoGuardada = false;

int PassesEmCurso = 0;
unsigned long JanelasDestruidas = 0;
// The window went away while a pass was drawing into the buffer.
bool BufferSemJanela = false;

void Invalidar(HWND janela) { InvalidateRect(janela, nullptr, FALSE); }

// The pass runs now and sees the press, so the action runs on the press; a
// zoom button it declared held then repeats.
void Pressionar(HWND janela) {
  Invalidar(janela);
  UpdateWindow(janela);
  if (FuncaoRepeticao) SetTimer(janela, IdTimerRepeticao, IntervaloTimerRepeticao, nullptr);
}

void PararRepeticao(HWND janela) {
  KillTimer(janela, IdTimerRepeticao);
  FuncaoRepeticao = nullptr;
}

// The release went elsewhere: the buttons are let go as a release lets them
// go, without a click, so a zoom button does not go on repeating and the
// next press is a click again.
void SoltarBotoes(HWND janela) {
  MousePainel.esquerdoPressionado = false;
  MousePainel.direitoPressionado = false;
  PararRepeticao(janela);
  Invalidar(janela);
}

// The outer size for the panel's client area, for the window's own style:
// the sizing frame of a window with a caption carries a padded border
// (SM_CXPADDEDBORDER) that the frame metrics alone leave out
// (AdjustWindowRectEx). Where the system has them (Windows 10 1607 and
// later), the frame is taken at the window's own DPI
// (AdjustWindowRectExForDpi, GetDpiForWindow); they are looked up at run
// time, so the module still loads where they are missing.
SIZE TamanhoJanelaParaCliente(HWND janela) {
  using AjustarParaDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  using DpiDaJanela = UINT(WINAPI*)(HWND);
  static const HMODULE user32 = GetModuleHandleA("user32.dll");
  static const auto ajustarParaDpi = user32 ? reinterpret_cast<AjustarParaDpi>(reinterpret_cast<void*>(
                                                  GetProcAddress(user32, "AdjustWindowRectExForDpi")))
                                            : nullptr;
  static const auto dpiDaJanela = user32 ? reinterpret_cast<DpiDaJanela>(reinterpret_cast<void*>(
                                               GetProcAddress(user32, "GetDpiForWindow")))
                                         : nullptr;

  const DWORD estilo = static_cast<DWORD>(GetWindowLongA(janela, GWL_STYLE));
  const DWORD estiloEstendido = static_cast<DWORD>(GetWindowLongA(janela, GWL_EXSTYLE));
  RECT r = {0, 0, LarguraClientePainel, AlturaClientePainel};
  const UINT dpi = ajustarParaDpi && dpiDaJanela ? dpiDaJanela(janela) : 0;
  if (dpi == 0 || !ajustarParaDpi(&r, estilo, FALSE, estiloEstendido, dpi))
    AdjustWindowRectEx(&r, estilo, FALSE, estiloEstendido);
  return {r.right - r.left, r.bottom - r.top};
}

void LiberarBuffer() {
  delete BufferPainel;
  BufferPainel = nullptr;
}

// The place the window goes back to when it is restored, with its normal
// size, in screen pixels. A minimised or maximised window's rectangle is not
// that place (a minimised one sits at -32000, -32000 with the size of its
// caption bar); the placement's normal rectangle, "the window's coordinates
// when the window is in the restored position", is. While the window is
// restored, its own rectangle is that place in screen pixels on every
// system, and is taken as it is: Wine hands the normal rectangle back in
// screen coordinates where Windows uses workspace ones, so the conversion
// below is kept to the states that need it.
bool LugarRestaurado(HWND janela, RECT* r) {
  if (!IsIconic(janela) && !IsZoomed(janela)) return GetWindowRect(janela, r) != FALSE;
  WINDOWPLACEMENT colocacao = {};
  colocacao.length = sizeof colocacao;
  if (!GetWindowPlacement(janela, &colocacao)) return false;
  *r = colocacao.rcNormalPosition;
  // "If the window is a top-level window that does not have the
  // WS_EX_TOOLWINDOW window style", as the panel is, the rectangle is in
  // workspace coordinates. A minimised window's monitor is the one it was
  // on before it was minimised (MonitorFromWindow).
  if (GetWindowLongA(janela, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return true;
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(MonitorFromWindow(janela, MONITOR_DEFAULTTOPRIMARY), &monitor))
    *r = TelaDeEspacoDeTrabalho(*r, monitor.rcMonitor, monitor.rcWork);
  return true;
}

void GuardarPosicao(HWND janela) {
  RECT r;
  if (LugarRestaurado(janela, &r))
    SalvarPosicaoJanela(r.left, r.top, r.right - r.left, r.bottom - r.top);
  PosicaoGuardada = true;
}

// One integer as formatted extraction reads it: white space skipped, an
// optional sign, decimal digits. A value outside 32 bits fails, as it does
// for a stream.
bool LerInteiro(std::FILE* arquivo, int* valor) {
  int c = std::getc(arquivo);
  while (c != EOF && std::isspace(c)) c = std::getc(arquivo);
  bool negativo = false;
  if (c == '+' || c == '-') {
    negativo = c == '-';
    c = std::getc(arquivo);
  }
  if (c == EOF || !std::isdigit(c)) return false;
  long long n = 0;
  for (; c != EOF && std::isdigit(c); c = std::getc(arquivo)) {
    n = n * 10 + (c - '0');
    if (n > 1LL + INT_MAX) return false;
  }
  if (c != EOF) std::ungetc(c, arquivo);
  if (negativo) n = -n;
  if (n < INT_MIN || n > INT_MAX) return false;
  *valor = static_cast<int>(n);
  return true;
}

LRESULT TratarMensagem(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  switch (mensagem) {
    case WM_PAINT: {
      PAINTSTRUCT pintura;
      HDC dc = BeginPaint(janela, &pintura);
      DesenharPainel(janela, dc);
      EndPaint(janela, &pintura);
      if (PedidoMenuLacunas) {
        PedidoMenuLacunas = false;
        MenuLacunas(janela);
      }
      if (PedidoMenuSelecao) {
        PedidoMenuSelecao = false;
        MenuSelecao(janela);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // Signed: while the mouse is captured it can be left of or above the client area.
      MousePainel.x = static_cast<short>(LOWORD(lParam));
      MousePainel.y = static_cast<short>(HIWORD(lParam));
      Invalidar(janela);
      return 0;
    case WM_LBUTTONDOWN:
      MousePainel.esquerdoPressionado = true;
      SetCapture(janela);
      Pressionar(janela);
      return 0;
    case WM_LBUTTONUP:
      MousePainel.esquerdoPressionado = false;
      PararRepeticao(janela);
      if (GetCapture() == janela) ReleaseCapture();
      Invalidar(janela);
      return 0;
    case WM_RBUTTONDOWN:
      MousePainel.direitoPressionado = true;
      Pressionar(janela);
      return 0;
    case WM_RBUTTONUP:
      MousePainel.direitoPressionado = false;
      PararRepeticao(janela);
      Invalidar(janela);
      return 0;
    case WM_MOUSEWHEEL:
      return 0;
    case WM_TIMER:
      if (wParam == IdTimerRepeticao) {
        if ((MousePainel.esquerdoPressionado || MousePainel.direitoPressionado) &&
            FuncaoRepeticao) {
          FuncaoRepeticao();
          Invalidar(janela);
        } else {
          PararRepeticao(janela);
        }
        return 0;
      }
      FaseIntermitente = !FaseIntermitente;
      if (ModoFatiadorAtivo) {
        HWND frente = GetForegroundWindow();
        if (frente == janela)
          PainelTeveFoco = true;
        else if (frente && PainelTeveFoco)
          CancelarModoFatiador();
      }
      Invalidar(janela);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && ModoFatiadorAtivo) {
        CancelarModoFatiador();
        Invalidar(janela);
      }
      return DefWindowProcA(janela, mensagem, wParam, lParam);
    case WM_CAPTURECHANGED:
      // The panel's own release clears the left button before it gives the
      // capture up; a capture lost with the left button still held is a
      // release that went to another window.
      if (MousePainel.esquerdoPressionado) SoltarBotoes(janela);
      return 0;
    case WM_CANCELMODE:
      // Sent to cancel modes such as mouse capture, for instance when a
      // dialog appears; the default handling releases the capture.
      SoltarBotoes(janela);
      return DefWindowProcA(janela, mensagem, wParam, lParam);
    case WM_GETMINMAXINFO: {
      const SIZE tamanho = TamanhoJanelaParaCliente(janela);
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMaxTrackSize.x = tamanho.cx;
      info->ptMaxTrackSize.y = tamanho.cy;
      info->ptMinTrackSize = info->ptMaxTrackSize;
      return 0;
    }
    case WM_CLOSE:
      GuardarPosicao(janela);
      DestroyWindow(janela);
      return 0;
    case WM_DESTROY:
      if (!PosicaoGuardada) {
        try {
          GuardarPosicao(janela);
        } catch (const std::exception&) {
          // No memory for the file's path: the place is lost, the window
          // still goes as below.
        }
      }
      KillTimer(janela, IdTimerPainel);
      JanelaPainel = nullptr;
      ++JanelasDestruidas;
      if (PassesEmCurso > 0)
        BufferSemJanela = true;
      else
        LiberarBuffer();
      return 0;
    default:
      return DefWindowProcA(janela, mensagem, wParam, lParam);
  }
}

}  // namespace

PassePainel::PassePainel() : destruicoesNoInicio_(JanelasDestruidas) { ++PassesEmCurso; }

PassePainel::~PassePainel() {
  if (--PassesEmCurso == 0 && BufferSemJanela) {
    BufferSemJanela = false;
    LiberarBuffer();
  }
}

bool PassePainel::JanelaDestruida() const { return JanelasDestruidas != destruicoesNoInicio_; }

LRESULT CALLBACK PainelWndProc(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  try {
    return TratarMensagem(janela, mensagem, wParam, lParam);
  } catch (const std::exception&) {
    // Out of memory in a command or in the position file's path: the message
    // is dropped rather than unwound through the system's dispatcher.
    return 0;
  }
}

bool PainelAberto() { return JanelaPainel != nullptr; }

bool JanelaDoPainel(HWND janela) {
  return JanelaPainel != nullptr && janela != nullptr &&
         (janela == JanelaPainel || IsChild(JanelaPainel, janela));
}

void EncerrarPainel() {
  // As the close box does: the position is written, then the window goes.
  // A close that failed to destroy it (no memory for the file's path) is
  // finished here.
  if (JanelaPainel) SendMessageA(JanelaPainel, WM_CLOSE, 0, 0);
  if (JanelaPainel) DestroyWindow(JanelaPainel);
  if (ClassePainelRegistrada) {
    UnregisterClassA(kClassePainel, GetModuleHandleA(nullptr));
    ClassePainelRegistrada = false;
  }
  LiberarFontes();
}

void CriarJanelaPainel(HWND dono, const std::string& caminhoRecursos) {
  CaminhoPainel = caminhoRecursos;
  PrepararAmbienteGravacao();

  if (JanelaPainel) {
    ShowWindow(JanelaPainel, SW_RESTORE);
    SetForegroundWindow(JanelaPainel);
    return;
  }

  // The class belongs to the host's executable, as the window does.
  HINSTANCE instancia = GetModuleHandleA(nullptr);
  if (!ClassePainelRegistrada) {
    WNDCLASSA classe = {};
    classe.style = 0;
    classe.lpfnWndProc = PainelWndProc;
    classe.hInstance = instancia;
    classe.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    classe.lpszClassName = kClassePainel;
    RegisterClassA(&classe);
    ClassePainelRegistrada = true;
  }

  RECT trabalho = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &trabalho, 0);
  RECT retanguloDono;
  const bool temDono = dono != nullptr && GetWindowRect(dono, &retanguloDono);
  int x = 0, y = 0, largura = 0, altura = 0;
  CalcularPosicaoJanela(trabalho, temDono ? &retanguloDono : nullptr, &x, &y, &largura, &altura);

  PosicaoGuardada = false;
  JanelaPainel = CreateWindowExA(0, kClassePainel, kTituloPainel, WS_OVERLAPPEDWINDOW, x, y,
                                 largura, altura, dono, nullptr, instancia, nullptr);
  if (!JanelaPainel) return;
  SetTimer(JanelaPainel, IdTimerPainel, IntervaloTimerPainel, nullptr);
  ShowWindow(JanelaPainel, SW_SHOW);
  UpdateWindow(JanelaPainel);
}

void CalcularPosicaoJanela(const RECT& trabalho, const RECT* dono, int* px, int* py, int* plargura,
                           int* paltura) {
  int largura = kLarguraPadrao;
  int altura = kAlturaPadrao;
  const RECT& referencia = dono ? *dono : trabalho;
  int x = referencia.right - largura - kRecuoDireita;
  int y = referencia.top + kRecuoTopo;

  int xLido = 0, yLido = 0;
  if (LerPosicaoJanela(&xLido, &yLido, &largura, &altura)) {
    x = xLido;
    y = yLido;
  }
  if (largura < kLarguraMinima || largura > kLarguraMaxima) largura = kLarguraPadrao;
  if (altura < kAlturaMinima) altura = kAlturaMinima;
  if (altura > kAlturaMaxima) altura = kAlturaMaxima;

  // In 64 bits: a stored position near the ends of the int range must not
  // overflow on its way back into the work area.
  if (static_cast<long long>(x) + largura > trabalho.right) x = trabalho.right - largura;
  if (x < trabalho.left) x = trabalho.left;
  if (static_cast<long long>(y) + altura > trabalho.bottom) y = trabalho.bottom - altura;
  if (y < trabalho.top) y = trabalho.top;

  *px = x;
  *py = y;
  *plargura = largura;
  *paltura = altura;
}

RECT TelaDeEspacoDeTrabalho(RECT r, const RECT& monitor, const RECT& trabalho) {
  OffsetRect(&r, trabalho.left - monitor.left, trabalho.top - monitor.top);
  return r;
}

std::string CaminhoArquivoJanela() { return CaminhoPainel + "\\" + kNomeArquivoJanela; }

bool LerPosicaoJanela(int* x, int* y, int* largura, int* altura) {
  std::FILE* arquivo = AbrirArquivoHost(CaminhoArquivoJanela(), "r");
  if (!arquivo) return false;
  bool lido = LerInteiro(arquivo, x) && LerInteiro(arquivo, y);
  if (lido) {
    int l = 0, a = 0;
    if (LerInteiro(arquivo, &l) && LerInteiro(arquivo, &a)) {
      *largura = l;
      *altura = a;
    }
  }
  std::fclose(arquivo);
  return lido;
}

void SalvarPosicaoJanela(int x, int y, int largura, int altura) {
  std::FILE* arquivo = AbrirArquivoHost(CaminhoArquivoJanela(), "w");
  if (!arquivo) return;
  std::fprintf(arquivo, "%d %d %d %d", x, y, largura, altura);
  std::fclose(arquivo);
}
