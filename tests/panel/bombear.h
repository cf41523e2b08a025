// The message loop, run by a test for a while so that timers fire and
// repaints happen as they would in the host.
#pragma once

#include "hostsim/hostsim.h"

inline void BombearMensagens(int ms) { hostsim::PumpMessages(ms); }
