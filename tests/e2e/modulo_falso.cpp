// A stand-in module for the command line's exit statuses: it registers
// Lumora_AutoSplit like the real one, but its slicer either reports a refusal
// (LUMORA_FALSO_RECUSA) or breaks a rule of the host (LUMORA_FALSO_FALTA), two
// outcomes the real module gives no way to bring about on purpose.
#include <windows.h>

#include "core/funcoes_host.h"

namespace {

void (*preventUIRefresh)(int) = nullptr;

bool AutoSplitFalso(bool, int, double) {
#ifdef LUMORA_FALSO_FALTA
  // Releasing a redraw hold that was never taken: the count goes below zero.
  preventUIRefresh(-1);
  return true;
#else
  return false;
#endif
}

}  // namespace

extern "C" __declspec(dllexport) int ReaperPluginEntry(HINSTANCE, plugin_info* rec) {
  if (!rec) return 0;
  preventUIRefresh = reinterpret_cast<void (*)(int)>(rec->GetFunc("PreventUIRefresh"));
  if (!preventUIRefresh) return 0;
  rec->Register("API_Lumora_AutoSplit", reinterpret_cast<void*>(&AutoSplitFalso));
  return 1;
}
