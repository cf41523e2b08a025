// The shipped DLL in a resource folder named the way many of its users' are
// (C:\Users\João\...), on a Windows whose ANSI code page is 1252 as in Brazil.
// The host hands the folder over in UTF-8; the log, the presets and the
// window's place must land in that very folder, and nothing may appear in a
// folder whose name is the UTF-8 bytes read as Windows-1252 ("JoÃ£o").
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "hostsim/files.h"
#include "hostsim/hostsim.h"
#include "modulo_lumora.h"
#include "support/casos.h"
#include "support/desktop_redirecionado.h"
#include "tom_com_pausas.h"

namespace {

constexpr int kIdAcao = 40777;

using hostsim::Utf8;

// What a narrow file call makes of UTF-8 bytes on this system: each byte read
// as a character of the ANSI code page.
std::string LidoComoAnsi(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_ACP, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring largo(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, utf8.c_str(), -1, largo.data(), n);
  largo.pop_back();
  return Utf8(largo.c_str());
}

struct Pasta {
  const char* nome;
  const wchar_t* pai;    // made in the temporary folder
  const wchar_t* folha;  // the resource folder, inside the parent
  friend void PrintTo(const Pasta& c, std::ostream* os) { *os << c.nome; }
};

// Built here rather than passed on Wine's command line, which may strip them.
const Pasta kPastas[] = {
    {"PerfilBrasileiro", L"lumora-e2e-Usu\u00e1rios", L"Jo\u00e3o"},
    {"AcentosForaDoCodigoAnsi", L"lumora-e2e-Usu\u00e1rios", L"\u0141ukasz \u0160\u0107"},
};

class PastaAcentuadaTest : public ::testing::TestWithParam<Pasta> {
 protected:
  void SetUp() override {
    if (GetACP() != 1252)
      GTEST_SKIP() << "the ANSI code page is " << GetACP()
                   << ", not 1252 (Windows-1252): the case a Brazilian Windows has is not "
                      "reproduced here";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    temp_ = Utf8(temp);
    if (!temp_.empty() && temp_.back() == '\\') temp_.pop_back();
    pai_ = temp_ + "\\" + Utf8(GetParam().pai);
    pasta_ = pai_ + "\\" + Utf8(GetParam().folha);
    ASSERT_TRUE(hostsim::MakeFolder(pai_)) << pai_;
    ASSERT_TRUE(hostsim::MakeFolder(pasta_)) << pasta_;
    for (const char* nome : kArquivos) hostsim::RemoveFile(pasta_ + "\\" + nome);

    host_.SetFaultHandler([](const std::string& f) { ADD_FAILURE() << "host fault: " << f; });
    host_.SetResourcePath(pasta_);
    host_.SetRegisterResult("command_id", kIdAcao);
    Carregar();
  }

  void TearDown() override {
    if (pasta_.empty()) return;  // skipped
    Descarregar();
    // Only the folder's own name, and nothing beside it under a mangled one.
    EXPECT_EQ(hostsim::FolderEntries(pai_), std::vector<std::string>{Utf8(GetParam().folha)});
    const std::vector<std::string> temp = hostsim::FolderEntries(temp_);
    EXPECT_EQ(std::count(temp.begin(), temp.end(), LidoComoAnsi(Utf8(GetParam().pai))), 0);
    for (const char* nome : kArquivos) hostsim::RemoveFile(pasta_ + "\\" + nome);
    EXPECT_TRUE(hostsim::RemoveFolder(pasta_)) << "a file was left in " << pasta_;
    hostsim::RemoveFolder(pai_);
  }

  // A fresh load of the module, as at the host's next start.
  void Carregar() {
    ASSERT_NO_FATAL_FAILURE(CarregarModulo(host_, modulo_));
    abrir_ = AbrirPainelRegistrado(host_);
  }

  void Descarregar() {
    DescarregarModulo(modulo_);
    modulo_ = nullptr;
  }

  HWND Abrir() {
    host_.Call("Lumora_AbrirPainel", abrir_);
    return FindWindowA(kClassePainel, "Lumora");
  }

  static void Clicar(HWND painel, int x, int y) { ClicarNoPainel(painel, x, y); }

  // The file as text: the module writes in text mode, so lines end in CR LF here.
  std::string Ler(const char* nome) const {
    std::string texto;
    hostsim::ReadWholeFile(pasta_ + "\\" + nome, texto);
    texto.erase(std::remove(texto.begin(), texto.end(), '\r'), texto.end());
    return texto;
  }

  static constexpr const char* kArquivos[] = {"lumora_extension_log.txt", "presets_fatiador.ini",
                                              "lumora_janela.ini"};

  hostsim::Host host_;
  std::string temp_, pai_, pasta_;
  HMODULE modulo_ = nullptr;
  void (*abrir_)() = nullptr;
};

TEST_P(PastaAcentuadaTest, TheLoadLineLandsInTheFoldersLog) {
  const std::string log = Ler("lumora_extension_log.txt");
  EXPECT_NE(log.find("] Extensao carregada. Teste(API=1,def=1)"), std::string::npos) << log;
}

TEST_P(PastaAcentuadaTest, PresetsAndTheLastUsedValuesAreSavedAndReadBack) {
  host_.AddTrack().Item(5.0, 3.0).Source(TomComPausas(host_)).Selected();

  HWND painel = Abrir();
  ASSERT_NE(painel, nullptr);
  Clicar(painel, 84, 287);  // "AUTO FATIADOR"
  EXPECT_EQ(host_.Items(0).size(), 3u);
  Clicar(painel, 235, 47);  // "P5"
  Clicar(painel, 82, 261);  // "VOLTAR"
  EXPECT_EQ(Ler("presets_fatiador.ini"),
            "LAST_USED=-45.00,100,true\nP1=-37.00,50,false\nP2=-40.00,55,true\n"
            "P3=-30.00,60,true\nP4=-25.00,40,false\nP5=-45.00,100,true\nP6=-50.00,150,true\n");

  // The next run of the host starts the slicer from the stored 100 ms.
  Descarregar();
  Carregar();
  painel = Abrir();
  ASSERT_NE(painel, nullptr);
  Clicar(painel, 84, 287);
  EXPECT_EQ(host_.Items(0).size(), 2u) << "the last-used values were not read back";
  Clicar(painel, 82, 261);
}

TEST_P(PastaAcentuadaTest, TheWindowReopensWhereItWasClosed) {
  HWND painel = Abrir();
  ASSERT_NE(painel, nullptr);
  SetWindowPos(painel, nullptr, 130, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageA(painel, WM_CLOSE, 0, 0);
  const std::string posicao = Ler("lumora_janela.ini");
  EXPECT_TRUE(posicao.starts_with("130 50 ")) << "position file: \"" << posicao << '"';

  painel = Abrir();
  ASSERT_NE(painel, nullptr);
  RECT r = {};
  GetWindowRect(painel, &r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 50);
}

// TEMP in the same folder: the desktop render hands the host its script's
// path in UTF-8 and writes the script there, then deletes it (the folder is
// left empty, as the fixture checks).
TEST_P(PastaAcentuadaTest, TheDesktopRenderRegistersItsScriptInTheFolder) {
  const wchar_t* antes = _wgetenv(L"TEMP");
  const std::wstring tempAntes = antes ? antes : L"";
  ASSERT_EQ(_wputenv_s(L"TEMP", hostsim::Wide(pasta_).c_str()), 0);
  std::vector<std::string> registrados;
  std::string script;
  host_.OnScriptRun([&](hostsim::Host&, const std::string& caminho) {
    registrados.push_back(caminho);
    hostsim::ReadWholeFile(caminho, script);
  });

  HWND painel = Abrir();
  ASSERT_NE(painel, nullptr);
  Clicar(painel, 123, 548);  // "DESKTOP"
  _wputenv_s(L"TEMP", tempAntes.c_str());

  ASSERT_EQ(registrados, std::vector<std::string>{pasta_ + "\\~lumora_desktop_temp.lua"})
      << (host_.MessageBoxes().empty() ? "" : host_.MessageBoxes()[0].text);
  EXPECT_TRUE(script.starts_with("local proj_base = ")) << script.substr(0, 80);
  EXPECT_NE(script.find("RENDERPRESET_OUTPUT QUENDRA_PRE"), std::string::npos);
  ASSERT_EQ(host_.Scripts().size(), 2u);
  EXPECT_FALSE(host_.Scripts()[1].add) << "unregistered after its run";
}

// A desktop that Windows keeps in a folder of the same kind (OneDrive moves it
// to "...\OneDrive\Área de Trabalho"): the script names it in UTF-8, the
// encoding the host's Lua hands to its file calls, as it names the project.
TEST_P(PastaAcentuadaTest, TheDesktopRenderNamesAMovedDesktopInUtf8) {
  const std::string desktop = pasta_ + "\\\u00c1rea de Trabalho";
  ASSERT_TRUE(hostsim::MakeFolder(desktop)) << desktop;
  std::string script;
  host_.OnScriptRun(
      [&](hostsim::Host&, const std::string& caminho) { hostsim::ReadWholeFile(caminho, script); });
  {
    DesktopRedirecionado movido(hostsim::Wide(desktop));
    ASSERT_TRUE(movido.Ok());
    HWND painel = Abrir();
    ASSERT_NE(painel, nullptr);
    Clicar(painel, 123, 548);  // "DESKTOP"
  }
  hostsim::RemoveFolder(desktop);

  // Written in text mode: lines end in CR LF here.
  script.erase(std::remove(script.begin(), script.end(), '\r'), script.end());
  std::string literal;
  for (char c : desktop) literal += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_NE(script.find("\nlocal desktop = \"" + literal + "\"\n"), std::string::npos)
      << script.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Pastas, PastaAcentuadaTest, ::testing::ValuesIn(kPastas), PeloNome());

}  // namespace
