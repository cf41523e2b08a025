// Windows of the test program itself, for tests that open the panel under
// Wine (header-only: the Windows suite of the shipped DLL links no test
// support library).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

// A stand-in for the host's main window, to own the panel.
inline HWND CriarJanelaHost(const char* titulo) {
  WNDCLASSA classe = {};
  classe.lpfnWndProc = DefWindowProcA;
  classe.hInstance = GetModuleHandleA(nullptr);
  classe.lpszClassName = "LumoraHostSimulado";
  RegisterClassA(&classe);
  return CreateWindowExA(0, classe.lpszClassName, titulo, WS_OVERLAPPEDWINDOW, 100, 50, 800, 650,
                         nullptr, nullptr, classe.hInstance, nullptr);
}

// The windows of class `classe` that this thread made, in the system's
// order; windows of programs running beside it on the desktop are not among
// them.
inline std::vector<HWND> JanelasDaThread(const char* classe) {
  struct Busca {
    const char* classe;
    std::vector<HWND> achadas;
  } busca{classe, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND j, LPARAM l) -> BOOL {
        Busca& b = *reinterpret_cast<Busca*>(l);
        char nome[64] = {};
        GetClassNameA(j, nome, sizeof nome);
        if (std::strcmp(nome, b.classe) == 0) b.achadas.push_back(j);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&busca));
  return busca.achadas;
}

// Minimises or maximises the window as its boxes do, by the ShowWindow
// commands in turn (SW_MINIMIZE, SW_MAXIMIZE; 0 ends the list). False when
// the window is not in the state the last command names.
template <std::size_t N>
inline bool DarEstados(HWND janela, const UINT (&estados)[N]) {
  for (UINT estado : estados) {
    if (estado == 0) break;
    ShowWindow(janela, estado);
    if ((IsIconic(janela) != FALSE) != (estado == SW_MINIMIZE) ||
        (IsZoomed(janela) != FALSE) != (estado == SW_MAXIMIZE))
      return false;
  }
  return true;
}
