// The message loop, run by a test for a while so that timers fire and
// repaints happen as they would in the host.
#pragma once

#include <windows.h>

#include "hostsim/hostsim.h"

inline void BombearMensagens(int ms) { hostsim::PumpMessages(ms); }

// Counts one window's timer ticks by the timer's id, from the moment it is
// installed. A timer's period is checked from both sides without trusting the
// machine's speed: the loop runs until `n` ticks of `id` arrived, and a timer
// never ticks faster than its period, however late a busy machine delivers
// the ticks (a little under it for the clock's grain).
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
  // Pumps until `n` ticks arrived (or half a minute passed); the most ticks
  // a timer of `periodoMs` could give in the time since it was installed.
  static int EsperarTicks(int n, int periodoMs) {
    for (const DWORD inicio = GetTickCount(); ticks < n && GetTickCount() - inicio < 30000;)
      BombearMensagens(50);
    return static_cast<int>((GetTickCount() - desde) / (periodoMs - periodoMs / 25)) + 1;
  }
};
