// A stand-in module for the command line's exit statuses: it registers
// Lumora_AutoSplit like the real one, but its slicer either reports a refusal
// (LUMORA_FALSO_RECUSA), breaks a rule of the host (LUMORA_FALSO_FALTA), or
// cuts the file under the selected item short before it reads the item
// (LUMORA_FALSO_CORTE, the file named in LUMORA_FALSO_ARQUIVO): outcomes the
// real module gives no way to bring about on purpose.
#include <windows.h>

#include <cstdlib>

#include "core/funcoes_host.h"

namespace {

void (*preventUIRefresh)(int) = nullptr;
MediaItem* (*getSelectedMediaItem)(ReaProject*, int) = nullptr;
MediaItem_Take* (*getActiveTake)(MediaItem*) = nullptr;
AudioAccessor* (*createTakeAudioAccessor)(MediaItem_Take*) = nullptr;
int (*getAudioAccessorSamples)(AudioAccessor*, int, int, double, int, double*) = nullptr;
void (*destroyAudioAccessor)(AudioAccessor*) = nullptr;

template <class F>
bool Ligar(plugin_info* rec, const char* nome, F*& funcao) {
  funcao = reinterpret_cast<F*>(rec->GetFunc(nome));
  return funcao != nullptr;
}

#ifdef LUMORA_FALSO_CORTE
// Keeps a plain WAV file's 44-byte header alone, as a copy that failed midway
// or a recording cut by another program would.
bool CortarArquivo(const char* nome) {
  HANDLE h = CreateFileA(nome, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool cortado =
      SetFilePointer(h, 44, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER && SetEndOfFile(h);
  CloseHandle(h);
  return cortado;
}
#endif

bool AutoSplitFalso(bool, int, double) {
#if defined(LUMORA_FALSO_FALTA)
  // Releasing a redraw hold that was never taken: the count goes below zero.
  preventUIRefresh(-1);
  return true;
#elif defined(LUMORA_FALSO_CORTE)
  const char* nome = std::getenv("LUMORA_FALSO_ARQUIVO");
  MediaItem* item = getSelectedMediaItem(nullptr, 0);
  if (!nome || !item || !CortarArquivo(nome)) return false;
  AudioAccessor* acessor = createTakeAudioAccessor(getActiveTake(item));
  if (!acessor) return false;
  // The item's first frames, which the file no longer holds.
  double amostras[2 * 100];
  getAudioAccessorSamples(acessor, 8000, 2, 0.0, 100, amostras);
  destroyAudioAccessor(acessor);
  // Reported as done, as the real slicer does after passing over an item it
  // could not read.
  return true;
#else
  return false;
#endif
}

}  // namespace

extern "C" __declspec(dllexport) int ReaperPluginEntry(HINSTANCE, plugin_info* rec) {
  if (!rec) return 0;
  if (!Ligar(rec, "PreventUIRefresh", preventUIRefresh) ||
      !Ligar(rec, "GetSelectedMediaItem", getSelectedMediaItem) ||
      !Ligar(rec, "GetActiveTake", getActiveTake) ||
      !Ligar(rec, "CreateTakeAudioAccessor", createTakeAudioAccessor) ||
      !Ligar(rec, "GetAudioAccessorSamples", getAudioAccessorSamples) ||
      !Ligar(rec, "DestroyAudioAccessor", destroyAudioAccessor)) {
    return 0;
  }
  rec->Register("API_Lumora_AutoSplit", reinterpret_cast<void*>(&AutoSplitFalso));
  return 1;
}
