// lumora-sim panel: opens the real DLL's panel in the simulated host and
// saves its client area as a PNG.
#pragma once

#include <string>
#include <vector>

// The arguments after "panel", as UTF-8 text; the program's exit status.
int ComandoPainel(const std::vector<std::string>& args);
