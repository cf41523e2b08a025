// The load when the module runs out of memory: each of its own allocations in
// turn is made to fail. A load that cannot keep a copy of the resource folder
// is refused, and the host unloads a refused module without calling it again,
// so that load must leave nothing registered; any other failure costs at most
// the log line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/api_host.h"
#include "entrada.h"
#include "slicer/alocacoes.h"
#include "slicer/marcador_host.h"
#include "support/casos.h"
#include "support/host_fixture.h"

namespace {

// The host's own work is not the module's: its registration function, and the
// host functions the module binds during the load, run marked as host code.
int (*RegistrarDoHost)(const char*, void*) = nullptr;

int RegistrarMarcado(const char* nome, void* valor) {
  ++marcador_host::profundidade;
  const int resultado = RegistrarDoHost(nome, valor);
  --marcador_host::profundidade;
  return resultado;
}

// Answers the table's slots as they stand: the marked wrappers.
void* FuncaoMarcada(const char* nome) {
  for (const EntradaApiHost* e = TabelaApiHost; e->nome; ++e) {
    if (std::strcmp(e->nome, nome) == 0) return *e->slot;
  }
  return nullptr;
}

class EntradaMemoriaTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    marcador_host::Instalar();
    plugin_info* registro = host.Record();
    RegistrarDoHost = registro->Register;
    registro->Register = &RegistrarMarcado;
    registro->GetFunc = &FuncaoMarcada;
    host.SetResourcePath(std::string(::testing::TempDir()) + "lumora-entrada-memoria");
  }
  void TearDown() override {
    marcador_host::Remover();
    HostTest::TearDown();
  }
};

struct CasoMemoria {
  const char* nome;
  bool semAcoesLivres;         // the host answers "command_id" with 0
  std::size_t registrosFicam;  // what the host holds after a load
};
void PrintTo(const CasoMemoria& c, std::ostream* os) { *os << c.nome; }

class MemoriaTest : public EntradaMemoriaTest,
                    public ::testing::WithParamInterface<CasoMemoria> {};

TEST_P(MemoriaTest, ALoadRefusedForWantOfMemoryLeavesNothingRegistered) {
  const CasoMemoria& c = GetParam();
  if (c.semAcoesLivres) host.RunOutOfActions();
  int recusadas = 0;
  for (std::size_t falharEm = 1;; ++falharEm) {
    SCOPED_TRACE("allocation " + std::to_string(falharEm) + " fails");
    // As in a fresh process: the module holds no copy of the folder yet.
    std::string().swap(CaminhoRecursos);
    const std::size_t antes = host.Registrations().size();
    alocacoes::Iniciar(falharEm);
    const int resultado = host.Load(&ReaperPluginEntry);
    const alocacoes::Medida medida = alocacoes::Parar();
    if (resultado == 0) {
      ++recusadas;
      EXPECT_TRUE(host.Held().empty());
      // One withdrawal for each registration but the "command_id" lookup.
      EXPECT_EQ(host.Registrations().size() - antes, 2 * c.registrosFicam + 1);
      continue;
    }
    EXPECT_EQ(host.Held().size(), c.registrosFicam);
    host.Quit(&ReaperPluginEntry);
    EXPECT_TRUE(host.Held().empty());
    // The load ran to its end without reaching that allocation.
    if (medida.chamadas < falharEm) break;
  }
  EXPECT_EQ(recusadas, 1) << "only the folder's copy is needed to load";
}

INSTANTIATE_TEST_SUITE_P(Entrada, MemoriaTest,
                         ::testing::Values(CasoMemoria{"ComAcao", false, 14},
                                           CasoMemoria{"SemAcoesLivres", true, 10}),
                         PeloNome());

}  // namespace
