// lumora-sim panel: opens the real DLL's panel in the simulated host and
// saves its client area as a PNG.
#pragma once

int ComandoPainel(int argc, char** argv);
