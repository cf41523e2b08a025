// The message loop, run by a test so that timers fire and repaints happen as
// they would in the host.
#pragma once

#include <windows.h>

#include "hostsim/hostsim.h"

// For a while: what the loop must not do meanwhile.
inline void BombearMensagens(int ms) { hostsim::PumpMessages(ms); }

// Until `feito` holds, however long a busy machine takes to get there: a
// test waits for what it expects, never for a time that it guesses. The
// minute only ends a wait for what never comes. Answers whether it came.
template <class Condicao>
bool BombearAte(Condicao feito) {
  const DWORD inicio = GetTickCount();
  while (!feito()) {
    if (GetTickCount() - inicio > 60000) return false;
    hostsim::PumpMessages(10);
  }
  return true;
}

// Counts one window's timer ticks by the timer's id, from the moment it is
// installed. A timer's period is checked from both sides without trusting the
// machine's speed: the loop runs until `n` ticks of `id` arrived, and the
// ticks' due times lie a period apart, however late a busy machine delivers
// them. Only the first may be overdue from before the count began (the
// system holds one tick of a timer at a time), so n ticks take at least n - 2
// periods (a little under, for the clock's grain).
struct ContadorTimers {
  static inline WNDPROC original = nullptr;
  static inline UINT_PTR id = 0;
  static inline int ticks = 0, outros = 0;
  static inline DWORD desde = 0;
  static LRESULT CALLBACK Proc(HWND j, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER) ++(w == id ? ticks : outros);
    return CallWindowProcA(original, j, m, w, l);
  }
  static void Instalar(HWND j, UINT_PTR idTimer) {
    id = idTimer;
    ticks = outros = 0;
    desde = GetTickCount();
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(j, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  // Pumps until `n` ticks arrived (or the minute passed); the most ticks
  // a timer of `periodoMs` could give in the time since it was installed.
  static int EsperarTicks(int n, int periodoMs) {
    BombearAte([n] { return ticks >= n; });
    return static_cast<int>((GetTickCount() - desde) / (periodoMs - periodoMs / 25)) + 2;
  }
};
