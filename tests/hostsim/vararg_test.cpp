// An extension's API functions as the host's scripts reach them: only those
// registered with "API_", "APIdef_" and "APIvararg_", called through the
// vararg pointer with integers and bools as pointer-sized values, doubles by
// address and a double result in the room after the arguments.
#include <cstdint>
#include <string>

#include "core/api_host.h"
#include "hostsim/fault_test.h"
#include "support/pasta_temporaria.h"
#include "support/rodar_script.h"

namespace {

// What the last call of a stand-in function received.
int recebidos = -1;
double aRecebido = 0.0;
std::intptr_t nRecebido = 0;
std::intptr_t negarRecebido = 0;
int chamadasNada = 0;

void* Sinal(bool b) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(b)); }
std::intptr_t Inteiro(void* p) { return reinterpret_cast<std::intptr_t>(p); }

// double Mistura(double a, int n, bool negar): a * n, negated when asked.
void* MisturaVararg(void** lista, int n) {
  recebidos = n;
  aRecebido = *static_cast<double*>(lista[0]);
  nRecebido = Inteiro(lista[1]);
  negarRecebido = Inteiro(lista[2]);
  const double r = aRecebido * static_cast<int>(nRecebido) * (negarRecebido ? -1.0 : 1.0);
  auto* room = static_cast<double*>(lista[n - 1]);
  *room = r;
  return room;
}
void* ParVararg(void** lista, int n) {
  recebidos = n;
  return Sinal(Inteiro(lista[0]) % 2 == 0);
}
void* DobroVararg(void** lista, int n) {
  recebidos = n;
  return reinterpret_cast<void*>(
      static_cast<std::intptr_t>(2 * static_cast<int>(Inteiro(lista[0]))));
}
void* NadaVararg(void**, int n) {
  recebidos = n;
  ++chamadasNada;
  return nullptr;
}
void ApiQualquer() {}

class VarargTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    recebidos = -1;
    chamadasNada = 0;
  }
  void TearDown() override {
    EXPECT_TRUE(TakeFaults().empty());
    FaultTest::TearDown();
  }

  void Registrar(const std::string& nome, const char* definicao, size_t tamanho, void* vararg) {
    plugin_info* r = host.Record();
    r->Register(("API_" + nome).c_str(), reinterpret_cast<void*>(&ApiQualquer));
    definicoes_.emplace_back(definicao, tamanho);
    r->Register(("APIdef_" + nome).c_str(), definicoes_.back().data());
    if (vararg) r->Register(("APIvararg_" + nome).c_str(), vararg);
  }
  template <size_t N>
  void Registrar(const std::string& nome, const char (&definicao)[N], void* vararg) {
    Registrar(nome, definicao, N, vararg);
  }

  void RegistrarTodas() {
    Registrar("Mistura", "double\0double,int,bool\0a,n,negar\0",
              reinterpret_cast<void*>(&MisturaVararg));
    Registrar("Par", "bool\0int\0n\0", reinterpret_cast<void*>(&ParVararg));
    Registrar("Dobro", "int\0int\0n\0", reinterpret_cast<void*>(&DobroVararg));
    Registrar("Nada", "void\0\0\0", reinterpret_cast<void*>(&NadaVararg));
    Registrar("SemVararg", "void\0\0\0", nullptr);
    host.SetRegisterResult("APIvararg_Recusada", 0);
    Registrar("Recusada", "void\0\0\0", reinterpret_cast<void*>(&NadaVararg));
  }

  // Runs `code` as a registered script; answers the engine's error, if any.
  std::string Rodar(const std::string& code) {
    RodarComoScript(pasta_.Caminho() / "script.lua", code);
    return FimDoScript(host);
  }

  std::vector<std::string> definicoes_;
  PastaTemporaria pasta_{"hostsim_vararg_"};
};

TEST_F(VarargTest, OnlyFunctionsWithAllThreeAcceptedKeysAreScriptFunctions) {
  RegistrarTodas();
  std::vector<std::string> nomes;
  for (const auto& f : host.ScriptFunctions()) nomes.push_back(f.name);
  EXPECT_EQ(nomes, (std::vector<std::string>{"Dobro", "Mistura", "Nada", "Par"}));
  const auto funcoes = host.ScriptFunctions();
  EXPECT_EQ(funcoes[1].returnType, "double");
  EXPECT_EQ(funcoes[1].argTypes, (std::vector<std::string>{"double", "int", "bool"}));
  EXPECT_TRUE(funcoes[2].argTypes.empty());
}

// The same convention without a script engine, as the Windows suite uses it.
TEST_F(VarargTest, ACallFromTheHostMarshalsByTheDefinition) {
  RegistrarTodas();
  EXPECT_EQ(host.CallScriptFunction("Mistura", {1.5, -3, 1}), 4.5);
  ASSERT_EQ(recebidos, 4);  // three arguments and the result's room
  EXPECT_EQ(aRecebido, 1.5);
  EXPECT_EQ(nRecebido, -3);
  EXPECT_EQ(negarRecebido, 1);
  EXPECT_EQ(host.CallScriptFunction("Par", {4}), 1.0);
  EXPECT_EQ(host.CallScriptFunction("Par", {3}), 0.0);
  EXPECT_EQ(host.CallScriptFunction("Dobro", {-21}), -42.0);
  EXPECT_EQ(host.CallScriptFunction("Nada", {}), 0.0);
  EXPECT_EQ(recebidos, 0);
  EXPECT_TRUE(TakeFaults().empty());

  host.CallScriptFunction("SemVararg", {});
  EXPECT_TRUE(OneFault({"SemVararg", "not callable"}));
  host.CallScriptFunction("Mistura", {1.5});
  EXPECT_TRUE(OneFault({"Mistura", "3 arguments"}));
  host.CallScriptFunction("Dobro", {4e9});
  EXPECT_TRUE(OneFault({"Dobro", "argument 1"}));
}

#if HOSTSIM_LUA

TEST_F(VarargTest, AScriptCallsThroughTheVarargPointer) {
  RegistrarTodas();
  EXPECT_EQ(Rodar(R"(
    local par, impar = reaper.Par(4), reaper.Par(3)
    local dobro = reaper.Dobro(-21)
    local nada = select("#", reaper.Nada())
    reaper.ShowMessageBox(string.format("%s %s %s %s %s %d %s %s",
        reaper.Mistura(1.5, -3, true), tostring(par), tostring(impar), math.type(dobro), dobro,
        nada, tostring(reaper.SemVararg), tostring(reaper.Recusada)), "resultado", 0)
  )"),
            "");
  EXPECT_EQ(ResultadoDoScript(host), "4.5 true false integer -42 0 nil nil");
  EXPECT_EQ(chamadasNada, 1);
}

TEST_F(VarargTest, AMissingOrMistypedArgumentStopsTheScriptBeforeTheCall) {
  RegistrarTodas();
  struct Caso {
    const char* chamada;
    const char* erro;
  };
  for (const Caso& c :
       {Caso{"reaper.Mistura(1.5)", "bad argument #2"},
        Caso{"reaper.Mistura(1.5, 2.5, true)", "number has no integer representation"},
        Caso{"reaper.Mistura(1.5, 2, 1)", "boolean expected"},
        Caso{"reaper.Dobro(2^40)", "out of the int range"}}) {
    recebidos = -1;
    const std::string erro = Rodar(c.chamada);
    EXPECT_NE(erro.find(c.erro), std::string::npos) << c.chamada << ": " << erro;
    EXPECT_EQ(recebidos, -1) << c.chamada;
  }
}

#endif

}  // namespace
