// The module's front door: the entry point, the registrations it makes and the
// small API functions that live beside it.
#pragma once

#include <string>

#include "core/funcoes_host.h"

LUMORA_EXPORT int ReaperPluginEntry(HINSTANCE instancia, plugin_info* registro);
LUMORA_EXPORT double Lumora_Teste(double a, double b);
LUMORA_EXPORT void Lumora_AbrirPainel();

bool HookCommand2Proc(KbdSectionInfo* secao, int comando, int valor, int valorAlto, int modoRelativo,
                      HWND janela);
bool HookCommandProc(int comando, int flag);
int ToggleActionProc(int comando);
void MostrarPainel(HWND dono);

extern std::string CaminhoRecursos;
extern int IdComandoPainel;
extern accel_register RegistroAtalhoPainel;
