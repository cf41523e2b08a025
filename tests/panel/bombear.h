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
