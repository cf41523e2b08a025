// The panel of the shipped DLL under Windows 10's window metrics (this
// program runs in a prefix of its own, tests/e2e/metricas_win10.reg): the
// sizing frame of a window with a caption carries a padded border there,
// which Wine's defaults do not have.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "hostsim/hostsim.h"
#include "modulo_lumora.h"
#include "support/janelas.h"

namespace {

class MetricasWin10Test : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    pasta_ = std::string(temp) + "lumora-e2e-metricas";
    CreateDirectoryA(pasta_.c_str(), nullptr);
    DeleteFileA(Posicao().c_str());
    host_.SetResourcePath(pasta_);
    host_.SetFaultHandler([](const std::string& f) { ADD_FAILURE() << "host fault: " << f; });
    dono_ = CriarJanelaHost("REAPER");
    ASSERT_NE(dono_, nullptr);
    host_.SetMainHwnd(dono_);
    ASSERT_NO_FATAL_FAILURE(CarregarModulo(host_, modulo_));
  }
  void TearDown() override {
    DestroyWindow(dono_);
    DescarregarModulo(modulo_);
    DeleteFileA(Posicao().c_str());
    DeleteFileA((pasta_ + "\\lumora_extension_log.txt").c_str());
    RemoveDirectoryA(pasta_.c_str());
  }
  std::string Posicao() const { return pasta_ + "\\lumora_janela.ini"; }

  hostsim::Host host_;
  std::string pasta_;
  HWND dono_ = nullptr;
  HMODULE modulo_ = nullptr;
};

TEST_F(MetricasWin10Test, TheClientAreaIs320By659AndStaysSo) {
  // The prefix gives Windows 10's frame: 1 + 4 pixels of border (Wine
  // folds the padded border into iBorderWidth) and a 22-pixel caption.
  NONCLIENTMETRICSA metricas = {};
  metricas.cbSize = sizeof metricas;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metricas, &metricas, 0));
  ASSERT_EQ(metricas.iBorderWidth + metricas.iPaddedBorderWidth, 5);
  ASSERT_EQ(metricas.iCaptionHeight, 22);

  auto abrir = AbrirPainelRegistrado(host_);
  ASSERT_NE(abrir, nullptr);
  host_.Call("Lumora_AbrirPainel", abrir);
  const auto paineis = JanelasDaThread(kClassePainel);
  ASSERT_EQ(paineis.size(), 1u);
  HWND painel = paineis[0];

  RECT cliente = {};
  GetClientRect(painel, &cliente);
  EXPECT_EQ(cliente.right, 320) << "the right-hand column of buttons would be cut";
  EXPECT_EQ(cliente.bottom, 659);

  SetWindowPos(painel, nullptr, 0, 0, 600, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(painel, &cliente);
  EXPECT_EQ(cliente.right, 320);
  EXPECT_EQ(cliente.bottom, 659);
}

}  // namespace
