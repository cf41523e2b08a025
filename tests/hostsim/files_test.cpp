// The host's paths are UTF-8 text: the resource folder it reports, the files
// it reads and writes for itself, the script it is handed and, in the script
// engine, io.open. Under Wine these run through the wide Windows calls.
#include <filesystem>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "hostsim/files.h"
#include "hostsim/fault_test.h"
#include "support/host_fixture.h"

namespace {

struct TextoUtf8 {
  const char* caso;
  std::string texto;
  bool valido;
  friend void PrintTo(const TextoUtf8& c, std::ostream* os) { *os << c.caso; }
};

const TextoUtf8 kTextos[] = {
    {"Ascii", "C:\\Users\\Joao\\REAPER", true},
    {"AccentsOfTheProfile", "C:\\Usu\xC3\xA1rios\\Jo\xC3\xA3o", true},
    {"ThreeAndFourByteLetters", "\xE2\x82\xAC \xF0\x9F\x8E\xB5", true},
    {"Windows1252Bytes", "C:\\Usu\xE1rios\\Jo\xE3o", false},
    {"CutSequence", "Jo\xC3", false},
    {"OverlongSlash", "a\xC0\xAF" "b", false},
    {"Surrogate", "\xED\xA0\x80", false},
    {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", false},
};

class IsUtf8Test : public ::testing::TestWithParam<TextoUtf8> {};

TEST_P(IsUtf8Test, TellsUtf8FromOtherBytes) {
  EXPECT_EQ(hostsim::IsUtf8(GetParam().texto), GetParam().valido);
}

INSTANTIATE_TEST_SUITE_P(Textos, IsUtf8Test, ::testing::ValuesIn(kTextos),
                         [](const auto& info) { return std::string(info.param.caso); });

class HostFilesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // "Usuários" and "João", as the host hands such a folder over.
    folder_ = (std::filesystem::temp_directory_path() /
               ("hostsim_files_" + std::to_string(std::random_device()())))
                  .string() +
              "_Usu\xC3\xA1rios";
    ASSERT_TRUE(hostsim::MakeFolder(folder_));
    resource_ = folder_ + kSeparator + "Jo\xC3\xA3o";
    ASSERT_TRUE(hostsim::MakeFolder(resource_));
  }
  void TearDown() override {
    for (const std::string& name : hostsim::FolderEntries(resource_))
      hostsim::RemoveFile(resource_ + kSeparator + name);
    hostsim::RemoveFolder(resource_);
    hostsim::RemoveFolder(folder_);
    HostTest::TearDown();
  }

#ifdef _WIN32
  static constexpr const char* kSeparator = "\\";
#else
  static constexpr const char* kSeparator = "/";
#endif
  std::string folder_, resource_;
};

TEST_F(HostFilesTest, AnAccentedFolderHoldsFilesUnderItsOwnName) {
  const std::string file = resource_ + kSeparator + "a\xC3\xA7\xC3\xA3o.txt";
  ASSERT_TRUE(hostsim::WriteWholeFile(file, "linha 1\nlinha 2\n"));
  std::string back;
  ASSERT_TRUE(hostsim::ReadWholeFile(file, back));
  EXPECT_EQ(back, "linha 1\nlinha 2\n");
  EXPECT_EQ(hostsim::FolderEntries(folder_), std::vector<std::string>{"Jo\xC3\xA3o"});
  EXPECT_EQ(hostsim::FolderEntries(resource_), std::vector<std::string>{"a\xC3\xA7\xC3\xA3o.txt"});
  EXPECT_TRUE(hostsim::RemoveFile(file));
  EXPECT_FALSE(hostsim::ReadWholeFile(file, back));
}

TEST_F(HostFilesTest, ThePathsOfAnotherEncodingNameNoFile) {
  EXPECT_EQ(hostsim::OpenFile(folder_ + kSeparator + "Jo\xE3o" + kSeparator + "x.txt", "w"),
            nullptr);
  EXPECT_EQ(hostsim::FolderEntries(folder_), std::vector<std::string>{"Jo\xC3\xA3o"});
}

using ResourcePathTest = FaultTest;

TEST_F(ResourcePathTest, IsAnyUtf8TextAndNothingElse) {
  host.SetResourcePath("C:\\Usu\xC3\xA1rios\\Jo\xC3\xA3o\\AppData\\Roaming\\REAPER");
  EXPECT_STREQ(GetResourcePath(), "C:\\Usu\xC3\xA1rios\\Jo\xC3\xA3o\\AppData\\Roaming\\REAPER");
  EXPECT_TRUE(TakeFaults().empty());
  host.SetResourcePath("C:\\Usu\xE1rios\\Jo\xE3o");
  EXPECT_TRUE(OneFault({"SetResourcePath", "UTF-8"}));
}

#if HOSTSIM_LUA

// The engine loads the script and opens files by the UTF-8 bytes it is given.
TEST_F(HostFilesTest, TheScriptEngineRunsAndWritesUnderAnAccentedFolder) {
  const std::string script = resource_ + "/s\xC3\xB3.lua";
  const std::string out = resource_ + "/sa\xC3\xAD" "da.txt";
  ASSERT_TRUE(hostsim::WriteWholeFile(
      script, "local f = assert(io.open([[" + out + "]], 'w'))\nf:write('ok')\nf:close()\n"));
  host.SetOS("Other");
  const int id = AddRemoveReaScript(true, 0, script.c_str(), true);
  Main_OnCommand(id, 0);
  ASSERT_EQ(host.ScriptRuns().size(), 1u);
  EXPECT_TRUE(host.ScriptRuns()[0].ended) << host.ScriptRuns()[0].error;
  std::string back;
  EXPECT_TRUE(hostsim::ReadWholeFile(out, back));
  EXPECT_EQ(back, "ok");
}

#else

// Without an engine the host still reads the script by the path it was given.
TEST_F(HostFilesTest, AScriptUnderAnAccentedFolderIsFoundByItsUtf8Path) {
  const std::string script = resource_ + "\\s\xC3\xB3.lua";
  ASSERT_TRUE(hostsim::WriteWholeFile(script, "-- nada\n"));
  Main_OnCommand(AddRemoveReaScript(true, 0, script.c_str(), true), 0);
  Main_OnCommand(AddRemoveReaScript(true, 0, (resource_ + "\\falta.lua").c_str(), true), 0);
  ASSERT_EQ(host.ScriptRuns().size(), 2u);
  EXPECT_EQ(host.ScriptRuns()[0].error, "no script engine in this build");
  EXPECT_EQ(host.ScriptRuns()[1].error, "cannot open the script file");
}

#endif

}  // namespace
