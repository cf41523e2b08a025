// lumora-sim panel --dll PATH --png FILE [--nome NAME] [--hover X,Y] [--click X,Y]
//
// Opens the panel of the real DLL inside the simulated host, as the host's
// Lumora_AbrirPainel call does, moves the mouse or clicks in the order given
// (client coordinates), and saves the panel's client area as a PNG read back
// from the window. A point outside the client area, or a picture in a folder
// that does not exist, is refused with status 2 before any gesture is made.
#include "sim_painel.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "hostsim/files.h"
#include "hostsim/hostsim.h"
#include "modulo.h"
#include "opcoes_fatiar.h"
#include "pasta_temporaria.h"

namespace {

struct Gesto {
  bool clique;
  int x, y;
  std::string texto;  // as given, for messages
};

struct OpcoesPainel {
  std::string dll;
  std::string png;
  std::string nome;  // how messages name the picture: as the user typed it
  std::vector<Gesto> gestos;
};

// Two whole numbers separated by a comma, nothing else.
bool LerPonto(const std::string& texto, Gesto& g) {
  char resto = 0;
  return std::sscanf(texto.c_str(), "%d,%d%c", &g.x, &g.y, &resto) == 2;
}

// The folder a Windows path names its file in: "." for a bare name.
std::string PastaDe(const std::string& caminho) {
  const std::size_t barra = caminho.find_last_of("\\/");
  if (barra == std::string::npos) return ".";
  const bool raiz = barra == 0 || (barra == 2 && caminho[1] == ':');
  return caminho.substr(0, raiz ? barra + 1 : barra);
}

bool EPasta(const std::string& caminho) {
  const DWORD atributos = GetFileAttributesW(hostsim::Wide(caminho).c_str());
  return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

// Empty when the options are read; otherwise what is wrong, naming the option.
std::string LerOpcoes(const std::vector<std::string>& args, OpcoesPainel& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool conhecida =
        a == "--dll" || a == "--png" || a == "--nome" || a == "--hover" || a == "--click";
    if (!conhecida) return a + ": unknown option";
    if (i + 1 >= args.size()) return a + ": needs a value";
    const std::string& valor = args[++i];
    if (a == "--dll") {
      o.dll = valor;
    } else if (a == "--png") {
      o.png = valor;
    } else if (a == "--nome") {
      o.nome = valor;
    } else {
      Gesto g{a == "--click", 0, 0, valor};
      if (!LerPonto(valor, g))
        return a + " " + Citado(valor) + ": not a point X,Y in pixels";
      o.gestos.push_back(g);
    }
  }
  if (o.png.empty()) return "--png: the picture to write is not given";
  if (o.dll.empty()) return "--dll: the module to load is not given";
  if (o.nome.empty()) o.nome = ParaMostrar(o.png);
  return "";
}

// The panel this process opened; another program's panel may share the desktop.
HWND PainelDestaThread() {
  HWND painel = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND j, LPARAM l) -> BOOL {
        char classe[64] = {};
        GetClassNameA(j, classe, sizeof classe);
        if (std::string(classe) != "LumoraPainelClass") return TRUE;
        *reinterpret_cast<HWND*>(l) = j;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&painel));
  return painel;
}

// The client area as the panel last copied it to its window, in RGBA.
std::vector<unsigned char> LerCliente(HWND painel, int& largura, int& altura) {
  RECT cliente = {};
  GetClientRect(painel, &cliente);
  largura = cliente.right;
  altura = cliente.bottom;
  std::vector<unsigned char> rgba;
  if (largura <= 0 || altura <= 0) return rgba;
  HDC janela = GetDC(painel);
  HDC memoria = CreateCompatibleDC(janela);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = largura;
  info.bmiHeader.biHeight = -altura;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memoria, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib) {
    HGDIOBJ antigo = SelectObject(memoria, dib);
    BitBlt(memoria, 0, 0, largura, altura, janela, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const unsigned*>(bits);
    rgba.resize(static_cast<std::size_t>(largura) * altura * 4);
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
      rgba[4 * i + 0] = (px[i] >> 16) & 0xFF;
      rgba[4 * i + 1] = (px[i] >> 8) & 0xFF;
      rgba[4 * i + 2] = px[i] & 0xFF;
      rgba[4 * i + 3] = 0xFF;
    }
    SelectObject(memoria, antigo);
    DeleteObject(dib);
  }
  DeleteDC(memoria);
  ReleaseDC(painel, janela);
  return rgba;
}

// The gestures in the order given, then the picture; its status.
int GesticularESalvar(const hostsim::Host& host, HWND painel, const OpcoesPainel& o) {
  const std::size_t acoesAntes = host.Commands().size();
  for (const Gesto& g : o.gestos) {
    const LPARAM ponto = MAKELPARAM(g.x, g.y);
    SendMessageA(painel, WM_MOUSEMOVE, 0, ponto);
    UpdateWindow(painel);
    if (g.clique) {
      // A click on a menu button opens a popup whose modal loop waits for a
      // choice nobody can make here; the tool dismisses it as Escape would.
      UINT_PTR fechaMenu =
          SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
      SendMessageA(painel, WM_LBUTTONDOWN, MK_LBUTTON, ponto);
      SendMessageA(painel, WM_LBUTTONUP, 0, ponto);
      KillTimer(nullptr, fechaMenu);
    }
    hostsim::PumpMessages(20);
  }
  InvalidateRect(painel, nullptr, FALSE);
  UpdateWindow(painel);

  int largura = 0, altura = 0;
  std::vector<unsigned char> rgba = LerCliente(painel, largura, altura);
  int status = 0;
  if (rgba.empty() ||
      !stbi_write_png(o.png.c_str(), largura, altura, 4, rgba.data(), largura * 4)) {
    std::fprintf(stderr, "lumora: %s: cannot be written\n", o.nome.c_str());
    status = 1;
  } else {
    std::fprintf(stderr, "%s: %dx%d", o.nome.c_str(), largura, altura);
    const auto& acoes = host.Commands();
    if (acoes.size() > acoesAntes) {
      std::fprintf(stderr, ", host actions run:");
      for (std::size_t i = acoesAntes; i < acoes.size(); ++i)
        std::fprintf(stderr, " %d", acoes[i].id);
    }
    std::fprintf(stderr, "\n");
  }

  return status;
}

// The first point outside the panel's client area, which no gesture of a user
// can reach; null when there is none.
const Gesto* ForaDoCliente(HWND painel, const std::vector<Gesto>& gestos, RECT& cliente) {
  GetClientRect(painel, &cliente);
  for (const Gesto& g : gestos)
    if (g.x < 0 || g.y < 0 || g.x >= cliente.right || g.y >= cliente.bottom) return &g;
  return nullptr;
}

}  // namespace

int ComandoPainel(const std::vector<std::string>& args) {
  OpcoesPainel o;
  const std::string erroOpcoes = LerOpcoes(args, o);
  if (!erroOpcoes.empty()) {
    std::fprintf(stderr, "lumora: %s\n", erroOpcoes.c_str());
    return kSaidaRecusada;
  }
  // A picture nobody can write is refused before the panel opens, not found
  // out after the work.
  if (const std::string pasta = PastaDe(o.png); !EPasta(pasta)) {
    std::fprintf(stderr, "lumora: %s: the folder %s does not exist\n", o.nome.c_str(),
                 ParaMostrar(pasta).c_str());
    return kSaidaRecusada;
  }

  // A folder of its own, without a position file, so the panel opens where a
  // first opening puts it.
  const std::string pasta = PastaTemporaria("lumora-sim-painel");
  const std::string posicao = pasta + "\\lumora_janela.ini";
  hostsim::RemoveFile(posicao);

  hostsim::Host host;
  host.SetResourcePath(pasta);
  if (!CarregarModulo(host, o.dll)) return kSaidaSemModulo;
  void* abrirPainel = FuncaoDoModulo(host, "Lumora_AbrirPainel");
  if (!abrirPainel) return kSaidaSemModulo;
  host.Call("Lumora_AbrirPainel", reinterpret_cast<void (*)()>(abrirPainel));
  HWND painel = PainelDestaThread();
  if (!painel) {
    std::fprintf(stderr, "lumora: the panel window did not open\n");
    return 1;
  }

  RECT cliente = {};
  int status = 0;
  if (const Gesto* fora = ForaDoCliente(painel, o.gestos, cliente)) {
    std::fprintf(stderr, "lumora: %s %s: outside the panel's %ldx%ld client area\n",
                 fora->clique ? "--click" : "--hover", fora->texto.c_str(), cliente.right,
                 cliente.bottom);
    status = kSaidaRecusada;
  } else {
    status = GesticularESalvar(host, painel, o);
  }

  SendMessageA(painel, WM_CLOSE, 0, 0);
  hostsim::RemoveFile(posicao);
  hostsim::RemoveFile(pasta + "\\lumora_extension_log.txt");
  hostsim::RemoveFolder(pasta);
  if (status == 0 && !host.Faults().empty()) {
    std::fprintf(stderr, "lumora: the module broke %zu host rule(s)\n", host.Faults().size());
    return kSaidaFalta;
  }
  return status;
}
