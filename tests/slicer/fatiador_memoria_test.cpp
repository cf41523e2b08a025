// The slicer when the module runs out of memory: each of its own allocations
// in turn is made to fail. Nothing may unwind into the host, the undo block
// and the suspended redraw must be closed, every accessor released, and one
// undo must take back whatever was cut before the failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/api_host.h"
#include "slicer/alocacoes.h"
#include "slicer/fatiador.h"
#include "slicer/marcador_host.h"
#include "support/host_fixture.h"

namespace {

std::vector<float> FalaComPausas(int repeticoes) {
  std::vector<float> amostras;
  auto trecho = [&](int frames, float amplitude) {
    for (int f = 0; f < frames; ++f) amostras.push_back(f % 2 == 0 ? amplitude : -amplitude);
  };
  trecho(882, 0.0f);
  for (int i = 0; i < repeticoes; ++i) {
    trecho(4410, 0.5f);
    trecho(2646, 0.0f);
  }
  return amostras;
}

class FatiadorMemoriaTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    marcador_host::Instalar();
  }
  void TearDown() override {
    marcador_host::Remover();
    HostTest::TearDown();
  }

  // One call in which the module's allocation number `falharEm` fails.
  bool FatiarFalhandoEm(std::size_t falharEm, alocacoes::Medida& medida) {
    return Call("Lumora_AutoSplit", [&] {
      alocacoes::Iniciar(falharEm);
      const bool resultado = Lumora_AutoSplit(true, 55, -37.0);
      medida = alocacoes::Parar();
      return resultado;
    });
  }
};

TEST_F(FatiadorMemoriaTest, EveryAllocationFailureFailsCleanlyAndUndoes) {
  std::vector<float> fala = FalaComPausas(4);
  const double comprimento = static_cast<double>(fala.size()) / 44100;
  host.AddTrack().Item(0.0, comprimento).Source(44100, 1, fala).Selected();
  host.AddTrack().Item(0.5, comprimento).Source(44100, 1, fala).Selected();
  const std::vector<hostsim::ItemInfo> antes = host.AllItems();

  std::size_t falharEm = 1;
  for (;; ++falharEm) {
    SCOPED_TRACE("allocation " + std::to_string(falharEm) + " fails");
    alocacoes::Medida medida;
    const bool resultado = FatiarFalhandoEm(falharEm, medida);
    ASSERT_EQ(host.UndoSteps(), std::vector<std::string>{"Fatiador Preview"});
    if (medida.chamadas < falharEm) {
      // The call ran to its end without reaching that allocation.
      EXPECT_TRUE(resultado);
      EXPECT_EQ(host.AllItems().size(), 8u);
      break;
    }
    EXPECT_FALSE(resultado);
    EXPECT_EQ(host.LiveAccessors(), 0);
    EXPECT_EQ(host.UIRefreshCount(), 0);
    ASSERT_EQ(Undo_DoUndo2(nullptr), 1);
    const std::vector<hostsim::ItemInfo> depois = host.AllItems();
    ASSERT_EQ(depois.size(), antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i) {
      EXPECT_EQ(depois[i].position, antes[i].position);
      EXPECT_EQ(depois[i].length, antes[i].length);
      EXPECT_TRUE(depois[i].selected);
    }
  }
  // The snapshot, the sample buffer, the cut lists and the gap-closing lists
  // were each made to fail at least once.
  EXPECT_GE(falharEm, 8u);
}

}  // namespace
