// The slicer screen of the shipped DLL: entered from the main page's button,
// tuned with a preset and left with "VOLTAR", inside the simulated host.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hostsim/hostsim.h"
#include "modulo_lumora.h"
#include "tom_com_pausas.h"

namespace {

TEST(TelaFatiadorDllTest, EntersTriesAPresetAndGoesBackWritingThePresets) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string pasta = std::string(temp) + "lumora-e2e-fatiador";
  const std::string presets = pasta + "\\presets_fatiador.ini";
  CreateDirectoryA(pasta.c_str(), nullptr);
  DeleteFileA(presets.c_str());

  hostsim::Host host;
  host.SetResourcePath(pasta);
  host.SetFaultHandler([](const std::string& f) { ADD_FAILURE() << "host fault: " << f; });
  host.SetRegisterResult("command_id", 40777);
  PCM_source* fonte = TomComPausas(host);
  host.AddTrack().Item(5.0, 3.0).Source(fonte).Selected();

  HMODULE modulo = nullptr;
  ASSERT_NO_FATAL_FAILURE(CarregarModulo(host, modulo));
  host.Call("Lumora_AbrirPainel", AbrirPainelRegistrado(host));
  HWND painel = FindWindowA(kClassePainel, "Lumora");
  ASSERT_NE(painel, nullptr);
  auto clicar = [&](int x, int y) { ClicarNoPainel(painel, x, y); };

  clicar(84, 287);  // "AUTO FATIADOR"
  EXPECT_EQ(host.UndoSteps(),
            (std::vector<std::string>{"Fatiador Bounce Entrada", "Fatiador Preview"}));
  EXPECT_EQ(host.Items(0).size(), 3u);  // 55 ms: both pauses
  clicar(235, 47);                      // "P5": 100 ms, only the long pause
  EXPECT_EQ(host.Items(0).size(), 2u);
  EXPECT_EQ(host.UndoSteps().size(), 2u);
  clicar(82, 261);  // "VOLTAR"
  EXPECT_TRUE(host.UndoSteps().empty());
  ASSERT_EQ(host.Items(0).size(), 1u);
  EXPECT_EQ(host.Items(0)[0].Active()->source, fonte);
  EXPECT_TRUE(host.Items(0)[0].selected);

  std::ifstream in(presets);
  std::ostringstream texto;
  texto << in.rdbuf();
  in.close();
  EXPECT_EQ(texto.str(),
            "LAST_USED=-45.00,100,true\nP1=-37.00,50,false\nP2=-40.00,55,true\n"
            "P3=-30.00,60,true\nP4=-25.00,40,false\nP5=-45.00,100,true\nP6=-50.00,150,true\n");

  DescarregarModulo(modulo);
  DeleteFileA(presets.c_str());
  DeleteFileA((pasta + "\\lumora_extension_log.txt").c_str());
  DeleteFileA((pasta + "\\lumora_janela.ini").c_str());
  RemoveDirectoryA(pasta.c_str());
}

}  // namespace
