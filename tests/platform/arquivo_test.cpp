// A host path names the file the host means: UTF-8 text, accents and all, on
// Windows whatever the ANSI code page; only text that is not UTF-8 is taken in
// that code page.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "hostsim/files.h"
#include "platform/arquivo.h"
#include "support/pasta_temporaria.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct Caminho {
  const char* caso;
  const char* nome;      // as the module is handed it
  const char* noDisco;   // the UTF-8 name the file system shows
  bool soComAnsi1252;    // meaningful only where the ANSI code page is 1252
  friend void PrintTo(const Caminho& c, std::ostream* os) { *os << c.caso; }
};

const Caminho kCaminhos[] = {
    {"Ascii", "presets_fatiador.ini", "presets_fatiador.ini", false},
    {"Utf8ComAcentos", "Jo\xC3\xA3o Usu\xC3\xA1rios.ini", "Jo\xC3\xA3o Usu\xC3\xA1rios.ini", false},
    {"Utf8ForaDoAnsi", "\xC5\x81ukasz.ini", "\xC5\x81ukasz.ini", false},
#ifdef _WIN32
    // Not UTF-8: can only be the ANSI code page's, so the narrow call takes it.
    {"BytesAnsiSemUtf8", "Jo\xE3o.ini", "Jo\xC3\xA3o.ini", true},
#endif
};

class ArquivoHostTest : public ::testing::TestWithParam<Caminho> {
 protected:
  void SetUp() override {
#ifdef _WIN32
    if (GetParam().soComAnsi1252 && GetACP() != 1252)
      GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";
#endif
  }
  PastaTemporaria temporaria_{"lumora_arquivo_"};
  const std::string pasta_ = temporaria_.Caminho().string();
};

TEST_P(ArquivoHostTest, WritesReadsAndRemovesTheFileTheHostNames) {
  // The module joins folder and name with a backslash, as on the host's system.
  const std::string caminho = pasta_ + "\\" + GetParam().nome;
  std::FILE* f = AbrirArquivoHost(caminho, "w");
  ASSERT_NE(f, nullptr);
  std::fputs("LAST_USED=-37.00,55,true\n", f);
  std::fclose(f);
  EXPECT_EQ(hostsim::FolderEntries(pasta_), std::vector<std::string>{GetParam().noDisco});

  f = AbrirArquivoHost(caminho, "r");
  ASSERT_NE(f, nullptr);
  char linha[64] = {};
  EXPECT_NE(std::fgets(linha, sizeof linha, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(linha, "LAST_USED=-37.00,55,true\n");

  EXPECT_TRUE(RemoverArquivoHost(caminho));
  EXPECT_TRUE(hostsim::FolderEntries(pasta_).empty());
  EXPECT_FALSE(RemoverArquivoHost(caminho));
}

INSTANTIATE_TEST_SUITE_P(Caminhos, ArquivoHostTest, ::testing::ValuesIn(kCaminhos),
                         [](const auto& info) { return std::string(info.param.caso); });

}  // namespace
