// The message loop, run by a test for a while so that timers fire and
// repaints happen as they would in the host.
#pragma once

#include <windows.h>

inline void BombearMensagens(int ms) {
  const DWORD fim = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (ms > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<LONG>(fim - GetTickCount()) > 0);
}
