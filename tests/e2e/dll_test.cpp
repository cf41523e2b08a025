// The shipped DLL, loaded with LoadLibrary into the simulated host the way the
// host loads it, and driven only through its exports and registrations.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "hostsim/hostsim.h"
#include "modulo_lumora.h"
#include "support/item_com_silencio.h"

namespace {

// Each test gets its own temp folder named after the test, a fresh load of the DLL, and a host
// whose faults become test failures.
class DllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The test's name keeps tests from sharing a log or window ini file.
    pasta_ = std::string(temp) + "lumora-e2e-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CreateDirectoryA(pasta_.c_str(), nullptr);
    // A log left over from an earlier run is removed, so LinhasLog counts only this run's lines.
    DeleteFileA(Log().c_str());
    host_.SetResourcePath(pasta_);
    // ADD_FAILURE is non-fatal, so the test goes on after a host fault and reports every fault.
    host_.SetFaultHandler([](const std::string& f) { ADD_FAILURE() << "host fault: " << f; });
    // A fresh load per test, so no module state carries over.
    modulo_ = LoadLibraryA(LUMORA_DLL);
    ASSERT_NE(modulo_, nullptr) << "cannot load " << LUMORA_DLL;
    // Tests reach the module only through this entry point, by Carregar or host_.Load.
    entrada_ = EntradaDe(modulo_);
    ASSERT_NE(entrada_, nullptr);
  }
  void TearDown() override {
    // The module is unloaded first, then the files it may have written are deleted, because
    // RemoveDirectoryA removes only an empty folder.
    DescarregarModulo(modulo_);
    DeleteFileA(Log().c_str());
    DeleteFileA((pasta_ + "\\lumora_janela.ini").c_str());
    RemoveDirectoryA(pasta_.c_str());
  }

  std::string Log() const { return pasta_ + "\\lumora_extension_log.txt"; }
  std::vector<std::string> LinhasLog() const {
    std::vector<std::string> linhas;
    std::ifstream in(Log());
    // With no log file the stream fails at once and the result is empty, which the refusal test
    // relies on.
    for (std::string l; std::getline(in, l);) linhas.push_back(l);
    return linhas;
  }
  int Carregar() {
    // The entry call runs inside host_.Call under the name "ReaperPluginEntry", and its int result
    // is returned unchanged.
    return host_.Call("ReaperPluginEntry", [&] { return entrada_(modulo_, host_.Record()); });
  }
  template <typename F>
  F Api(const char* nome) {
    // An unregistered name gives nullptr, so a test can assert the function was registered before
    // calling it.
    const hostsim::Registration* r = host_.Registered(std::string("API_") + nome);
    return r ? reinterpret_cast<F>(r->value) : nullptr;
  }

  hostsim::Host host_;
  std::string pasta_;
  HMODULE modulo_ = nullptr;
  EntradaModulo entrada_ = nullptr;
};

TEST_F(DllTest, RefusesAnotherInterfaceVersionOrAMissingFunction) {
  // Two loads are refused in turn, one for the caller version and one for a missing host function,
  // and neither may register anything or write a log line.
  host_.SetCallerVersion(0x20F);
  EXPECT_EQ(Carregar(), 0);
  host_.SetCallerVersion(0x20E);
  host_.Lack("GetOS");
  EXPECT_EQ(Carregar(), 0);
  EXPECT_TRUE(host_.Registrations().empty());
  EXPECT_TRUE(LinhasLog().empty());
}

TEST_F(DllTest, LoadsRegistersAndLogsIntoTheResourceFolder) {
  host_.SetRegisterResult("command_id", 40777);
  ASSERT_EQ(Carregar(), 1);
  // Only the last seven registrations are checked by key and order here.
  ASSERT_EQ(host_.Registrations().size(), 15u);
  EXPECT_EQ(host_.Registrations()[8].key, "hookcommand2");
  EXPECT_EQ(host_.Registrations()[9].key, "hookcommand");
  EXPECT_EQ(host_.Registrations()[10].key, "toggleaction");
  EXPECT_EQ(host_.Registrations()[11].key, "APIvararg_Lumora_Teste");
  EXPECT_EQ(host_.Registrations()[12].key, "APIvararg_Lumora_AutoSplit");
  EXPECT_EQ(host_.Registrations()[13].key, "APIvararg_Lumora_AbrirPainel");
  EXPECT_EQ(host_.Registrations()[14].key, "accelerator");
  auto linhas = LinhasLog();
  ASSERT_EQ(linhas.size(), 1u);
  // Action=40777 is the id the host was told to return for "command_id".
  EXPECT_NE(linhas[0].find("] Extensao carregada. Teste(API=1,def=1) AutoSplit(API=1,def=1) "
                           "AbrirPainel(API=1,def=1) Action=40777"),
            std::string::npos)
      << linhas[0];
}

// The host quits and then frees the module's code: it must hold no pointer
// into it, nor run the panel's action through a freed hook.
TEST_F(DllTest, QuittingLeavesNothingOfTheModuleRegistered) {
  host_.SetRegisterResult("command_id", 40777);
  // Held is checked before Quit, so an empty list after it shows the quit released everything.
  ASSERT_EQ(host_.Load(entrada_, modulo_), 1);
  ASSERT_EQ(host_.Held().size(), 14u);
  host_.Quit(entrada_, modulo_);
  EXPECT_TRUE(host_.Held().empty());
  // After the quit, the former command id reaches no hook, alone or as a custom action step.
  EXPECT_FALSE(host_.RunAction(40777));
  EXPECT_EQ(host_.RunCustomAction({40777}), std::vector<bool>{false});
  EXPECT_TRUE(host_.ScriptFunctions().empty());
  EXPECT_EQ(host_.AcceleratorCount(), 0);
}

TEST_F(DllTest, ApiFunctionsAnswerThroughTheRegistryAndTheExports) {
  ASSERT_EQ(Carregar(), 1);
  auto teste = Api<double (*)(double, double)>("Lumora_Teste");
  ASSERT_NE(teste, nullptr);
  // 1.5 + 2.25 = 3.75 is exact in binary floating point, so exact equality holds.
  EXPECT_EQ(teste(1.5, 2.25), 3.75);
  auto exportado = reinterpret_cast<double (*)(double, double)>(
      reinterpret_cast<void*>(GetProcAddress(modulo_, "Lumora_Teste")));
  // The registered pointer and the export are the same function.
  EXPECT_EQ(exportado, teste);

  auto abrir = Api<void (*)()>("Lumora_AbrirPainel");
  ASSERT_NE(abrir, nullptr);
  host_.Call("Lumora_AbrirPainel", abrir);
  // Opening the panel adds no log line beyond the load line.
  EXPECT_EQ(LinhasLog().size(), 1u);
}

// The host's scripts reach the functions only through their vararg pointers.
TEST_F(DllTest, ScriptsReachTheApiFunctionsThroughTheVarargPointers) {
  ASSERT_EQ(Carregar(), 1);
  std::vector<std::string> nomes;
  for (const auto& f : host_.ScriptFunctions()) nomes.push_back(f.name);
  EXPECT_EQ(nomes, (std::vector<std::string>{"Lumora_AbrirPainel", "Lumora_AutoSplit",
                                             "Lumora_Teste"}));
  // Script arguments and results are doubles.
  EXPECT_EQ(host_.CallScriptFunction("Lumora_Teste", {1.5, 2.25}), 3.75);

  host_.Call("Lumora_AbrirPainel", [&] { host_.CallScriptFunction("Lumora_AbrirPainel", {}); });
  // The panel's window, found by class, shows the script call opened it.
  EXPECT_NE(FindWindowA(kClassePainel, nullptr), nullptr);
  EXPECT_EQ(LinhasLog().size(), 1u);
}

TEST_F(DllTest, AScriptSlicesExactlyAsTheCCall) {
  ASSERT_EQ(Carregar(), 1);
  ItemComSilencio(host_);
  // The script's {1, 55, -37} matches the C call's (true, 55, -37.0) below, and true comes back as
  // 1.0.
  EXPECT_EQ(host_.Call("Lumora_AutoSplit",
                       [&] { return host_.CallScriptFunction("Lumora_AutoSplit", {1, 55, -37}); }),
            1.0);
  const auto porScript = Pecas(host_);
  ASSERT_EQ(porScript.size(), 2u);

  // The same project in a host of its own, sliced by the exported C function.
  hostsim::Host outro;
  outro.SetResourcePath(pasta_);
  outro.SetFaultHandler([](const std::string& f) { ADD_FAILURE() << "host fault: " << f; });
  // The module already loaded is entered again with the second host's record.
  ASSERT_EQ(outro.Call("ReaperPluginEntry", [&] { return entrada_(modulo_, outro.Record()); }), 1);
  ItemComSilencio(outro);
  auto autoSplit = reinterpret_cast<bool (*)(bool, int, double)>(
      reinterpret_cast<void*>(GetProcAddress(modulo_, "Lumora_AutoSplit")));
  ASSERT_NE(autoSplit, nullptr);
  EXPECT_TRUE(outro.Call("Lumora_AutoSplit", [&] { return autoSplit(true, 55, -37.0); }));
  EXPECT_EQ(Pecas(outro), porScript);
  // Both paths must leave the same pieces and the same undo history.
  EXPECT_EQ(outro.UndoSteps(), host_.UndoSteps());
}

TEST_F(DllTest, ActionHookAndToggleAnswerOnlyForTheAction) {
  host_.SetRegisterResult("command_id", 40777);
  ASSERT_EQ(Carregar(), 1);
  // -1 is the answer for a command that is not the module's.
  EXPECT_EQ(host_.ToggleActionState(40776), -1);
  EXPECT_FALSE(host_.RunAction(40776));
  EXPECT_EQ(LinhasLog().size(), 1u);
  EXPECT_TRUE(host_.RunAction(40777));
  auto linhas = LinhasLog();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_NE(linhas[1].find("] HookCommand2Proc: abrindo painel"), std::string::npos);

  // A step of a user's custom action reaches only the "hookcommand" hooks.
  EXPECT_EQ(host_.RunCustomAction({40776, 40777}), (std::vector<bool>{false, true}));
  linhas = LinhasLog();
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_NE(linhas[2].find("] HookCommandProc: abrindo painel"), std::string::npos) << linhas[2];
}

TEST_F(DllTest, AutoSplitCutsASilenceOutOfAnItem) {
  ASSERT_EQ(Carregar(), 1);
  // 0.5 s of tone, 0.5 s of silence, 0.5 s of tone at 44.1 kHz, stereo.
  const int taxa = 44100;
  // At 44100 frames per second, frames 0 to 22049 and 44100 to 66149 are tone, and frames 22050 to
  // 44099 are silent.
  auto tom = [&](std::int64_t f, int) -> float {
    bool alto = f < taxa / 2 || f >= taxa;
    return alto ? 0.5f * static_cast<float>(std::sin(f * 0.05)) : 0.0f;
  };
  PCM_source* fonte = host_.MakeSource(taxa, 2, taxa * 3 / 2, tom);
  // The source's 66150 frames fill the 1.5 s item placed at 10.0.
  host_.AddTrack().Item(10.0, 1.5).Source(fonte).Selected();

  auto autoSplit = Api<bool (*)(bool, int, double)>("Lumora_AutoSplit");
  ASSERT_NE(autoSplit, nullptr);
  EXPECT_TRUE(host_.Call("Lumora_AutoSplit", [&] { return autoSplit(false, 55, -37.0); }));

  auto itens = host_.Items(0);
  ASSERT_EQ(itens.size(), 2u);
  // The silence runs from 10.5 to 11.0, so the cut edges are checked within 0.011 s while the
  // item's outer ends must stay exact.
  EXPECT_NEAR(itens[0].position, 10.0, 1e-9);
  EXPECT_NEAR(itens[0].End(), 10.5, 0.011);
  EXPECT_NEAR(itens[1].position, 11.0, 0.011);
  EXPECT_NEAR(itens[1].End(), 11.5, 1e-9);
  EXPECT_EQ(host_.UndoSteps().back(), "Fatiador Preview");
}

}  // namespace
