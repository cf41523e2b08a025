// Render to desktop against the simulated host. The first half checks the
// module's own side with a handler in place of the script engine: the script
// file, its registration, its run and its removal. The second half (native
// builds, where the simulated host runs Lua) lets the host run the script for
// real against folders of the test: the render settings, the preset file and
// the closing message. The desktop is the folder the module names: on Windows
// the desktop known folder, moved here to a folder of the test, elsewhere the
// profile's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "commands/comandos_teste.h"
#include "hostsim/files.h"
#include "platform/arquivo.h"
#include "support/desktop_redirecionado.h"
#include "support/pasta_temporaria.h"
#include "support/casos.h"
#include "support/rodar_script.h"

namespace {

namespace fs = std::filesystem;
using Textos = std::vector<std::string>;

const char* const kLinha2 =
    "local proj_name = proj_base ~= \"\" and proj_base or "
    "os.date(\"Gravacao_%Y-%m-%d_%Hh%M\")\n";
const char* const kFalhaCriar = "Nao foi possivel criar o script temporario de render.";
const char* const kFalhaRegistrar = "Nao foi possivel registrar o script temporario de render.";

// Environment variables set for one test; what was there comes back after it.
class Ambiente {
 public:
  Ambiente() = default;
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;
  ~Ambiente() {
    for (const auto& [nome, valor] : salvos_) Aplicar(nome, valor);
  }

  void Definir(const std::string& nome, const std::optional<std::string>& valor) {
    if (salvos_.count(nome) == 0) {
      const char* antes = std::getenv(nome.c_str());
      salvos_[nome] = antes ? std::optional<std::string>(antes) : std::nullopt;
    }
    Aplicar(nome, valor);
  }

 private:
  static void Aplicar(const std::string& nome, const std::optional<std::string>& valor) {
#ifdef _WIN32
    _putenv_s(nome.c_str(), valor ? valor->c_str() : "");
#else
    if (valor) {
      setenv(nome.c_str(), valor->c_str(), 1);
    } else {
      unsetenv(nome.c_str());
    }
#endif
  }

  std::map<std::string, std::optional<std::string>> salvos_;
};

void Escrever(const fs::path& arquivo, const std::string& texto) {
  std::ofstream f(arquivo, std::ios::binary);
  f << texto;
}

// The file a host path names on this machine.
fs::path Local(const std::string& caminhoHost) { return fs::path(CaminhoArquivoHost(caminhoHost)); }

// A path between double quotes as Lua reads it back; test paths hold no
// control bytes.
std::string LiteralCaminho(const std::string& caminho) {
  std::string r = "\"";
  for (char c : caminho) {
    if (c == '\\' || c == '"') r += '\\';
    r += c;
  }
  return r + '"';
}

class RenderDesktop : public ComandosTest {
 protected:
  void SetUp() override {
    ComandosTest::SetUp();
    raiz_ = pasta_.Caminho();
    temp_ = raiz_ / "temp";
    home_ = raiz_ / "home";
    appdata_ = raiz_ / "appdata";
    recursos_ = raiz_ / "recursos";
    fs::create_directories(temp_);
    fs::create_directories(home_ / "Desktop");
    fs::create_directories(appdata_ / "REAPER");
    fs::create_directories(recursos_);
    ambiente_.Definir("TEMP", temp_.string());
    ambiente_.Definir("TMP", std::nullopt);
    // Set by developer tools; the desktop is never below it.
    ambiente_.Definir("HOME", (raiz_ / "dev").string());
    ambiente_.Definir("USERPROFILE", home_.string());
    ambiente_.Definir("APPDATA", appdata_.string());
#ifdef _WIN32
    desktop_.emplace(hostsim::Wide(Desktop()));
    ASSERT_TRUE(desktop_->Ok());
#endif
    host.SetProjectPath("C:\\Projetos\\Show.rpp");
    host.SetResourcePath(recursos_.string());
  }

  std::string Desktop() const { return home_.string() + "\\Desktop"; }

  std::string TextoEsperado(const std::string& literalNomeBase) const {
    return "local proj_base = \"" + literalNomeBase + "\"\n" + kLinha2 +
           "local desktop = " + LiteralCaminho(Desktop()) + "\n" + CorpoScriptRender;
  }

  std::string CaminhoScript(const fs::path& pasta) const {
    return pasta.string() + "\\~lumora_desktop_temp.lua";
  }

  // Plays the script engine: keeps what the host was handed and found.
  void CapturarScript() {
    host.OnScriptRun([this](hostsim::Host&, const std::string& caminho) {
      caminhosRodados_.push_back(caminho);
      textosRodados_.push_back(LerArquivo(Local(caminho)));
    });
  }

  // The module's own host calls around the script.
  Textos Roteiro() const {
    return Chamadas({"projectconfig_var_getoffs", "EnumProjects", "projectconfig_var_addr",
                     "AddRemoveReaScript", "Main_OnCommand", "ShowMessageBox"});
  }

  PastaTemporaria pasta_{"lumora_render_"};
  fs::path raiz_;
  fs::path temp_;
  fs::path home_;
  fs::path appdata_;
  fs::path recursos_;
  Ambiente ambiente_;
#ifdef _WIN32
  std::optional<DesktopRedirecionado> desktop_;
#endif
  Textos caminhosRodados_;
  Textos textosRodados_;
};

TEST_F(RenderDesktop, WritesRegistersRunsUnregistersAndDeletesTheScript) {
  CapturarScript();
  host.AddTrack().Item(1.0, 2.0);
  const Estado antes = Guardar();
  const std::string caminho = CaminhoScript(temp_);

  Call("RenderPreLeigo", RenderPreLeigo);

  ASSERT_EQ(host.Scripts().size(), 2u);
  const int id = host.Scripts()[0].result;
  ASSERT_NE(id, 0);
  EXPECT_EQ(Roteiro(), (Textos{"projectconfig_var_getoffs projrenderresample", "EnumProjects -1",
                               "projectconfig_var_addr 16", "EnumProjects -1",
                               "AddRemoveReaScript add 0 \"" + caminho + "\"",
                               "Main_OnCommand " + std::to_string(id) + " 0",
                               "AddRemoveReaScript remove 0 \"" + caminho + "\""}));
  for (const hostsim::ScriptCall& s : host.Scripts()) {
    EXPECT_EQ(s.section, 0);
    EXPECT_EQ(s.path, caminho);
    EXPECT_TRUE(s.commit);
  }
  EXPECT_EQ(caminhosRodados_, Textos{caminho});
  ASSERT_EQ(textosRodados_.size(), 1u);
  EXPECT_EQ(textosRodados_[0], TextoEsperado("Show"));
  EXPECT_FALSE(fs::exists(temp_ / "~lumora_desktop_temp.lua")) << "the script stays behind";
  EXPECT_EQ(host.ProjectConfigVar("projrenderresample"), 9);
  EXPECT_TRUE(host.MessageBoxes().empty());
  EXPECT_EQ(Tudo(), antes.tudo);
  EXPECT_TRUE(host.UndoSteps().empty());
}

TEST_F(RenderDesktop, AnOlderFileOfTheSameNameIsOverwrittenWhole) {
  CapturarScript();
  Escrever(temp_ / "~lumora_desktop_temp.lua", std::string(20000, '-') + "\nos.exit(1)\n");
  Call("RenderPreLeigo", RenderPreLeigo);
  ASSERT_EQ(textosRodados_.size(), 1u);
  EXPECT_EQ(textosRodados_[0], TextoEsperado("Show"));
}

// The third line names the desktop the user sees, whatever HOME says.
struct CasoDesktop {
  const char* nome;
  bool conhecida;  // Windows names the desktop known folder (a moved one here)
  bool perfil;     // USERPROFILE is set
  enum { kNenhum, kMovido, kPerfil, kRaiz } desktop;  // kRaiz: moved to a drive root
};
void PrintTo(const CasoDesktop& c, std::ostream* os) { *os << c.nome; }

class DesktopDoUsuario : public RenderDesktop, public ::testing::WithParamInterface<CasoDesktop> {};

TEST_P(DesktopDoUsuario, TheScriptRendersToTheDesktopTheUserSees) {
  const CasoDesktop& c = GetParam();
  CapturarScript();
  const fs::path movido =
      c.desktop == CasoDesktop::kRaiz ? raiz_.root_path() : raiz_ / "OneDrive" / "Desktop";
  fs::create_directories(movido);
  ambiente_.Definir("USERPROFILE", c.perfil ? std::optional<std::string>((raiz_ / "perfil").string())
                                            : std::nullopt);
#ifdef _WIN32
  desktop_.reset();
  desktop_.emplace(hostsim::Wide(c.conhecida ? movido.string() : (raiz_ / "sumiu").string()));
  ASSERT_TRUE(desktop_->Ok());
#else
  if (c.conhecida) GTEST_SKIP() << "only Windows has known folders";
#endif

  Call("RenderPreLeigo", RenderPreLeigo);

  ASSERT_EQ(textosRodados_.size(), 1u);
  const std::string desktop = c.desktop == CasoDesktop::kMovido || c.desktop == CasoDesktop::kRaiz
                                  ? LiteralCaminho(movido.string())
                              : c.desktop == CasoDesktop::kPerfil ? LiteralCaminho((raiz_ / "perfil").string() + "\\Desktop")
                                                                  : "nil";
  const std::string linha = "\nlocal desktop = " + desktop + "\n";
  EXPECT_NE(textosRodados_[0].find(linha), std::string::npos) << textosRodados_[0].substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DesktopDoUsuario,
    ::testing::Values(
        CasoDesktop{"movedByWindows", true, true, CasoDesktop::kMovido},
        CasoDesktop{"movedToADriveRoot", true, true, CasoDesktop::kRaiz},
        CasoDesktop{"windowsNamesNone", false, true, CasoDesktop::kPerfil},
        CasoDesktop{"noFolderAtAll", false, false, CasoDesktop::kNenhum}),
    PeloNome());

struct CasoNome {
  const char* nome;
  const char* projeto;
  const char* literal;  // between the double quotes of line 1
};
void PrintTo(const CasoNome& c, std::ostream* os) { *os << c.nome; }

class NomeProjeto : public RenderDesktop, public ::testing::WithParamInterface<CasoNome> {};

TEST_P(NomeProjeto, LineOneHoldsTheProjectBaseNameAsALuaLiteral) {
  CapturarScript();
  host.SetProjectPath(GetParam().projeto);
  Call("RenderPreLeigo", RenderPreLeigo);
  ASSERT_EQ(textosRodados_.size(), 1u);
  EXPECT_EQ(textosRodados_[0], TextoEsperado(GetParam().literal));
}

// Windows file names hold neither quotes nor line breaks; the literal stays
// whole for any name the host may hand over all the same.
INSTANTIATE_TEST_SUITE_P(
    Casos, NomeProjeto,
    ::testing::Values(CasoNome{"upperCaseExtension", "C:\\Projetos\\Show.RPP", "Show"},
                      CasoNome{"mixedCaseExtension", "C:\\P\\Song.Rpp", "Song"},
                      CasoNome{"oneLetter", "C:\\P\\a.rpp", "a"},
                      CasoNome{"noPath", "", ""},
                      CasoNome{"onlyTheExtension", "C:\\P\\.rpp", ""},
                      CasoNome{"backupFile", "C:\\P\\Mix.rpp-bak", ""},
                      CasoNome{"otherExtension", "C:\\P\\Mix.wav", ""},
                      CasoNome{"forwardSlashes", "/home/u/Mix.rpp", "Mix"},
                      CasoNome{"lastOfMixedSeparators", "C:\\a/b\\c/Final.rpp", "Final"},
                      CasoNome{"bareFileName", "Takes.rpp", "Takes"},
                      CasoNome{"dotsAndBlanks", "C:\\P\\Meu show v1.2.rpp", "Meu show v1.2"},
                      CasoNome{"quotes", "C:\\P\\Meu \"Show\".rpp", "Meu \\\"Show\\\""},
                      CasoNome{"lineBreaks", "/p/a\nb\rc.rpp", "a\\010b\\013c"},
                      CasoNome{"controlBytes", "/p/t\tu\x7f.rpp", "t\\009u\\127"},
                      CasoNome{"utf8", "C:\\P\\Gravac\xc3\xa3o.rpp", "Gravac\xc3\xa3o"}),
    PeloNome());

struct CasoPasta {
  const char* nome;
  bool temp;
  bool tmp;
};
void PrintTo(const CasoPasta& c, std::ostream* os) { *os << c.nome; }

class PastaScript : public RenderDesktop, public ::testing::WithParamInterface<CasoPasta> {};

TEST_P(PastaScript, TheScriptGoesToTempElseTmpElseTheCurrentFolder) {
  const CasoPasta& c = GetParam();
  const fs::path tmp = raiz_ / "tmp";
  const fs::path atual = raiz_ / "atual";
  fs::create_directories(tmp);
  fs::create_directories(atual);
  const fs::path antes = fs::current_path();
  fs::current_path(atual);
  ambiente_.Definir("TEMP", c.temp ? std::optional<std::string>(temp_.string()) : std::nullopt);
  ambiente_.Definir("TMP", c.tmp ? std::optional<std::string>(tmp.string()) : std::nullopt);
  std::vector<bool> existia;
  host.OnScriptRun([&](hostsim::Host&, const std::string& caminho) {
    caminhosRodados_.push_back(caminho);
    existia.push_back(fs::exists(Local(caminho)));
  });

  Call("RenderPreLeigo", RenderPreLeigo);
  fs::current_path(antes);

  const std::string esperado = c.temp  ? CaminhoScript(temp_)
                               : c.tmp ? CaminhoScript(tmp)
                                       : ".\\~lumora_desktop_temp.lua";
  EXPECT_EQ(caminhosRodados_, Textos{esperado});
  EXPECT_EQ(existia, std::vector<bool>{true});
  for (const fs::path& pasta : {temp_, tmp, atual}) {
    EXPECT_FALSE(fs::exists(pasta / "~lumora_desktop_temp.lua")) << pasta;
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, PastaScript,
                         ::testing::Values(CasoPasta{"tempBeforeTmp", true, true},
                                           CasoPasta{"tmpWithoutTemp", false, true},
                                           CasoPasta{"currentFolder", false, false}),
                         PeloNome());

struct CasoReamostragem {
  const char* nome;
  int tamanho;  // of "projrenderresample"; 0 when the host has none
  std::int64_t depois;
  int enderecos;  // calls of projectconfig_var_addr
};
void PrintTo(const CasoReamostragem& c, std::ostream* os) { *os << c.nome; }

class Reamostragem : public RenderDesktop,
                     public ::testing::WithParamInterface<CasoReamostragem> {};

TEST_P(Reamostragem, WritesModeNineOnlyIntoAFourByteSettingAndGoesOnRegardless) {
  const CasoReamostragem& c = GetParam();
  CapturarScript();
  host.SetProjectConfigVar("projrenderresample", c.tamanho, 3);
  Call("RenderPreLeigo", RenderPreLeigo);
  EXPECT_EQ(host.ProjectConfigVar("projrenderresample"), c.depois);
  EXPECT_EQ(host.CountCalls("projectconfig_var_addr"), c.enderecos);
  EXPECT_EQ(caminhosRodados_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Casos, Reamostragem,
                         ::testing::Values(CasoReamostragem{"fourBytes", 4, 9, 1},
                                           CasoReamostragem{"eightBytes", 8, 3, 0},
                                           CasoReamostragem{"twoBytes", 2, 3, 0},
                                           CasoReamostragem{"missing", 0, 0, 0}),
                         PeloNome());

void* SemEndereco(ReaProject*, int) { return nullptr; }

TEST_F(RenderDesktop, ASettingWithoutAddressIsPassedOver) {
  CapturarScript();
  TrocaSlot troca(projectconfig_var_addr, &SemEndereco);
  Call("RenderPreLeigo", RenderPreLeigo);
  EXPECT_EQ(host.ProjectConfigVar("projrenderresample"), 3);
  EXPECT_EQ(caminhosRodados_.size(), 1u);
}

TEST_F(RenderDesktop, AFolderThatCannotTakeTheScriptIsReportedAndNothingRuns) {
  CapturarScript();
  ambiente_.Definir("TEMP", (raiz_ / "nao_existe").string());
  const Estado antes = Guardar();

  Call("RenderPreLeigo", RenderPreLeigo);

  EsperarRecusa(antes, kFalhaCriar, "Lumora");
  EXPECT_TRUE(host.Scripts().empty());
  EXPECT_TRUE(host.Commands().empty());
  EXPECT_EQ(host.ProjectConfigVar("projrenderresample"), 9) << "written before, and it stays";
}

TEST_F(RenderDesktop, AScriptTheHostRefusesIsReportedAndDeleted) {
  CapturarScript();
  host.SetScriptRegistrationResult(0);
  const Estado antes = Guardar();

  Call("RenderPreLeigo", RenderPreLeigo);

  EsperarRecusa(antes, kFalhaRegistrar, "Lumora");
  ASSERT_EQ(host.Scripts().size(), 1u);
  EXPECT_TRUE(host.Scripts()[0].add);
  EXPECT_TRUE(host.Commands().empty());
  EXPECT_FALSE(fs::exists(temp_ / "~lumora_desktop_temp.lua"));
  EXPECT_EQ(host.ProjectConfigVar("projrenderresample"), 9);
}

#ifndef _WIN32
// A full disk: the script is cut short. A cut script may still be valid code
// and run its first steps, so it is neither registered nor left behind.
struct CasoCorte {
  const char* nome;
  bool naUltimaDescarga;  // else after 200 bytes
};
void PrintTo(const CasoCorte& c, std::ostream* os) { *os << c.nome; }

class ScriptCortado : public RenderDesktop, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(ScriptCortado, AScriptThatCannotBeWrittenWholeIsReportedAndDeleted) {
  CapturarScript();
  const Estado antes = Guardar();
  rlim_t tamanho = 200;
  if (GetParam().naUltimaDescarga) {
    // The C library writes the whole buffer-sized blocks of a long write at
    // once and keeps the rest for the flush at close (glibc's fwrite): a disk
    // full after those blocks fails only the close.
    struct stat pasta {};
    ASSERT_EQ(stat(temp_.c_str(), &pasta), 0);
    const std::size_t bloco = static_cast<std::size_t>(pasta.st_blksize);
    const std::size_t texto = TextoEsperado("Show").size();
    ASSERT_NE(texto % bloco, 0u) << "the script ends on a block's edge";
    tamanho = texto - texto % bloco;
  }
  rlimit limite{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
  rlimit curto = limite;
  curto.rlim_cur = tamanho;
  auto sinal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &curto), 0);

  Call("RenderPreLeigo", RenderPreLeigo);

  setrlimit(RLIMIT_FSIZE, &limite);
  std::signal(SIGXFSZ, sinal);
  EsperarRecusa(antes, kFalhaCriar, "Lumora");
  EXPECT_TRUE(host.Scripts().empty());
  EXPECT_FALSE(fs::exists(temp_ / "~lumora_desktop_temp.lua"));
}

INSTANTIATE_TEST_SUITE_P(Casos, ScriptCortado,
                         ::testing::Values(CasoCorte{"partWay", false},
                                           CasoCorte{"atTheLastFlush", true}),
                         PeloNome());
#endif

#if HOSTSIM_LUA

constexpr int kAcaoRender = 41824;
const char* const kFormato = "bDNwbUABAAAAAAAACgAAAP////8EAAAAQAEAAAAAAAA=";
const char* const kFormato2 = "ZXZhdxgAAQ==";

std::string Entrada(const std::string& padrao, const std::string& desktop) {
  return std::string("<RENDERPRESET QUENDRA_PRE 48000 2 0 1 9 0 0\n") + "  " + kFormato + "\n" +
         ">\n" + "<RENDERPRESET2 QUENDRA_PRE\n" + "  " + kFormato2 + "\n" + ">\n" +
         "RENDERPRESET_EXT QUENDRA_PRE 0 0 0 0 0 1 1 0 0 0 0\n" +
         "RENDERPRESET_OUTPUT QUENDRA_PRE 1 0 124.128 0 0 " + padrao + " 0 \"" + desktop +
         "\" 1000 0 \"\" 0\n";
}

// The host runs the script; its render action keeps the settings it finds.
class ScriptRender : public RenderDesktop {
 protected:
  struct NoRender {
    double limites;
    std::string padrao;
    std::string arquivo;
    hostsim::Range selecao;
  };

  void SetUp() override {
    RenderDesktop::SetUp();
    for (const char* chave : kSimples) host.SetProjectInfo(chave, 1.0);
    host.OnCommand(kAcaoRender, [this](hostsim::Host& h) {
      renders_.push_back({h.ProjectInfo("RENDER_BOUNDSFLAG"), h.ProjectInfoString("RENDER_PATTERN"),
                          h.ProjectInfoString("RENDER_FILE"), h.TimeSelection()});
      if (depoisDoRender_) depoisDoRender_();
    });
  }

  fs::path Presets() const { return recursos_ / "reaper-render.ini"; }
  fs::path Log() const { return recursos_ / "lumora_extension_log.txt"; }
  // The preset file as the script names it.
  std::string PresetsHost() const { return recursos_.string() + "\\reaper-render.ini"; }

  void Rodar() { Call("RenderPreLeigo", RenderPreLeigo); }

  // Windows names the desktop `desktop`, as it does for one the user moved
  // (to a drive root, say). This build cannot ask Windows: the script the
  // module writes runs with its desktop line naming that folder.
  void RodarComDesktop(const std::string& desktop) {
    CapturarScript();
    Rodar();
    host.OnScriptRun(nullptr);
    ASSERT_EQ(textosRodados_.size(), 1u);
    std::string texto = textosRodados_[0];
    const std::string chave = "\nlocal desktop = ";
    const std::size_t inicio = texto.find(chave);
    ASSERT_NE(inicio, std::string::npos) << texto.substr(0, 300);
    const std::size_t fim = texto.find('\n', inicio + 1);
    texto.replace(inicio + chave.size(), fim - inicio - chave.size(), LiteralCaminho(desktop));
    RodarComoScript(temp_ / "desktop_movido.lua", texto);
    EXPECT_EQ(FimDoScript(host), "");
  }

  // The script ran to its end, and the module cleaned up after it.
  void EsperarFim() {
    ASSERT_EQ(host.ScriptRuns().size(), 1u);
    EXPECT_TRUE(host.ScriptRuns()[0].ended) << host.ScriptRuns()[0].error;
    EXPECT_FALSE(fs::exists(temp_ / "~lumora_desktop_temp.lua"));
    EXPECT_EQ(host.Scripts().size(), 2u);
  }

  // What the host's render covered.
  void EsperarTrechos(const std::vector<hostsim::Range>& trechos) {
    ASSERT_EQ(host.Renders().size(), 1u);
    const std::vector<hostsim::Range>& r = host.Renders()[0].ranges;
    ASSERT_EQ(r.size(), trechos.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].start, trechos[i].start) << i;
      EXPECT_EQ(r[i].end, trechos[i].end) << i;
    }
  }

  // The preset file and nothing else beside it but `outros`: no temporary
  // file, no copy.
  void EsperarPresets(const std::string& texto, Textos outros = {}) {
    EXPECT_EQ(LerArquivo(Presets()), texto);
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(Presets().parent_path())) {
      nomes.push_back(e.path().filename().string());
    }
    outros.push_back("reaper-render.ini");
    std::sort(nomes.begin(), nomes.end());
    std::sort(outros.begin(), outros.end());
    EXPECT_EQ(nomes, outros);
  }

  void EsperarConclusao(const std::string& desktop) {
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text,
              "Exportacao concluida!\n\nArquivo salvo em:\n" + desktop);
    EXPECT_EQ(host.MessageBoxes()[0].caption, "Lumora - Concluido");
    EXPECT_EQ(host.MessageBoxes()[0].type, 0);
  }

  // The script stopped before it read or changed anything.
  void EsperarParadaSemMudanca(const Estado& antes) {
    ASSERT_EQ(host.ScriptRuns().size(), 1u);
    EXPECT_FALSE(host.ScriptRuns()[0].ended);
    EXPECT_TRUE(renders_.empty());
    EXPECT_TRUE(host.MessageBoxes().empty());
    for (const char* chave : kSimples) EXPECT_EQ(host.ProjectInfo(chave), 1.0) << chave;
    EXPECT_EQ(host.ProjectInfoString("RENDER_FILE"), "");
    EXPECT_FALSE(fs::exists(Presets()));
    EXPECT_EQ(Tudo(), antes.tudo);
    EXPECT_FALSE(fs::exists(temp_ / "~lumora_desktop_temp.lua"));
  }

  static constexpr const char* kSimples[] = {"RENDER_SETTINGS", "RENDER_TAILFLAG", "RENDER_TAILMS",
                                             "RENDER_ADDTOPROJ", "RENDER_DITHER"};
  std::vector<NoRender> renders_;
  std::function<void()> depoisDoRender_;  // what befalls the files once the host has written them
};

TEST_F(ScriptRender, SetsTheRenderUpRendersAndNamesTheFolder) {
  host.AddTrack().Item(7.5, 1.5);
  host.AddTrack().Item(2.0, 3.0);
  host.ClearCalls();

  Rodar();

  EsperarFim();
  const std::string d = Desktop();
  EXPECT_EQ(Chamadas({"GetSetProjectInfo", "GetSetProjectInfo_String", "GetSet_LoopTimeRange",
                      "time_precise", "ShowMessageBox"}),
            (Textos{"GetSet_LoopTimeRange get time selection",
                    "GetSetProjectInfo RENDER_SETTINGS set 0",
                    "GetSetProjectInfo RENDER_TAILFLAG set 0",
                    "GetSetProjectInfo RENDER_TAILMS set 0",
                    "GetSetProjectInfo RENDER_ADDTOPROJ set 0",
                    "GetSetProjectInfo RENDER_DITHER set 0",
                    "GetSetProjectInfo_String RENDER_FORMAT set \"" + std::string(kFormato) + "\"",
                    "GetSetProjectInfo_String RENDER_FORMAT2 set \"" + std::string(kFormato2) +
                        "\"",
                    "GetSetProjectInfo RENDER_SRATE set 48000",
                    "GetSetProjectInfo RENDER_CHANNELS set 2",
                    "GetSetProjectInfo RENDER_RESAMPLEMODE set 9",
                    "GetSetProjectInfo_String RENDER_FILE set \"" + d + "\"",
                    "GetSet_LoopTimeRange set time selection 2 9",
                    "GetSetProjectInfo RENDER_BOUNDSFLAG set 2",
                    "GetSetProjectInfo_String RENDER_PATTERN set \"Show\"",
                    "GetSetProjectInfo_String RENDER_TARGETS get \"\"",
                    "ShowMessageBox \"Exportacao concluida!\n\nArquivo salvo em:\n" + d +
                        "\" \"Lumora - Concluido\" 0"}));
  ASSERT_EQ(renders_.size(), 1u);
  EsperarTrechos({{2.0, 9.0}});
  EXPECT_EQ(renders_[0].padrao, "Show");
  EXPECT_EQ(renders_[0].arquivo, d);
  EXPECT_EQ(renders_[0].selecao.start, 2.0);
  EXPECT_EQ(renders_[0].selecao.end, 9.0);
  EXPECT_EQ(host.Renders()[0].files, Textos{d + "\\Show.wav"});
  EXPECT_EQ(host.ProjectInfo("RENDER_SRATE"), 48000.0);
  EXPECT_EQ(host.ProjectInfo("RENDER_CHANNELS"), 2.0);
  EXPECT_EQ(host.ProjectInfo("RENDER_RESAMPLEMODE"), 9.0);
  EXPECT_EQ(host.ProjectInfoString("RENDER_FORMAT"), kFormato);
  EXPECT_EQ(host.ProjectInfoString("RENDER_FORMAT2"), kFormato2);
  EXPECT_EQ(LerArquivo(Presets()), Entrada("Show", d));
  EsperarConclusao(d);
  EXPECT_EQ(host.CommandIds().back(), kAcaoRender);
  EXPECT_TRUE(host.UndoSteps().empty());
}

struct CasoLimites {
  const char* nome;
  bool regioes;
  hostsim::Range selecao;
  std::vector<hostsim::Range> renderizado;
  const char* padrao;
  hostsim::Range selecaoNoRender;
};
void PrintTo(const CasoLimites& c, std::ostream* os) { *os << c.nome; }

class LimitesScript : public ScriptRender, public ::testing::WithParamInterface<CasoLimites> {};

TEST_P(LimitesScript, BoundsAndPatternFollowWhatTheProjectHolds) {
  const CasoLimites& c = GetParam();
  host.AddTrack().Item(7.5, 1.5);
  host.AddTrack().Item(2.0, 3.0);
  if (c.regioes) {
    host.AddRegion(0.0, 4.0, "Parte 1");
    host.AddRegion(5.0, 7.0, "Parte 2");
  }
  host.SetTimeSelection(c.selecao.start, c.selecao.end);

  Rodar();

  EsperarFim();
  ASSERT_EQ(renders_.size(), 1u);
  EsperarTrechos(c.renderizado);
  EXPECT_EQ(renders_[0].padrao, c.padrao);
  EXPECT_EQ(renders_[0].selecao.start, c.selecaoNoRender.start);
  EXPECT_EQ(renders_[0].selecao.end, c.selecaoNoRender.end);
  EXPECT_EQ(LerArquivo(Presets()), Entrada(c.padrao, Desktop()));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LimitesScript,
    ::testing::Values(
        CasoLimites{"regionsAndTimeSelection", true, {4.0, 6.0}, {{0.0, 4.0}, {5.0, 7.0}},
                    "$region", {4.0, 6.0}},
        CasoLimites{"timeSelection", false, {4.0, 6.0}, {{4.0, 6.0}}, "Show", {4.0, 6.0}},
        CasoLimites{"emptyTimeSelection", false, {3.0, 3.0}, {{2.0, 9.0}}, "Show", {2.0, 9.0}}),
    PeloNome());

std::string DataDeAgora() {
  std::time_t agora = std::time(nullptr);
  char texto[64];
  std::strftime(texto, sizeof texto, "Gravacao_%Y-%m-%d_%Hh%M", std::localtime(&agora));
  return texto;
}

TEST_F(ScriptRender, AProjectWithoutFileIsNamedByTheDateAndTimeOfTheRun) {
  host.SetProjectPath("");
  host.AddTrack().Item(0.0, 1.0);
  const std::string antes = DataDeAgora();
  Rodar();
  const std::string depois = DataDeAgora();

  EsperarFim();
  ASSERT_EQ(renders_.size(), 1u);
  const std::string nome = renders_[0].padrao;
  EXPECT_TRUE(nome == antes || nome == depois) << nome;
  EXPECT_EQ(LerArquivo(Presets()), Entrada(nome, Desktop()));
}

// A name that would be code if it were pasted into the script as it stands.
struct CasoInjecao {
  const char* nome;
  const char* projeto;
  const char* padrao;
};
void PrintTo(const CasoInjecao& c, std::ostream* os) { *os << c.nome; }

class NomeComoCodigo : public ScriptRender, public ::testing::WithParamInterface<CasoInjecao> {};

TEST_P(NomeComoCodigo, TheProjectNameReachesTheHostAsTextAndRunsNothing) {
  host.SetProjectPath(GetParam().projeto);
  host.SetTimeSelection(1.0, 2.0);
  Rodar();
  EsperarFim();
  ASSERT_EQ(renders_.size(), 1u);
  EXPECT_EQ(renders_[0].padrao, GetParam().padrao);
  EXPECT_EQ(host.CommandIds().size(), 2u) << "only the script and the render ran";
  EXPECT_EQ(host.MessageBoxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NomeComoCodigo,
    ::testing::Values(
        CasoInjecao{"quote", "C:\\P\\x\" .. reaper.Main_OnCommand(99, 0) .. \".rpp",
                    "x\" .. reaper.Main_OnCommand(99, 0) .. \""},
        CasoInjecao{"lineBreak", "/p/a\nreaper.Main_OnCommand(98, 0)\nlocal b = \".rpp",
                    "a\nreaper.Main_OnCommand(98, 0)\nlocal b = \""},
        CasoInjecao{"longBrackets", "/p/]] reaper.ShowMessageBox(\"x\", \"y\", 0) --[[.rpp",
                    "]] reaper.ShowMessageBox(\"x\", \"y\", 0) --[["},
        CasoInjecao{"formatAndPattern", "/p/%s %d $region%.rpp", "%s %d $region%"}),
    PeloNome());

TEST_F(ScriptRender, TheEntryIsReplacedAndTheUsersOtherPresetsKept) {
  const std::string outroA =
      "<RENDERPRESET Podcast 44100 1 0 0 0 0 0\n  AAAA\n>\n<RENDERPRESET2 Podcast\n  BBBB\n>\n"
      "RENDERPRESET_EXT Podcast 0 0 0 0 0 0 0 0 0 0 0\n"
      "RENDERPRESET_OUTPUT Podcast 0 0 1 0 0 $project 0 \"C:\\Out\" 0 0 \"\" 0\n";
  const std::string outroB =
      "<RENDERPRESET QUENDRA_PRE2 48000 2 0 1 9 0 0\n  CCCC\n>\n"
      "RENDERPRESET_OUTPUT QUENDRA_PRE2 1 0 1 0 0 x 0 \"y\" 0 0 \"\" 0\n";
  Escrever(Presets(), outroA + "\n" + Entrada("Antigo", "C:\\Velho\\Desktop") + outroB);
  host.AddTrack().Item(0.0, 1.0);

  Rodar();

  EsperarFim();
  EXPECT_EQ(LerArquivo(Presets()), outroA + outroB + Entrada("Show", Desktop()));
}

// The host may keep a preset's lines apart; only the entry's own lines go.
TEST_F(ScriptRender, PresetsStoredBetweenTheEntrysLinesAreKept) {
  const std::string antigo = Entrada("Antigo", "C:\\Velho");
  const auto linha = [&](int n) {
    std::size_t inicio = 0;
    for (int k = 0; k < n; ++k) inicio = antigo.find('\n', inicio) + 1;
    return antigo.substr(inicio, antigo.find('\n', inicio) + 1 - inicio);
  };
  const std::string blocoQ = linha(0) + linha(1) + linha(2);
  const std::string bloco2Q = linha(3) + linha(4) + linha(5);
  const std::string blocoA = "<RENDERPRESET A 44100 1 0 0 0 0 0\n  AAAA\n>\n";
  const std::string bloco2A = "<RENDERPRESET2 A\n  BBBB\n>\n";
  const std::string linhasA =
      "RENDERPRESET_EXT A 0 0 0 0 0 0 0 0 0 0 0\n"
      "RENDERPRESET_OUTPUT A 0 0 1 0 0 a 0 \"b\" 0 0 \"\" 0\n";
  Escrever(Presets(), blocoQ + blocoA + bloco2Q + bloco2A + linha(6) + linhasA + linha(7));
  host.AddTrack().Item(0.0, 1.0);

  Rodar();

  EXPECT_EQ(LerArquivo(Presets()), blocoA + bloco2A + linhasA + Entrada("Show", Desktop()));
}

TEST_F(ScriptRender, APresetFileThatCannotBeReadIsLeftAloneAndTheRenderGoesOn) {
  const std::string doUsuario = "<RENDERPRESET Meu 44100 2 0 0 0 0 0\n  AAAA\n>\n";
  Escrever(Presets(), doUsuario);
  host.RefuseScriptFileOpen(Presets().string(), "r");
  host.AddTrack().Item(0.0, 1.0);

  Rodar();

  EsperarFim();
  EsperarPresets(doUsuario);
  EXPECT_EQ(host.CountCalls("time_precise"), 0);
  EXPECT_EQ(renders_.size(), 1u);
  EsperarConclusao(Desktop());
}

// The waits after each refused write, by the script's clock: from the first
// reading after the attempt to the last before anything else happens.
std::vector<double> Esperas(const std::vector<hostsim::CallRecord>& chamadas) {
  std::vector<double> esperas;
  for (std::size_t i = 0; i < chamadas.size(); ++i) {
    if (chamadas[i].name != "time_precise") continue;
    const double inicio = std::stod(chamadas[i].detail);
    double fim = inicio;
    for (; i + 1 < chamadas.size() && chamadas[i + 1].name == "time_precise"; ++i) {
      fim = std::stod(chamadas[i + 1].detail);
    }
    esperas.push_back(fim - inicio);
  }
  return esperas;
}

struct CasoEscrita {
  const char* nome;
  int recusas;
  int tentativas;
  bool entrada;
};
void PrintTo(const CasoEscrita& c, std::ostream* os) { *os << c.nome; }

class EscritaPresets : public ScriptRender, public ::testing::WithParamInterface<CasoEscrita> {};

TEST_P(EscritaPresets, TriesThreeTimesWaitingBetweenAndRendersEvenWithoutTheEntry) {
  const CasoEscrita& c = GetParam();
  Escrever(Presets(), "Y\n");
  const std::string temporario = Presets().string() + ".lumora-tmp";
  host.RefuseScriptFileOpen(temporario, "w", c.recusas);
  host.AddTrack().Item(0.0, 1.0);

  Rodar();

  EsperarFim();
  // Each attempt opens the temporary file for writing.
  const Textos aberturas = Chamadas({"io.open"});
  EXPECT_EQ(std::count_if(aberturas.begin(), aberturas.end(),
                          [&](const std::string& a) { return a.find(temporario) != std::string::npos; }),
            c.tentativas);
  const std::vector<double> esperas = Esperas(host.CallLog());
  EXPECT_EQ(esperas.size(), static_cast<std::size_t>(c.entrada ? c.tentativas - 1 : 3));
  for (double espera : esperas) EXPECT_GE(espera, 0.1);
  // Then the render settings, the render and the closing message.
  const Textos depois = Chamadas({"time_precise", "io.open", "GetSetProjectInfo_String",
                                  "Main_OnCommand", "ShowMessageBox"});
  const auto primeiroAjuste = std::find(depois.begin(), depois.end(),
                                        "GetSetProjectInfo_String RENDER_FORMAT set \"" +
                                            std::string(kFormato) + "\"");
  ASSERT_NE(primeiroAjuste, depois.end());
  for (auto it = primeiroAjuste; it != depois.end(); ++it) {
    EXPECT_EQ(it->rfind("time_precise", 0), std::string::npos) << *it;
    EXPECT_EQ(it->find(temporario), std::string::npos) << *it;
  }
  EXPECT_EQ(depois.back().rfind("ShowMessageBox", 0), 0u);
  EsperarPresets(c.entrada ? "Y\n" + Entrada("Show", Desktop()) : "Y\n");
  EXPECT_EQ(renders_.size(), 1u);
  EsperarConclusao(Desktop());
}

INSTANTIATE_TEST_SUITE_P(Casos, EscritaPresets,
                         ::testing::Values(CasoEscrita{"firstTry", 0, 1, true},
                                           CasoEscrita{"secondTry", 1, 2, true},
                                           CasoEscrita{"thirdTry", 2, 3, true},
                                           CasoEscrita{"never", -1, 3, false}),
                         PeloNome());

const std::string kPodcast =
    "<RENDERPRESET Podcast 44100 1 0 0 0 0 0\n  AAAA\n>\n<RENDERPRESET2 Podcast\n  BBBB\n>\n"
    "RENDERPRESET_EXT Podcast 0 0 0 0 0 0 0 0 0 0 0\n"
    "RENDERPRESET_OUTPUT Podcast 0 0 1 0 0 $project 0 \"C:\\Out\" 0 0 \"\" 0\n";
const std::string kParecido =
    "<RENDERPRESET QUENDRA_PRE_OLD 48000 2 0 1 9 0 0\n  CCCC\n>\n"
    "<RENDERPRESET2 QUENDRA_PRE_OLD\n  DDDD\n>\n"
    "RENDERPRESET_EXT QUENDRA_PRE_OLD 0 0 0 0 0 1 1 0 0 0 0\n"
    "RENDERPRESET_OUTPUT QUENDRA_PRE_OLD 1 0 1 0 0 x 0 \"y\" 0 0 \"\" 0\n";
const std::string kNosso = "<RENDERPRESET QUENDRA_PRE 48000 2 0 1 9 0 0\n  EEEE\n";
const std::string kNosso2 = "<RENDERPRESET2 QUENDRA_PRE\n  FFFF\n";
const std::string kNossasLinhas =
    "RENDERPRESET_EXT QUENDRA_PRE 0 0 0 0 0 1 1 0 0 0 0\n"
    "RENDERPRESET_OUTPUT QUENDRA_PRE 1 0 124.128 0 0 Velho 0 \"C:\\V\" 1000 0 \"\" 0";

// Other users' presets as the host writes them, 400 of them.
std::string PresetsDeOutros() {
  std::string texto;
  for (int i = 0; i < 400; ++i) {
    const std::string nome = "Cliente_" + std::to_string(i);
    texto += "<RENDERPRESET " + nome + " 44100 2 0 0 0 0 0\n  ZXZhdxgAAQ==\n>\n" +
             "RENDERPRESET_OUTPUT " + nome + " 0 0 1 0 0 $project 0 \"C:\\Out\" 0 0 \"\" 0\n";
  }
  return texto;
}

struct CasoFalha {
  const char* nome;
  const char* recusado;  // beside the preset file, "" for the preset file itself
  const char* modos;
  bool discoCheio;
  bool copiaAntiga = false;  // an interrupted run left a copy beside the file
};
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class FalhaAoGravar : public ScriptRender, public ::testing::WithParamInterface<CasoFalha> {};

// Wherever the rewrite fails, the user's file stays as it was and nothing is
// left beside it; the render goes on without the entry.
TEST_P(FalhaAoGravar, LeavesTheUsersPresetsAsTheyWere) {
  const CasoFalha& c = GetParam();
  const std::string antes = PresetsDeOutros();
  Escrever(Presets(), antes);
  const fs::path copia = Presets().string() + ".lumora-old";
  if (c.copiaAntiga) Escrever(copia, kPodcast);
  host.RefuseScriptFileOpen(Presets().string() + c.recusado, c.modos);
  host.AddTrack().Item(0.0, 1.0);
#ifndef _WIN32
  rlimit limite{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
  auto sinal = std::signal(SIGXFSZ, SIG_IGN);
  if (c.discoCheio) {
    // Room for the script, not for the presets: the disk fills up part way.
    rlimit curto = limite;
    curto.rlim_cur = 12000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &curto), 0);
  }
#endif

  Rodar();

#ifndef _WIN32
  setrlimit(RLIMIT_FSIZE, &limite);
  std::signal(SIGXFSZ, sinal);
#endif
  EsperarFim();
  if (c.copiaAntiga) {
    EsperarPresets(antes, {"reaper-render.ini.lumora-old", "lumora_extension_log.txt"});
    EXPECT_EQ(LerArquivo(copia), kPodcast);
    EXPECT_NE(LerArquivo(Log()).find("] Render desktop: copia anterior " + PresetsHost() +
                                     ".lumora-old"
                                     " nao pode ser movida; a preset QUENDRA_PRE nao foi gravada\n"),
              std::string::npos)
        << LerArquivo(Log());
  } else {
    EsperarPresets(antes);
  }
  EXPECT_EQ(renders_.size(), 1u);
  EsperarConclusao(Desktop());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaAoGravar,
    ::testing::Values(CasoFalha{"diskFullWhileWriting", "", "", true},
                      CasoFalha{"diskFullOnlyAtClose", ".lumora-tmp", "c", false},
                      CasoFalha{"temporaryFileRefused", ".lumora-tmp", "w", false},
                      CasoFalha{"presetFileHeld", "", "m", false},
                      CasoFalha{"newFileCannotTakeItsPlace", ".lumora-tmp", "m", false},
                      CasoFalha{"oldCopyThatCannotBeSetAside", ".lumora-old", "m", false, true}),
    PeloNome());

// The file takes the new content whole whether the system's rename replaces a
// file (POSIX) or not (Windows).
TEST_F(ScriptRender, APresetFileIsReplacedWholeOnEverySystem) {
  for (const char* os : {"Win64", "Other"}) {
    SCOPED_TRACE(os);
    host.SetOS(os);
    Escrever(Presets(), "Z\n");
    host.AddTrack().Item(0.0, 1.0);
    Rodar();
    EsperarPresets("Z\n" + Entrada("Show", Desktop()));
  }
}

// A run stopped between moving the old file aside and putting the new one in
// its place left the user's presets in the copy; the next run takes them back.
TEST_F(ScriptRender, PresetsLeftInTheCopyOfAStoppedRunAreKept) {
  const std::string antes = PresetsDeOutros();
  Escrever(Presets().string() + ".lumora-old", antes);
  host.AddTrack().Item(0.0, 1.0);
  Rodar();
  EsperarPresets(antes + Entrada("Show", Desktop()));
}

// The copy of a run stopped long ago, beside a file the user has saved
// since: the copy may hold presets the file lacks, and this run did not make
// it. It is set aside whole, the log says where, and the file takes the entry.
TEST_F(ScriptRender, ACopyBesideANewerFileIsSetAsideWhole) {
  const std::string copia = PresetsDeOutros();
  Escrever(Presets().string() + ".lumora-old", copia);
  Escrever(Presets().string() + ".lumora-old1", "outra\n");
  Escrever(Presets(), kPodcast);
  host.AddTrack().Item(0.0, 1.0);

  Rodar();

  EsperarFim();
  const fs::path guardada = Presets().string() + ".lumora-old2";
  EsperarPresets(kPodcast + Entrada("Show", Desktop()),
                 {"reaper-render.ini.lumora-old1", "reaper-render.ini.lumora-old2",
                  "lumora_extension_log.txt"});
  EXPECT_EQ(LerArquivo(guardada), copia);
  EXPECT_EQ(LerArquivo(Presets().string() + ".lumora-old1"), "outra\n");
  EXPECT_NE(LerArquivo(Log()).find("] Render desktop: copia anterior guardada como " +
                                   PresetsHost() + ".lumora-old2\n"),
            std::string::npos)
      << LerArquivo(Log());
  EsperarConclusao(Desktop());
}

// The host reads its presets in its resource folder, which a portable or
// custom install keeps away from the user's application data.
TEST_F(ScriptRender, ThePresetFileIsTheHostsOwn) {
  const fs::path outro = appdata_ / "REAPER" / "reaper-render.ini";
  Escrever(outro, "A\n");
  Escrever(Presets(), "B\n");
  host.AddTrack().Item(0.0, 1.0);
  Rodar();
  EsperarFim();
  EXPECT_EQ(LerArquivo(outro), "A\n");
  EsperarPresets("B\n" + Entrada("Show", Desktop()));
}

struct CasoRemocao {
  const char* nome;
  std::string arquivo;  // before the run
  std::string resto;    // what the run keeps of it
};
void PrintTo(const CasoRemocao& c, std::ostream* os) { *os << c.nome; }

class RemocaoEntrada : public ScriptRender, public ::testing::WithParamInterface<CasoRemocao> {};

TEST_P(RemocaoEntrada, TakesOnlyTheEntrysOwnLines) {
  Escrever(Presets(), GetParam().arquivo);
  host.AddTrack().Item(0.0, 1.0);
  Rodar();
  EsperarFim();
  EsperarPresets(GetParam().resto + Entrada("Show", Desktop()));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RemocaoEntrada,
    ::testing::Values(
        CasoRemocao{"withoutClosingLines",
                    kNosso + kPodcast + kNosso2 + kParecido + kNossasLinhas + "\n",
                    kPodcast + kParecido},
        CasoRemocao{"blanksAfterTheClosingLines",
                    kNosso + ">  \n\n" + kPodcast + kNosso2 + ">\t\n \n" + kNossasLinhas + "\n" +
                        kParecido,
                    "\n" + kPodcast + " \n" + kParecido},
        CasoRemocao{"onlyTheFirstBlock", kParecido + kNosso + ">\n" + kPodcast,
                    kParecido + kPodcast},
        CasoRemocao{"blankLineAfterAnUnclosedBlock", kNosso + "\n" + kPodcast, "\n" + kPodcast},
        CasoRemocao{"lastLineWithoutLineFeed",
                    kPodcast + kNosso + ">\n" + kNosso2 + ">\n" + kNossasLinhas, kPodcast},
        CasoRemocao{"namesThatOnlyBeginAlike",
                    kParecido + "<RENDERPRESET QUENDRA_PREX 1 2\n  GGGG\n>\n" +
                        "RENDERPRESET_OUTPUT QUENDRA_PRE2 1\n",
                    kParecido + "<RENDERPRESET QUENDRA_PREX 1 2\n  GGGG\n>\n" +
                        "RENDERPRESET_OUTPUT QUENDRA_PRE2 1\n"}),
    PeloNome());

// A line-by-line reader of a popular public render-preset script stops at an
// empty line ("found unknown preset type: nil") and then loads no preset at
// all. The module puts none into the file, and takes away the ones its
// earlier versions left before their entry, one more per run.
struct CasoLinhas {
  const char* nome;
  std::optional<std::string> antes;  // none: no file yet
  std::string outros;                // what stands before the new entry, after one run and three
};
void PrintTo(const CasoLinhas& c, std::ostream* os) { *os << c.nome; }

class LinhasVazias : public ScriptRender, public ::testing::WithParamInterface<CasoLinhas> {};

// The lines that a reader taking the first word of each line finds no word in.
std::vector<std::size_t> LinhasSemPalavra(const std::string& texto) {
  std::vector<std::size_t> vazias;
  std::size_t numero = 1;
  for (std::size_t inicio = 0; inicio < texto.size(); ++numero) {
    const std::size_t fim = std::min(texto.find('\n', inicio), texto.size());
    if (texto.substr(inicio, fim - inicio).find_first_not_of(" \t\r") == std::string::npos) {
      vazias.push_back(numero);
    }
    inicio = fim + 1;
  }
  return vazias;
}

TEST_P(LinhasVazias, TheFileHoldsOneEntryAndNoEmptyLine) {
  const CasoLinhas& c = GetParam();
  host.AddTrack().Item(0.0, 1.0);
  for (int vezes : {1, 3}) {
    SCOPED_TRACE(std::to_string(vezes) + " runs");
    fs::remove(Presets());
    if (c.antes) Escrever(Presets(), *c.antes);
    for (int i = 0; i < vezes; ++i) Rodar();
    const std::string texto = LerArquivo(Presets());
    EXPECT_EQ(texto, c.outros + Entrada("Show", Desktop()));
    EXPECT_EQ(LinhasSemPalavra(texto), std::vector<std::size_t>{});
  }
  EXPECT_EQ(renders_.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LinhasVazias,
    ::testing::Values(
        CasoLinhas{"endingInALineFeed", kPodcast, kPodcast},
        CasoLinhas{"noFile", std::nullopt, ""},
        CasoLinhas{"emptyFile", "", ""},
        CasoLinhas{"withoutAFinalLineFeed", kPodcast.substr(0, kPodcast.size() - 1), kPodcast},
        CasoLinhas{"threeEmptyLinesBeforeAnOldEntry",
                   kPodcast + "\n\n\n" + Entrada("Velho", "C:\\V") + kParecido,
                   kPodcast + kParecido},
        CasoLinhas{"tenRunsOfAnEarlierVersion",
                   kPodcast + std::string(10, '\n') + Entrada("Velho", "C:\\V"), kPodcast},
        CasoLinhas{"anOldEntryAfterAnEmptyFirstLine", "\n" + Entrada("Velho", "C:\\V") + kPodcast,
                   kPodcast}),
    PeloNome());

// The fields of a preset line as the host's reader takes them apart: one
// that begins with ", ' or ` runs to the next of that character, any other
// to the next blank.
Textos Campos(const std::string& linha) {
  Textos campos;
  for (std::size_t i = linha.find_first_not_of(" \n"); i != std::string::npos;
       i = linha.find_first_not_of(" \n", i)) {
    const char aspa = linha[i];
    if (aspa == '"' || aspa == '\'' || aspa == '`') {
      const std::size_t fim = linha.find(aspa, i + 1);
      campos.push_back(linha.substr(i + 1, fim - i - 1));
      i = fim == std::string::npos ? fim : fim + 1;
    } else {
      const std::size_t fim = linha.find_first_of(" \n", i);
      campos.push_back(linha.substr(i, fim - i));
      i = fim;
    }
  }
  return campos;
}

struct CasoCampo {
  const char* nome;
  const char* projeto;
  const char* campo;  // as written
  const char* lido;   // as the host reads it back
};
void PrintTo(const CasoCampo& c, std::ostream* os) { *os << c.nome; }

class CampoPadrao : public ScriptRender, public ::testing::WithParamInterface<CasoCampo> {};

// The file-name pattern is written as the host writes a field, so every field
// after it is read where the host looks for it.
TEST_P(CampoPadrao, EveryFieldOfTheEntryReadsBack) {
  const CasoCampo& c = GetParam();
  host.SetProjectPath(c.projeto);
  host.AddTrack().Item(0.0, 1.0);
  Rodar();
  EsperarFim();
  const std::string texto = LerArquivo(Presets());
  EXPECT_EQ(texto, Entrada(c.campo, Desktop()));
  const std::size_t inicio = texto.find("RENDERPRESET_OUTPUT");
  ASSERT_NE(inicio, std::string::npos);
  EXPECT_EQ(Campos(texto.substr(inicio)),
            (Textos{"RENDERPRESET_OUTPUT", "QUENDRA_PRE", "1", "0", "124.128", "0", "0", c.lido,
                    "0", Desktop(), "1000", "0", "", "0"}));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CampoPadrao,
    ::testing::Values(
        CasoCampo{"plain", "C:\\P\\Show.rpp", "Show", "Show"},
        CasoCampo{"blank", "C:\\P\\My Song.rpp", "\"My Song\"", "My Song"},
        CasoCampo{"leadingHash", "C:\\P\\#1.rpp", "\"#1\"", "#1"},
        CasoCampo{"doubleQuote", "/p/Meu \"Show\" ao vivo.rpp", "'Meu \"Show\" ao vivo'",
                  "Meu \"Show\" ao vivo"},
        CasoCampo{"bothQuotes", "/p/It's \"x\".rpp", "`It's \"x\"`", "It's \"x\""},
        CasoCampo{"allThree", "/p/a` b'c\"d.rpp", "`a' b'c\"d`", "a' b'c\"d"}),
    PeloNome());

struct CasoConclusao {
  const char* nome;
  bool cancelado;  // the user cancels the render
  bool semPasta;   // the desktop folder is gone
  std::vector<const char*> regioes;
  const char* projeto;
  Textos arquivos;  // what the render names, without the desktop folder
  bool concluido;
  const char* faltando = nullptr;  // a file the render failed to leave
  const char* perfil = "home";     // the profile folder, below the test's folder
  const char* movido = nullptr;    // the desktop Windows names instead, below the current folder
};
void PrintTo(const CasoConclusao& c, std::ostream* os) { *os << c.nome; }

// A file in a folder of the host's, with no second separator after a folder
// that ends in one (a drive root), Windows taking "/" for one as well.
std::string NaPasta(const std::string& pasta, const std::string& nome) {
  return pasta.back() == '\\' || pasta.back() == '/' ? pasta + nome : pasta + "\\" + nome;
}

// The current folder for the object's life.
class PastaAtual {
 public:
  explicit PastaAtual(const fs::path& pasta) : antes_(fs::current_path()) { fs::current_path(pasta); }
  PastaAtual(const PastaAtual&) = delete;
  PastaAtual& operator=(const PastaAtual&) = delete;
  ~PastaAtual() { fs::current_path(antes_); }

 private:
  fs::path antes_;
};

class Conclusao : public ScriptRender, public ::testing::WithParamInterface<CasoConclusao> {};

// Done is said only when the files the render settings name are there. The
// host lists them separated by ";", which a file name may hold as well.
TEST_P(Conclusao, TheRenderIsReportedDoneOnlyWhenItsFilesExist) {
  const CasoConclusao& c = GetParam();
  const std::string perfil = (raiz_ / c.perfil).string();
  ambiente_.Definir("USERPROFILE", perfil);
  // A drive root of the host is a folder of that name below the current one here.
  const PastaAtual atual(raiz_);
  const std::string desktop = c.movido ? c.movido : perfil + "\\Desktop";
  fs::create_directories(Local(desktop));
  host.SetProjectPath(c.projeto);
  host.AddTrack().Item(0.0, 6.0);
  for (std::size_t i = 0; i < c.regioes.size(); ++i) {
    host.AddRegion(3.0 * i, 3.0 * i + 2.0, c.regioes[i]);
  }
  host.CancelRenders(c.cancelado);
  if (c.semPasta) fs::remove_all(Local(desktop));
  if (c.faltando) depoisDoRender_ = [&] { fs::remove(Local(NaPasta(desktop, c.faltando))); };

  if (c.movido) {
    RodarComDesktop(desktop);
  } else {
    Rodar();
    EsperarFim();
  }
  ASSERT_EQ(renders_.size(), 1u);
  Textos arquivos;
  for (const std::string& arquivo : c.arquivos) arquivos.push_back(NaPasta(desktop, arquivo));
  if (!c.cancelado) {
    EXPECT_EQ(host.Renders()[0].files, c.semPasta ? Textos{} : arquivos);
  }
  if (c.concluido) {
    EsperarConclusao(desktop);
    for (const std::string& arquivo : arquivos) EXPECT_TRUE(fs::exists(Local(arquivo))) << arquivo;
  } else {
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "O render nao gerou nenhum arquivo.");
    EXPECT_EQ(host.MessageBoxes()[0].caption, "Lumora");
    EXPECT_EQ(host.MessageBoxes()[0].type, 0);
  }
}

const char* const kShow = "C:\\Projetos\\Show.rpp";

INSTANTIATE_TEST_SUITE_P(
    Casos, Conclusao,
    ::testing::Values(
        CasoConclusao{"written", false, false, {}, kShow, {"Show.wav"}, true},
        CasoConclusao{"everyRegionWritten", false, false, {"Parte 1", "Parte 2"}, kShow,
                      {"Parte 1.wav", "Parte 2.wav"}, true},
        CasoConclusao{"cancelled", true, false, {}, kShow, {"Show.wav"}, false},
        CasoConclusao{"cancelledRegions", true, false, {"Parte 1", "Parte 2"}, kShow,
                      {"Parte 1.wav", "Parte 2.wav"}, false},
        CasoConclusao{"desktopGone", false, true, {}, kShow, {"Show.wav"}, false},
        CasoConclusao{"projectNameWithSemicolon", false, false, {}, "C:\\P\\Entrevista; parte 1.rpp",
                      {"Entrevista; parte 1.wav"}, true},
        CasoConclusao{"regionNamesWithSemicolons", false, false, {"Bloco; A", ";B;", "C"}, kShow,
                      {"Bloco; A.wav", ";B;.wav", "C.wav"}, true},
        CasoConclusao{"semicolonInTheDesktopsPath", false, false, {"A", "B"}, kShow,
                      {"A.wav", "B.wav"}, true, nullptr, "home;x"},
        CasoConclusao{"semicolonNameWithTheLastFileMissing", false, false, {"Bloco; A", "Bloco; B"},
                      kShow, {"Bloco; A.wav", "Bloco; B.wav"}, false, "Bloco; B.wav"},
        CasoConclusao{"semicolonNameWithItsOwnFileMissing", false, false, {}, "C:\\P\\Bloco; A.rpp",
                      {"Bloco; A.wav"}, false, "Bloco; A.wav"},
        CasoConclusao{"desktopAtADriveRoot", false, false, {"A", "B"}, kShow, {"A.wav", "B.wav"},
                      true, nullptr, "home", "D:\\"},
        CasoConclusao{"semicolonNamesOnADriveRoot", false, false, {"Bloco; A", ";B;", "C"}, kShow,
                      {"Bloco; A.wav", ";B;.wav", "C.wav"}, true, nullptr, "home", "D:\\"},
        CasoConclusao{"driveRootWithTheLastFileMissing", false, false, {"Bloco; A", "Bloco; B"},
                      kShow, {"Bloco; A.wav", "Bloco; B.wav"}, false, "Bloco; B.wav", "home",
                      "D:\\"},
        // Windows takes "/" for a separator too: a desktop named with one at
        // its end takes no other before the files' names.
        CasoConclusao{"driveRootWrittenWithASlash", false, false, {"Bloco; A", ";B;", "C"}, kShow,
                      {"Bloco; A.wav", ";B;.wav", "C.wav"}, true, nullptr, "home", "D:/"},
        CasoConclusao{"mixedSeparatorsEndingInASlash", false, false, {"A", "B"}, kShow,
                      {"A.wav", "B.wav"}, true, nullptr, "home", "OneDrive\\Desktop/"}),
    PeloNome());

// Where file names may hold them, the project name's control bytes would
// write lines, even whole presets, of their own into the user's file.
TEST_F(ScriptRender, ControlBytesOfTheNameNeverReachThePresetFile) {
  host.SetProjectPath("/p/a\n<RENDERPRESET X 1\n>\rb\tc\x7f.rpp");
  Escrever(Presets(), kPodcast);
  host.AddTrack().Item(0.0, 1.0);
  Rodar();
  EsperarFim();
  EsperarPresets(kPodcast + Entrada("\"a_<RENDERPRESET X 1_>_b_c_\"", Desktop()));
}

struct CasoSistema {
  const char* nome;
  const char* os;
};
void PrintTo(const CasoSistema& c, std::ostream* os) { *os << c.nome; }

class SistemaScript : public ScriptRender, public ::testing::WithParamInterface<CasoSistema> {};

// Outside Windows the separator is a slash; the preset file is the host's own
// in its resource folder there too.
TEST_P(SistemaScript, FindsThePresetFileOfTheSystem) {
  host.SetOS(GetParam().os);
  host.AddTrack().Item(0.0, 1.0);

  Rodar();

  EsperarFim();
  EsperarPresets(Entrada("Show", Desktop()));
  ASSERT_EQ(renders_.size(), 1u);
  EXPECT_EQ(renders_[0].arquivo, Desktop());
}

INSTANTIATE_TEST_SUITE_P(Casos, SistemaScript,
                         ::testing::Values(CasoSistema{"mac", "Mac"}, CasoSistema{"other", "Other"}),
                         PeloNome());

// Developer tools set HOME; the desktop is the one the module names.
TEST_F(ScriptRender, HomeNeverNamesTheDesktop) {
  const fs::path perfil = raiz_ / "perfil";
  fs::create_directories(perfil / "Desktop");
  fs::create_directories(raiz_ / "dev" / "Desktop");
  ambiente_.Definir("USERPROFILE", perfil.string());
  host.AddTrack().Item(0.0, 1.0);
  Rodar();
  EsperarFim();
  EsperarConclusao(perfil.string() + "\\Desktop");
  EXPECT_TRUE(fs::is_empty(raiz_ / "dev" / "Desktop"));
}

struct CasoSemVariavel {
  const char* nome;
  std::vector<const char*> ausentes;
};
void PrintTo(const CasoSemVariavel& c, std::ostream* os) { *os << c.nome; }

class SemVariavel : public ScriptRender, public ::testing::WithParamInterface<CasoSemVariavel> {};

TEST_P(SemVariavel, TheScriptStopsBeforeItReadsOrChangesAnything) {
  for (const char* variavel : GetParam().ausentes) ambiente_.Definir(variavel, std::nullopt);
  host.AddTrack().Item(0.0, 1.0);
  const Estado antes = Guardar();
  Rodar();
  EsperarParadaSemMudanca(antes);
  EXPECT_EQ(host.Scripts().size(), 2u) << "unregistered all the same";
}

INSTANTIATE_TEST_SUITE_P(Casos, SemVariavel,
                         ::testing::Values(CasoSemVariavel{"noProfile", {"USERPROFILE"}},
                                           CasoSemVariavel{"noVariables",
                                                           {"HOME", "USERPROFILE", "APPDATA"}}),
                         PeloNome());

// Rendering a time selection from an endless start to 0 and calling it done
// would report a failure as success.
TEST_F(ScriptRender, AnEmptyProjectIsReportedAndNothingChanges) {
  host.AddTrack();
  host.AddMarker(1.0, "m");
  host.SetTimeSelection(2.0, 2.0);
  const Estado antes = Guardar();

  Rodar();

  EsperarFim();
  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.MessageBoxes()[0].text, "Projeto vazio.");
  EXPECT_EQ(host.MessageBoxes()[0].caption, "Lumora");
  EXPECT_EQ(host.MessageBoxes()[0].type, 0);
  EXPECT_TRUE(renders_.empty());
  for (const char* chave : kSimples) EXPECT_EQ(host.ProjectInfo(chave), 1.0) << chave;
  EXPECT_FALSE(fs::exists(Presets()));
  EXPECT_EQ(Tudo(), antes.tudo);
}

// Values from the environment are read by the running script as text; they
// can name another folder but cannot add a step to what the script does.
TEST_F(ScriptRender, EnvironmentValuesAreOnlyPaths) {
  const std::string home = home_.string() + "/h\"] ]] os.exit(1) --[[ %s $region \\";
  ambiente_.Definir("USERPROFILE", home);
  const std::string desktop = home + "\\Desktop";
  fs::create_directories(Local(desktop));
  const fs::path temp = raiz_ / "t \"q\" %s $x ]] --";
  fs::create_directories(temp);
  ambiente_.Definir("TEMP", temp.string());
  host.AddTrack().Item(0.0, 1.0);

  Rodar();

  EsperarFim();
  EXPECT_EQ(host.Scripts()[0].path, CaminhoScript(temp));
  EXPECT_FALSE(fs::exists(temp / "~lumora_desktop_temp.lua"));
  ASSERT_EQ(renders_.size(), 1u);
  EXPECT_EQ(renders_[0].arquivo, desktop);
  EXPECT_EQ(LerArquivo(Presets()), Entrada("Show", desktop));
  EsperarConclusao(desktop);
  EXPECT_EQ(host.CommandIds().size(), 2u);
}

#endif  // HOSTSIM_LUA

}  // namespace
