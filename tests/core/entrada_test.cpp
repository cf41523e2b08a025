#include "entrada.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "hostsim/hostsim.h"
#include "support/item_com_silencio.h"
#include "support/rodar_script.h"
#include "painel_falso.h"
#include "slicer/fatiador.h"
#include "support/casos.h"

namespace fs = std::filesystem;

namespace {

class EntradaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder, not a folder in a folder: a case of a table is named
    // "Test/Case".
    pasta_ = fs::temp_directory_path() /
             ("lumora-entrada-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + NomeDeTeste(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    host_.SetResourcePath(pasta_.string());
    host_.SetFaultHandler([](const std::string& f) { ADD_FAILURE() << "host fault: " << f; });
    AberturasPainel.clear();
    PainelFalsoAberto = false;
    JanelaFalsaPainel = nullptr;
    EncerramentosPainel = 0;
  }
  void TearDown() override { fs::remove_all(pasta_); }

  int Carregar() {
    return host_.Call("ReaperPluginEntry", [&] { return ReaperPluginEntry(nullptr, host_.Record()); });
  }

  std::vector<std::string> LinhasLog() const {
    std::vector<std::string> linhas;
    std::ifstream in(pasta_ / "lumora_extension_log.txt");
    for (std::string l; std::getline(in, l);) linhas.push_back(l);
    return linhas;
  }

  static std::string Mensagem(const std::string& linha) {
    static const std::regex formato(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] (.*)$)");
    std::smatch m;
    return std::regex_match(linha, m, formato) ? m[1].str() : "<malformed: " + linha + ">";
  }

  // The message of the log's only line.
  std::string UnicaMensagem() const {
    const auto linhas = LinhasLog();
    return linhas.size() == 1 ? Mensagem(linhas[0]) : std::to_string(linhas.size()) + " lines";
  }

  // Runs `codigo` as a registered script under the host's balance checks;
  // answers the engine's error, if any.
  std::string Rodar(const std::string& codigo) {
    host_.Call("script", [&] { RodarComoScript(pasta_ / "script.lua", codigo); });
    return FimDoScript(host_);
  }

  hostsim::Host host_;
  fs::path pasta_;
};

struct CasoRecusa {
  const char* nome;
  int versao;
  const char* faltando;  // a host function the host lacks, or null
};
void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

class RecusaTest : public EntradaTest, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaTest, RefusedLoadRegistersNothingAndWritesNoLog) {
  const CasoRecusa& c = GetParam();
  host_.SetCallerVersion(c.versao);
  if (c.faltando) host_.Lack(c.faltando);
  EXPECT_EQ(Carregar(), 0);
  EXPECT_TRUE(host_.Registrations().empty());
  EXPECT_FALSE(fs::exists(pasta_ / "lumora_extension_log.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Entrada, RecusaTest,
    ::testing::Values(CasoRecusa{"VersaoAnterior", 0x20D, nullptr},
                      CasoRecusa{"VersaoSeguinte", 0x20F, nullptr},
                      CasoRecusa{"SemGetOS", 0x20E, "GetOS"},
                      CasoRecusa{"SemPrimeira", 0x20E, "AddProjectMarker2"},
                      CasoRecusa{"SemUltima", 0x20E, "ValidatePtr"}),
    PeloNome());

// The host calls what it holds until the module withdraws it, and the module's
// code is gone after the unload: every registration of the load is withdrawn,
// with the pointer it was made with, and nothing it did not make. "command_id"
// is a lookup and holds nothing.
struct CasoDescarga {
  const char* nome;
  bool semAcoesLivres;  // the host answers "command_id" with 0
  int id;               // the action's number
};
void PrintTo(const CasoDescarga& c, std::ostream* os) { *os << c.nome; }

class DescargaTest : public EntradaTest, public ::testing::WithParamInterface<CasoDescarga> {};

TEST_P(DescargaTest, UnloadWithdrawsEverythingTheLoadRegisteredAndLetsThePanelGo) {
  const CasoDescarga& c = GetParam();
  if (c.semAcoesLivres) {
    host_.RunOutOfActions();
  } else {
    host_.SetRegisterResult("command_id", c.id);
  }
  ASSERT_EQ(host_.Load(&ReaperPluginEntry), 1);
  const std::vector<hostsim::Registration> carga = host_.Registrations();
  ASSERT_EQ(host_.Held().size(), carga.size() - 1);

  host_.Quit(&ReaperPluginEntry);
  EXPECT_TRUE(host_.Held().empty());
  const auto& todos = host_.Registrations();
  ASSERT_EQ(todos.size(), 2 * carga.size() - 1);
  for (const hostsim::Registration& r : carga) {
    if (r.key == "command_id") continue;
    const bool retirado =
        std::any_of(todos.begin() + carga.size(), todos.end(), [&](const auto& w) {
          return w.key == "-" + r.key && w.value == r.value;
        });
    EXPECT_TRUE(retirado) << r.key << " was not withdrawn with its own pointer";
  }
  EXPECT_FALSE(host_.RunAction(c.id));
  EXPECT_EQ(host_.ToggleActionState(c.id), -1);
  EXPECT_TRUE(host_.ScriptFunctions().empty());
  EXPECT_EQ(host_.AcceleratorCount(), 0);
  EXPECT_EQ(EncerramentosPainel, 1);
  EXPECT_EQ(LinhasLog().size(), c.semAcoesLivres ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Entrada, DescargaTest,
                         ::testing::Values(CasoDescarga{"ComAcao", false, 41000},
                                           CasoDescarga{"SemAcoesLivres", true, 0}),
                         PeloNome());

// A host out of actions answers "command_id" with 0, which names no action:
// the key binding, the hooks and the toggle would claim a command that is not
// ours, so only they are left out, and the log says so.
TEST_F(EntradaTest, WithoutACommandNumberOnlyTheActionIsLeftOut) {
  host_.SetMainHwnd(reinterpret_cast<HWND>(0x77));
  host_.RunOutOfActions();
  ASSERT_EQ(Carregar(), 1);
  std::vector<std::string> chaves;
  for (const auto& x : host_.Registrations()) chaves.push_back(x.key);
  EXPECT_EQ(chaves, (std::vector<std::string>{
                        "API_Lumora_Teste", "APIdef_Lumora_Teste", "API_Lumora_AutoSplit",
                        "APIdef_Lumora_AutoSplit", "API_Lumora_AbrirPainel",
                        "APIdef_Lumora_AbrirPainel", "command_id", "APIvararg_Lumora_Teste",
                        "APIvararg_Lumora_AutoSplit", "APIvararg_Lumora_AbrirPainel",
                        "accelerator"}));
  EXPECT_EQ(host_.ScriptFunctions().size(), 3u);

  // Command 0 is nobody's: the host's hooks and toggles find no owner for it.
  EXPECT_FALSE(host_.RunAction(0));
  EXPECT_EQ(host_.ToggleActionState(0), -1);
  EXPECT_EQ(host_.RunCustomAction({0}), std::vector<bool>{false});
  EXPECT_FALSE(host_.Call("hook", [] { return HookCommand2Proc(nullptr, 0, 0, 0, 0, nullptr); }));
  EXPECT_FALSE(host_.Call("hook", [] { return HookCommandProc(0, 0); }));
  EXPECT_EQ(ToggleActionProc(0), -1);
  EXPECT_TRUE(AberturasPainel.empty());

  const auto linhas = LinhasLog();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(Mensagem(linhas[0]),
            "Extensao carregada. Teste(API=1,def=1) AutoSplit(API=1,def=1) "
            "AbrirPainel(API=1,def=1) Action=0");
  EXPECT_EQ(Mensagem(linhas[1]),
            "Acao LUMORA_ABRIR_PAINEL nao registrada: o host nao deu numero de comando "
            "(sem atalho, hook e toggle); o painel abre por Lumora_AbrirPainel");

  // The function still opens the panel.
  host_.Call("Lumora_AbrirPainel", [] { Lumora_AbrirPainel(); });
  ASSERT_EQ(AberturasPainel.size(), 1u);
  EXPECT_EQ(AberturasPainel[0].dono, reinterpret_cast<HWND>(0x77));
  EXPECT_EQ(AberturasPainel[0].pasta, pasta_.string());
}

TEST_F(EntradaTest, ARefusedLoadHasNothingToWithdrawAtUnload) {
  ASSERT_EQ(Carregar(), 1);
  host_.SetCallerVersion(0x20D);
  ASSERT_EQ(Carregar(), 0);
  const size_t registros = host_.Registrations().size();
  EXPECT_EQ(ReaperPluginEntry(nullptr, nullptr), 0);
  EXPECT_EQ(host_.Registrations().size(), registros);
  EXPECT_EQ(EncerramentosPainel, 1);
}

// Keys typed while the panel has the keyboard reach the host's shortcuts
// (play, undo, the panel's own action); keys for other windows are not ours.
TEST_F(EntradaTest, KeysForThePanelGoToTheHostsShortcuts) {
  ASSERT_EQ(Carregar(), 1);
  JanelaFalsaPainel = reinterpret_cast<HWND>(0x500);
  constexpr UINT kTeclaAbaixo = 0x0100;  // WM_KEYDOWN
  EXPECT_EQ(host_.RouteKey(JanelaFalsaPainel, kTeclaAbaixo, ' '), hostsim::KeyRoute::MainShortcuts);
  EXPECT_EQ(host_.RouteKey(reinterpret_cast<HWND>(0x501), kTeclaAbaixo, ' '),
            hostsim::KeyRoute::Unclaimed);
  EXPECT_EQ(host_.RouteKey(nullptr, kTeclaAbaixo, ' '), hostsim::KeyRoute::Unclaimed);
}

TEST_F(EntradaTest, ARefusedKeyRecordLeavesTheLoadAndItsLineAsTheyWere) {
  host_.SetRegisterResult("accelerator", 0);
  ASSERT_EQ(Carregar(), 1);
  EXPECT_EQ(UnicaMensagem(),
            "Extensao carregada. Teste(API=1,def=1) AutoSplit(API=1,def=1) "
            "AbrirPainel(API=1,def=1) Action=55000");
}

TEST(CarregarApiHostTest, LooksUpEveryNameInTableOrderAndCountsMisses) {
  static std::vector<std::string> pedidos;
  pedidos.clear();
  auto lookup = [](const char* nome) -> void* {
    pedidos.push_back(nome);
    static int algo;
    bool falta = !std::strcmp(nome, "GetOS") || !std::strcmp(nome, "CountTakes") ||
                 !std::strcmp(nome, "ValidatePtr");
    return falta ? nullptr : &algo;
  };
  EXPECT_EQ(CarregarApiHost(lookup), 3);
  ASSERT_EQ(pedidos.size(), 77u);
  EXPECT_EQ(pedidos.front(), "AddProjectMarker2");
  EXPECT_EQ(pedidos[17], "get_config_var");
  EXPECT_EQ(pedidos.back(), "ValidatePtr");
  for (size_t i = 1; i < pedidos.size(); ++i) {
    std::string a = pedidos[i - 1], b = pedidos[i];
    for (auto* s : {&a, &b})
      for (char& ch : *s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_LT(a, b) << "table out of order at " << pedidos[i];
  }
  EXPECT_EQ(GetOS, nullptr);
}

TEST_F(EntradaTest, RegistersTheElevenKeysInOrderThenTheScriptEntriesThenTheKeyRecord) {
  host_.SetRegisterResult("command_id", 0x12345);
  ASSERT_EQ(Carregar(), 1);
  const auto& r = host_.Registrations();
  std::vector<std::string> chaves;
  for (const auto& x : r) chaves.push_back(x.key);
  EXPECT_EQ(chaves, (std::vector<std::string>{
                        "API_Lumora_Teste", "APIdef_Lumora_Teste", "API_Lumora_AutoSplit",
                        "APIdef_Lumora_AutoSplit", "API_Lumora_AbrirPainel",
                        "APIdef_Lumora_AbrirPainel", "command_id", "gaccel", "hookcommand2",
                        "hookcommand", "toggleaction", "APIvararg_Lumora_Teste",
                        "APIvararg_Lumora_AutoSplit", "APIvararg_Lumora_AbrirPainel",
                        "accelerator"}));
  ASSERT_EQ(r.size(), 15u);
  EXPECT_EQ(r[0].value, reinterpret_cast<void*>(&Lumora_Teste));
  EXPECT_EQ(r[2].value, reinterpret_cast<void*>(&Lumora_AutoSplit));
  EXPECT_EQ(r[4].value, reinterpret_cast<void*>(&Lumora_AbrirPainel));
  EXPECT_EQ(r[8].value, reinterpret_cast<void*>(&HookCommand2Proc));
  EXPECT_EQ(r[9].value, reinterpret_cast<void*>(&HookCommandProc));
  EXPECT_EQ(r[10].value, reinterpret_cast<void*>(&ToggleActionProc));
  // The host keeps the record's address until the module withdraws it.
  const auto* teclas = static_cast<const accelerator_register*>(r[14].value);
  EXPECT_TRUE(teclas->isLocal);
  EXPECT_EQ(host_.AcceleratorCount(), 1);
  using namespace std::string_literals;
  EXPECT_EQ(r[1].text,
            "double\0double,double\0a,b\0Funcao de teste: soma dois numeros (prova de conceito da "
            "extensao Lumora)."s);
  EXPECT_EQ(r[3].text,
            "bool\0bool,int,double\0fecharLacunas,blocoMs,thresholdDb\0Auto Fatiador: corta "
            "silencio nos itens de audio selecionados."s);
  EXPECT_EQ(r[5].text,
            "void\0\0\0Abre (ou traz pra frente) a janela nativa do painel Lumora."s);
  EXPECT_EQ(r[6].text, "LUMORA_ABRIR_PAINEL");

  // The host keeps the key-binding record's address: it must be the module's
  // own, filled before it was handed over.
  auto* atalho = static_cast<accel_register*>(r[7].value);
  EXPECT_EQ(atalho, &RegistroAtalhoPainel);
  EXPECT_EQ(atalho->accel.fVirt, 0x01);
  EXPECT_EQ(atalho->accel.key, 0x41);
  EXPECT_EQ(atalho->accel.cmd, 0x2345);
  EXPECT_STREQ(atalho->desc, "Lumora: Abrir Painel");
  EXPECT_EQ(IdComandoPainel, 0x12345);
  EXPECT_EQ(CaminhoRecursos, pasta_.string());
}

// The test function's script entry with lists a host could hand it: a double
// slot left null reads as 0, a null result slot is written nothing, and a list
// too short to hold the result's slot is refused without a read past its end.
struct CasoLista {
  const char* nome;
  bool aNulo;
  bool bNulo;
  bool salaNula;
  int quantos;        // slots in the list, all handed over
  bool respondeSala;  // the entry answers the result's slot
  double sala;        // what the slot holds afterwards (-7: untouched)
};
const CasoLista kCasosLista[] = {
    {"BothNumbers", false, false, false, 3, true, 3.75},
    {"NullFirstNumberReadsAsZero", true, false, false, 3, true, 2.25},
    {"NullSecondNumberReadsAsZero", false, true, false, 3, true, 1.5},
    {"NullResultSlotIsWrittenNothing", false, false, true, 3, false, -7.0},
    {"TwoSlotsHaveNoRoomForTheResult", false, false, false, 2, false, -7.0},
};

TEST_F(EntradaTest, TestFunctionsScriptEntryReadsOnlyTheListItIsGiven) {
  ASSERT_EQ(Carregar(), 1);
  const hostsim::Registration* registro = host_.Registered("APIvararg_Lumora_Teste");
  ASSERT_NE(registro, nullptr);
  using Vararg = void* (*)(void**, int);
  const auto entrada = reinterpret_cast<Vararg>(registro->value);
  for (const CasoLista& c : kCasosLista) {
    SCOPED_TRACE(c.nome);
    double a = 1.5, b = 2.25, sala = -7.0;
    // Exactly the slots handed over, so a read past them is caught.
    std::vector<void*> lista(static_cast<std::size_t>(c.quantos));
    lista[0] = c.aNulo ? nullptr : &a;
    lista[1] = c.bNulo ? nullptr : &b;
    if (c.quantos > 2) lista[2] = c.salaNula ? nullptr : &sala;
    void* resposta = entrada(lista.data(), c.quantos);
    EXPECT_EQ(resposta, c.respondeSala ? static_cast<void*>(&sala) : nullptr);
    EXPECT_EQ(sala, c.sala);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.25);
  }
}

TEST_F(EntradaTest, LoadLineCarriesTheRegistrationResults) {
  host_.SetRegisterResult("API_Lumora_Teste", 1);
  host_.SetRegisterResult("APIdef_Lumora_Teste", 0);
  host_.SetRegisterResult("API_Lumora_AutoSplit", 7);
  host_.SetRegisterResult("APIdef_Lumora_AutoSplit", -1);
  host_.SetRegisterResult("API_Lumora_AbrirPainel", 3);
  host_.SetRegisterResult("APIdef_Lumora_AbrirPainel", 4);
  host_.SetRegisterResult("command_id", 40123);
  ASSERT_EQ(Carregar(), 1);
  EXPECT_EQ(UnicaMensagem(),
            "Extensao carregada. Teste(API=1,def=0) AutoSplit(API=7,def=-1) "
            "AbrirPainel(API=3,def=4) Action=40123");
}

TEST_F(EntradaTest, RefusedScriptEntriesLeaveTheLoadAndItsLineAsTheyWere) {
  for (const char* nome : {"Teste", "AutoSplit", "AbrirPainel"}) {
    host_.SetRegisterResult(std::string("APIvararg_Lumora_") + nome, 0);
  }
  ASSERT_EQ(Carregar(), 1);
  EXPECT_EQ(UnicaMensagem(),
            "Extensao carregada. Teste(API=1,def=1) AutoSplit(API=1,def=1) "
            "AbrirPainel(API=1,def=1) Action=55000");
  EXPECT_TRUE(host_.ScriptFunctions().empty());
}

#if HOSTSIM_LUA

TEST_F(EntradaTest, ScriptsCallTheTestFunction) {
  ASSERT_EQ(Carregar(), 1);
  EXPECT_EQ(Rodar(R"(reaper.ShowMessageBox(string.format("%.17g", reaper.Lumora_Teste(1.5, 2.25)),
                                          "resultado", 0))"),
            "");
  EXPECT_EQ(ResultadoDoScript(host_), "3.75");
}

TEST_F(EntradaTest, ScriptsSliceExactlyAsTheCCall) {
  ASSERT_EQ(Carregar(), 1);
  ItemComSilencio(host_);
  EXPECT_EQ(Rodar(R"(reaper.ShowMessageBox(tostring(reaper.Lumora_AutoSplit(true, 55, -37)),
                                          "resultado", 0))"),
            "");
  EXPECT_EQ(ResultadoDoScript(host_), "true");
  const auto porScript = Pecas(host_);
  ASSERT_EQ(porScript.size(), 2u);

  // The same project in a host of its own, sliced by the C call.
  hostsim::Host outro;
  outro.SetResourcePath(pasta_.string());
  outro.SetFaultHandler([](const std::string& f) { ADD_FAILURE() << "host fault: " << f; });
  ASSERT_EQ(outro.Call("ReaperPluginEntry", [&] { return ReaperPluginEntry(nullptr, outro.Record()); }),
            1);
  ItemComSilencio(outro);
  EXPECT_TRUE(outro.Call("Lumora_AutoSplit", [] { return Lumora_AutoSplit(true, 55, -37.0); }));
  EXPECT_EQ(Pecas(outro), porScript);
  EXPECT_EQ(outro.UndoSteps(), host_.UndoSteps());
}

TEST_F(EntradaTest, ScriptsPassTheShortestSilenceThrough) {
  // The item's one second of silence is shorter than two seconds: nothing is
  // cut, where the default 55 ms would cut it in two.
  ASSERT_EQ(Carregar(), 1);
  ItemComSilencio(host_);
  EXPECT_EQ(Rodar("reaper.Lumora_AutoSplit(false, 2000, -37)"), "");
  EXPECT_EQ(Pecas(host_).size(), 1u);
}

TEST_F(EntradaTest, ScriptsOpenThePanel) {
  host_.SetMainHwnd(reinterpret_cast<HWND>(0x77));
  ASSERT_EQ(Carregar(), 1);
  EXPECT_EQ(Rodar(R"(reaper.ShowMessageBox(tostring(select("#", reaper.Lumora_AbrirPainel())),
                                          "resultado", 0))"),
            "");
  EXPECT_EQ(ResultadoDoScript(host_), "0");
  ASSERT_EQ(AberturasPainel.size(), 1u);
  EXPECT_EQ(AberturasPainel[0].dono, reinterpret_cast<HWND>(0x77));
  EXPECT_EQ(AberturasPainel[0].pasta, pasta_.string());
}

#endif

TEST_F(EntradaTest, LogAppendsAndAnUnwritableFolderIsPassedOver) {
  ASSERT_EQ(Carregar(), 1);
  ASSERT_EQ(Carregar(), 1);
  EXPECT_EQ(LinhasLog().size(), 2u);

  host_.SetResourcePath((pasta_ / "nao-existe").string());
  EXPECT_EQ(Carregar(), 1);
  EXPECT_FALSE(fs::exists(pasta_ / "nao-existe"));
}

TEST_F(EntradaTest, HookOpensThePanelOnlyForItsAction) {
  host_.SetRegisterResult("command_id", 41000);
  HWND principal = reinterpret_cast<HWND>(0x1234);
  host_.SetMainHwnd(principal);
  ASSERT_EQ(Carregar(), 1);

  EXPECT_FALSE(host_.Call("hook", [] { return HookCommand2Proc(nullptr, 40999, 0, 0, 0, nullptr); }));
  EXPECT_TRUE(AberturasPainel.empty());
  EXPECT_EQ(LinhasLog().size(), 1u);

  EXPECT_TRUE(host_.Call("hook", [] { return HookCommand2Proc(nullptr, 41000, 0, 0, 0, nullptr); }));
  ASSERT_EQ(AberturasPainel.size(), 1u);
  EXPECT_EQ(AberturasPainel[0].dono, principal);
  EXPECT_EQ(AberturasPainel[0].pasta, pasta_.string());
  auto linhas = LinhasLog();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(Mensagem(linhas[1]), "HookCommand2Proc: abrindo painel");

  // Already open: the hook still claims the action and raises the panel again.
  PainelFalsoAberto = true;
  EXPECT_TRUE(host_.RunAction(41000));
  EXPECT_EQ(AberturasPainel.size(), 2u);
}

// However the host runs the panel's action, one run opens the panel once and
// writes one line naming the hook that took it; a run while it is open raises
// it again. A key, the action list and Main_OnCommand reach "hookcommand2"
// first, and its claim keeps "hookcommand" from being asked; a step of a
// user's custom action reaches only "hookcommand".
enum class Caminho { Tecla, MainOnCommand, AcaoPersonalizada };

struct CasoCaminho {
  const char* nome;
  Caminho caminho;
  const char* linha;  // the log line of the opening
};
void PrintTo(const CasoCaminho& c, std::ostream* os) { *os << c.nome; }

class CaminhoTest : public EntradaTest, public ::testing::WithParamInterface<CasoCaminho> {
 protected:
  // Runs action `id` the case's way; true when the module claimed it.
  bool Executar(int id) {
    switch (GetParam().caminho) {
      case Caminho::Tecla:
        return host_.RunAction(id);
      case Caminho::MainOnCommand: {
        // The host's handler runs only for an action no hook claimed.
        host_.OnCommand(id, [this](hostsim::Host&) { ++rodadasDoHost_; });
        const int antes = rodadasDoHost_;
        host_.Call("Main_OnCommand", [&] { Main_OnCommand(id, 0); });
        return rodadasDoHost_ == antes;
      }
      case Caminho::AcaoPersonalizada: {
        const std::vector<bool> passos = host_.RunCustomAction({id});
        return passos.size() == 1 && passos[0];
      }
    }
    return false;
  }

  int rodadasDoHost_ = 0;
};

TEST_P(CaminhoTest, ThePanelsActionOpensItOncePerRun) {
  host_.SetRegisterResult("command_id", 41000);
  HWND principal = reinterpret_cast<HWND>(0x1234);
  host_.SetMainHwnd(principal);
  ASSERT_EQ(Carregar(), 1);

  EXPECT_FALSE(Executar(40999));
  EXPECT_TRUE(AberturasPainel.empty());
  EXPECT_EQ(LinhasLog().size(), 1u);

  EXPECT_TRUE(Executar(41000));
  ASSERT_EQ(AberturasPainel.size(), 1u);
  EXPECT_EQ(AberturasPainel[0].dono, principal);
  EXPECT_EQ(AberturasPainel[0].pasta, pasta_.string());
  auto linhas = LinhasLog();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(Mensagem(linhas[1]), GetParam().linha);

  PainelFalsoAberto = true;
  EXPECT_TRUE(Executar(41000));
  EXPECT_EQ(AberturasPainel.size(), 2u);
  EXPECT_EQ(LinhasLog().size(), 3u);
  EXPECT_EQ(host_.ToggleActionState(41000), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Entrada, CaminhoTest,
    ::testing::Values(
        CasoCaminho{"KeyOrActionList", Caminho::Tecla, "HookCommand2Proc: abrindo painel"},
        CasoCaminho{"MainOnCommand", Caminho::MainOnCommand, "HookCommand2Proc: abrindo painel"},
        CasoCaminho{"CustomAction", Caminho::AcaoPersonalizada,
                    "HookCommandProc: abrindo painel"}),
    PeloNome());

TEST_F(EntradaTest, AbrirPainelOpensWithoutALogLine) {
  host_.SetMainHwnd(reinterpret_cast<HWND>(0x77));
  ASSERT_EQ(Carregar(), 1);
  host_.Call("Lumora_AbrirPainel", [] { Lumora_AbrirPainel(); });
  ASSERT_EQ(AberturasPainel.size(), 1u);
  EXPECT_EQ(AberturasPainel[0].dono, reinterpret_cast<HWND>(0x77));
  EXPECT_EQ(LinhasLog().size(), 1u);
}

TEST_F(EntradaTest, ExportsCalledWithoutALoadDoNothing) {
  // A refused load leaves GetMainHwnd unbound: the exports, callable by anyone
  // holding the DLL, must not call through it.
  host_.Lack("GetMainHwnd");
  ASSERT_EQ(Carregar(), 0);
  host_.Call("Lumora_AbrirPainel", [] { Lumora_AbrirPainel(); });
  EXPECT_TRUE(AberturasPainel.empty());
  host_.AddTrack().Item(0.0, 1.0).Selected();
  host_.ClearCalls();
  EXPECT_FALSE(host_.Call("Lumora_AutoSplit", [] { return Lumora_AutoSplit(true, 55, -37.0); }));
  EXPECT_TRUE(host_.Calls().empty());
  EXPECT_TRUE(host_.MessageBoxes().empty());
}

TEST_F(EntradaTest, ToggleStateFollowsThePanel) {
  host_.SetRegisterResult("command_id", 41000);
  ASSERT_EQ(Carregar(), 1);
  EXPECT_EQ(ToggleActionProc(40999), -1);
  EXPECT_EQ(ToggleActionProc(41000), 0);
  PainelFalsoAberto = true;
  EXPECT_EQ(host_.ToggleActionState(41000), 1);
  EXPECT_EQ(host_.ToggleActionState(1), -1);
}

TEST(LumoraTesteTest, Adds) {
  EXPECT_EQ(Lumora_Teste(1.5, 2.25), 3.75);
  EXPECT_EQ(Lumora_Teste(-1.0, 1.0), 0.0);
}

}  // namespace
