// The shipped DLL in this test program, held the way the host holds it:
// loaded afresh (no state of an earlier load carries over), entered with the
// simulated host's record, and let go together with its panel.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "hostsim/hostsim.h"
#include "support/janelas.h"

using EntradaModulo = int (*)(HINSTANCE, plugin_info*);

inline constexpr char kClassePainel[] = "LumoraPainelClass";

// Null when the module exports no entry point.
inline EntradaModulo EntradaDe(HMODULE modulo) {
  return reinterpret_cast<EntradaModulo>(
      reinterpret_cast<void*>(GetProcAddress(modulo, "ReaperPluginEntry")));
}

// Loads the DLL and enters it; a step that fails fails the test.
inline void CarregarModulo(hostsim::Host& host, HMODULE& modulo) {
  modulo = LoadLibraryA(LUMORA_DLL);
  ASSERT_NE(modulo, nullptr) << "cannot load " << LUMORA_DLL;
  const EntradaModulo entrada = EntradaDe(modulo);
  ASSERT_NE(entrada, nullptr);
  ASSERT_EQ(host.Call("ReaperPluginEntry", [&] { return entrada(modulo, host.Record()); }), 1);
}

// Lumora_AbrirPainel as the host's registry hands it out; null when absent.
inline void (*AbrirPainelRegistrado(const hostsim::Host& host))() {
  const hostsim::Registration* api = host.Registered("API_Lumora_AbrirPainel");
  return api ? reinterpret_cast<void (*)()>(api->value) : nullptr;
}

// The panel must not outlive the code of its window procedure, nor its class
// the module that registered it: the next load registers the class afresh.
// Only this thread's panels: another test program's may share the desktop,
// and no thread can destroy a window of another.
inline void DescarregarModulo(HMODULE modulo) {
  for (HWND painel : JanelasDaThread(kClassePainel)) DestroyWindow(painel);
  hostsim::PumpMessages(0);
  UnregisterClassA(kClassePainel, GetModuleHandleA(nullptr));
  if (modulo) FreeLibrary(modulo);
}

// A left click as the system sends it, with the repaints the message loop
// runs after the move and after the release.
inline void ClicarNoPainel(HWND painel, int x, int y) {
  SendMessageA(painel, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  UpdateWindow(painel);
  SendMessageA(painel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(painel, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  UpdateWindow(painel);
}
