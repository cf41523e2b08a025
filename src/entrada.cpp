#include "entrada.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

#include "core/api_host.h"
#include "core/log.h"
#include "panel/janela.h"
#include "slicer/fatiador.h"

std::string CaminhoRecursos;
int IdComandoPainel = 0;
accel_register RegistroAtalhoPainel = {{FVIRTKEY, 0x41, 0}, "Lumora: Abrir Painel"};

namespace {

// Definition texts: return type, argument types, argument names, help; each
// field closed by a NUL (the literal adds the last one).
const char kDefTeste[] =
    "double\0double,double\0a,b\0"
    "Funcao de teste: soma dois numeros (prova de conceito da extensao Lumora).";
const char kDefAutoSplit[] =
    "bool\0bool,int,double\0fecharLacunas,blocoMs,thresholdDb\0"
    "Auto Fatiador: corta silencio nos itens de audio selecionados.";
const char kDefAbrirPainel[] =
    "void\0\0\0"
    "Abre (ou traz pra frente) a janela nativa do painel Lumora.";

template <typename F>
void* ComoPonteiro(F* funcao) {
  return reinterpret_cast<void*>(funcao);
}

// The host's scripts call an API function through a second entry that takes
// its arguments as a list: integers and bools as pointer-sized values, doubles
// by the address of a double, and a double result written into the room the
// host counts after the arguments, the list's last slot. The host may leave a
// double's address null; it then reads as 0, as in public extensions' wrappers.
int Inteiro(void* valor) { return static_cast<int>(reinterpret_cast<std::intptr_t>(valor)); }
bool Logico(void* valor) { return valor != nullptr; }
double Numero(void* valor) { return valor ? *static_cast<const double*>(valor) : 0.0; }
void* ComoValor(bool valor) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(valor)); }

void* VarargTeste(void** argumentos, int quantos) {
  if (argumentos == nullptr || quantos < 3) return nullptr;
  auto* resultado = static_cast<double*>(argumentos[quantos - 1]);
  if (resultado) *resultado = Lumora_Teste(Numero(argumentos[0]), Numero(argumentos[1]));
  return resultado;
}

void* VarargAutoSplit(void** argumentos, int quantos) {
  if (argumentos == nullptr || quantos < 3) return ComoValor(false);
  return ComoValor(Lumora_AutoSplit(Logico(argumentos[0]), Inteiro(argumentos[1]),
                                    Numero(argumentos[2])));
}

void* VarargAbrirPainel(void**, int) {
  Lumora_AbrirPainel();
  return nullptr;
}

// A click makes the panel the active window, so it takes the keyboard; the
// host then offers each key to its "accelerator" records first, and -666
// hands the key to the main window's shortcuts (reaper_plugin.h,
// accelerator_register_t), so Space, Ctrl+Z and the panel's own key keep
// working. 0 leaves other windows' keys alone.
constexpr int kParaAtalhosDoHost = -666;

int TraduzirTeclaPainel(MSG* mensagem, accelerator_register*) {
  return mensagem != nullptr && JanelaDoPainel(mensagem->hwnd) ? kParaAtalhosDoHost : 0;
}

accelerator_register RegistroTeclasPainel = {&TraduzirTeclaPainel, true, nullptr};

struct Registro {
  const char* chave;
  void* valor;
};

// Everything the load hands the host, in order, from one list, so that the
// same list with the same pointers can be withdrawn: the host keeps each
// pointer until the name with the "-" prefix withdraws it (reaper_plugin.h:
// "on plug-in unload ... rec->Register("-pcmsink",&myreg)", "the "-" prefix is
// supported for most registration types"), as SWS does at unload and on its
// error path. "command_id" (reaper_plugin.h: "Registers/looks up a command ID")
// is only a name looked up for a number: it sits in its place in the order
// and is never withdrawn. The key-binding record takes that number before it
// is handed over; the four entries that exist only for that number follow it.
const Registro kRegistros[] = {
    {"API_Lumora_Teste", ComoPonteiro(&Lumora_Teste)},
    {"APIdef_Lumora_Teste", const_cast<char*>(kDefTeste)},
    {"API_Lumora_AutoSplit", ComoPonteiro(&Lumora_AutoSplit)},
    {"APIdef_Lumora_AutoSplit", const_cast<char*>(kDefAutoSplit)},
    {"API_Lumora_AbrirPainel", ComoPonteiro(&Lumora_AbrirPainel)},
    {"APIdef_Lumora_AbrirPainel", const_cast<char*>(kDefAbrirPainel)},
    {"command_id", const_cast<char*>("LUMORA_ABRIR_PAINEL")},
    {"gaccel", &RegistroAtalhoPainel},
    {"hookcommand2", ComoPonteiro(&HookCommand2Proc)},
    // The steps of a user's custom action reach only this one (OSARA,
    // reaper_osara.cpp: "actions triggered by user-defined actions don't
    // trigger hookcommand2, but they do trigger hookcommand"). After
    // "hookcommand2", as SWS registers them.
    {"hookcommand", ComoPonteiro(&HookCommandProc)},
    {"toggleaction", ComoPonteiro(&ToggleActionProc)},
    // Without these the functions exist for other extensions but not in the
    // scripts' `reaper` table ("APIvararg_": "the reascript vararg function
    // pointer for an API_"). A host that refuses one only loses that.
    {"APIvararg_Lumora_Teste", ComoPonteiro(&VarargTeste)},
    {"APIvararg_Lumora_AutoSplit", ComoPonteiro(&VarargAutoSplit)},
    {"APIvararg_Lumora_AbrirPainel", ComoPonteiro(&VarargAbrirPainel)},
    // A host that refuses it leaves the panel's keys to the panel, as before.
    {"accelerator", &RegistroTeclasPainel},
};
constexpr int kTotalRegistros = static_cast<int>(sizeof kRegistros / sizeof kRegistros[0]);

bool SoConsulta(const Registro& registro) {
  return std::strcmp(registro.chave, "command_id") == 0;
}

// The key binding carries the command number, and the hooks and the toggle
// answer for it.
bool DaAcao(const Registro& registro) {
  for (const char* chave : {"gaccel", "hookcommand2", "hookcommand", "toggleaction"}) {
    if (std::strcmp(registro.chave, chave) == 0) return true;
  }
  return false;
}

// A host out of actions answers "command_id" with 0 (reaper_plugin.h:
// "returns 0 if unsupported/out of actions"), and 0 names no action: a binding
// for it, or hooks and a toggle answering for it, would claim a command that is
// not ours. The action is then left out; the functions stay, and the panel
// still opens through Lumora_AbrirPainel. Read after "command_id" in the list,
// so at load and at withdrawal alike it tells what was handed over.
bool Entregue(const Registro& registro) { return IdComandoPainel != 0 || !DaAcao(registro); }

// The record is null at unload, so the registration function of the load is
// kept to withdraw what the host still holds.
int (*RegistrarNoHost)(const char*, void*) = nullptr;

// Withdraws the first `quantos` of the list, last first, each with the
// pointer it was registered with. One the host refused is withdrawn too: the
// "-" name with a pointer it does not hold under that name takes nothing away.
void Retirar(int (*registrar)(const char*, void*), int quantos) {
  for (int i = quantos - 1; i >= 0; --i) {
    if (SoConsulta(kRegistros[i]) || !Entregue(kRegistros[i])) continue;
    // Built in place: an unload has no way to report a failed allocation.
    char nome[64] = "-";
    std::strncat(nome, kRegistros[i].chave, sizeof nome - 2);
    registrar(nome, kRegistros[i].valor);
  }
}

// Command 0 names no action: it is the number of a host that gave none.
bool DoPainel(int comando) { return IdComandoPainel != 0 && comando == IdComandoPainel; }

// What either command hook does for the panel's action: the log line names
// the hook that took it.
bool AbrirPelaAcao(int comando, const char* linhaLog) {
  if (!DoPainel(comando)) return false;
  EscreverLog(linhaLog);
  MostrarPainel(GetMainHwnd());
  return true;
}

}  // namespace

LUMORA_EXPORT int ReaperPluginEntry(HINSTANCE, plugin_info* registro) {
  if (registro == nullptr) {
    // The host may go on running after it unloaded the module: no
    // registration, window, timer or window class may be left pointing into
    // its code.
    if (RegistrarNoHost) Retirar(RegistrarNoHost, kTotalRegistros);
    RegistrarNoHost = nullptr;
    EncerrarPainel();
    return 0;
  }
  RegistrarNoHost = nullptr;
  if (registro->caller_version != kVersaoInterfaceHost) return 0;
  if (CarregarApiHost(registro->GetFunc) != 0) return 0;

  auto registrar = registro->Register;
  int registrados = 0;
  try {
    int resultados[kTotalRegistros] = {};
    for (; registrados < kTotalRegistros; ++registrados) {
      const Registro& r = kRegistros[registrados];
      if (!Entregue(r)) continue;
      resultados[registrados] = registrar(r.chave, r.valor);
      if (SoConsulta(r)) {
        IdComandoPainel = resultados[registrados];
        RegistroAtalhoPainel.accel.cmd = static_cast<WORD>(IdComandoPainel & 0xFFFF);
      }
    }
    RegistrarNoHost = registrar;

    const char* pasta = GetResourcePath();
    CaminhoRecursos = pasta ? pasta : "";

    // The first six of the list: the three functions and their definitions.
    char linha[500];
    std::snprintf(linha, sizeof linha,
                  "Extensao carregada. Teste(API=%d,def=%d) AutoSplit(API=%d,def=%d) "
                  "AbrirPainel(API=%d,def=%d) Action=%d",
                  resultados[0], resultados[1], resultados[2], resultados[3], resultados[4],
                  resultados[5], IdComandoPainel);
    EscreverLog(linha);
    if (IdComandoPainel == 0) {
      EscreverLog(
          "Acao LUMORA_ABRIR_PAINEL nao registrada: o host nao deu numero de comando "
          "(sem atalho, hook e toggle); o painel abre por Lumora_AbrirPainel");
    }
    return 1;
  } catch (const std::exception&) {
    // Out of memory while taking the resource folder: nothing may unwind into
    // the host, and a module without its folder cannot keep its files. The
    // host unloads a module that does not answer 1 ("anything else will
    // result in plugin being unloaded") without calling it again, so what
    // this load registered goes now.
    Retirar(registrar, registrados);
    RegistrarNoHost = nullptr;
    return 0;
  }
}

bool HookCommand2Proc(KbdSectionInfo*, int comando, int, int, int, HWND) {
  return AbrirPelaAcao(comando, "HookCommand2Proc: abrindo painel");
}

// A key, the action list or Main_OnCommand asks "hookcommand2" first, and its
// true keeps this hook from being asked ("preventing further hooks or actions
// from running", reaper_plugin.h): one run of the action opens the panel once.
bool HookCommandProc(int comando, int) {
  return AbrirPelaAcao(comando, "HookCommandProc: abrindo painel");
}

int ToggleActionProc(int comando) {
  if (!DoPainel(comando)) return -1;
  return PainelAberto() ? 1 : 0;
}

void MostrarPainel(HWND dono) {
  try {
    CriarJanelaPainel(dono, CaminhoRecursos);
  } catch (const std::exception&) {
    // The panel could not take its copy of the folder: it simply does not
    // open, as when the window cannot be created.
  }
}

LUMORA_EXPORT void Lumora_AbrirPainel() {
  if (!ApiHostCompleta()) return;
  MostrarPainel(GetMainHwnd());
}

LUMORA_EXPORT double Lumora_Teste(double a, double b) { return a + b; }
