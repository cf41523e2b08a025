// The host's script engine: registered scripts run as Lua inside their
// action, host functions answer through the table `reaper` with out-pointers
// as extra results, and file access follows the host's platform.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/api_host.h"
#include "support/host_fixture.h"
#include "support/pasta_temporaria.h"
#include "support/casos.h"

namespace {

namespace fs = std::filesystem;

class ScriptTest : public HostTest {
 protected:
  // Writes the script, registers it, runs its action and unregisters it.
  void Run(const std::string& code) {
    const fs::path file = folder_ / "script.lua";
    std::ofstream(file) << code;
    const int id = AddRemoveReaScript(true, 0, file.string().c_str(), true);
    ASSERT_NE(id, 0);
    Main_OnCommand(id, 0);
    AddRemoveReaScript(false, 0, file.string().c_str(), true);
  }

  PastaTemporaria pasta_{"hostsim_script_"};
  const fs::path folder_ = pasta_.Caminho();
};

#if HOSTSIM_LUA

TEST_F(ScriptTest, OutPointersBecomeExtraResults) {
  host.AddMarker(1.0);
  host.AddRegion(2.0, 3.0);
  host.AddRegion(4.0, 5.0);
  host.SetTimeSelection(1.5, 2.5);
  host.SetProjectInfoString("RENDER_FILE", "C:\\Out");
  host.AddTrack().Item(6.0, 0.5);

  Run(R"(
    local total, markers, regions = reaper.CountProjectMarkers(0)
    reaper.GetSetProjectInfo(0, "COUNTS", total * 100 + markers * 10 + regions, true)
    local s, e = reaper.GetSet_LoopTimeRange(false, false, 0, 0, false)
    reaper.GetSet_LoopTimeRange(true, true, s + 1, e + 1, false)
    local ok, file = reaper.GetSetProjectInfo_String(0, "RENDER_FILE", "", false)
    reaper.GetSetProjectInfo_String(0, "COPY", tostring(ok) .. " " .. file, true)
    local item = reaper.GetMediaItem(0, reaper.CountMediaItems(0) - 1)
    reaper.GetSetProjectInfo(0, "POS", reaper.GetMediaItemInfo_Value(item, "D_POSITION"), true)
    reaper.GetSetProjectInfo(0, "NONE", reaper.GetMediaItem(0, 5) == nil and 1 or 0, true)
    reaper.GetSetProjectInfo_String(0, "OS", reaper.GetOS(), true)
    reaper.GetSetProjectInfo_String(0, "RES", reaper.GetResourcePath(), true)
  )");

  ASSERT_EQ(host.ScriptRuns().size(), 1u);
  EXPECT_TRUE(host.ScriptRuns()[0].ended) << host.ScriptRuns()[0].error;
  EXPECT_EQ(host.ProjectInfo("COUNTS"), 312.0);
  EXPECT_EQ(host.Loop().start, 2.5);
  EXPECT_EQ(host.Loop().end, 3.5);
  EXPECT_EQ(host.ProjectInfoString("COPY"), "true C:\\Out");
  EXPECT_EQ(host.ProjectInfo("POS"), 6.0);
  EXPECT_EQ(host.ProjectInfo("NONE"), 1.0);
  EXPECT_EQ(host.ProjectInfoString("OS"), "Win64");
  EXPECT_EQ(host.ProjectInfoString("RES"), "hostsim_no_resource_dir");
}

TEST_F(ScriptTest, ActionsAndMessagesAreTheHostsAndRecorded) {
  int renders = 0;
  host.OnCommand(41824, [&](hostsim::Host&) { ++renders; });
  host.AnswerMessageBox(6);
  Run(R"(
    reaper.Main_OnCommand(41824, 0)
    local answer = reaper.ShowMessageBox("Texto", "Titulo", 4)
    reaper.GetSetProjectInfo(0, "ANSWER", answer, true)
  )");
  EXPECT_EQ(renders, 1);
  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.MessageBoxes()[0].caption, "Titulo");
  EXPECT_EQ(host.ProjectInfo("ANSWER"), 6.0);
}

// The host's Lua has time_precise and no sleep, which is EEL's alone.
TEST_F(ScriptTest, TheClockMovesOnAtEachReadingAndThereIsNoSleep) {
  Run(R"(
    local a = reaper.time_precise()
    local b = reaper.time_precise()
    reaper.GetSetProjectInfo(0, "STEP", b - a, true)
    reaper.GetSetProjectInfo(0, "SLEEP", reaper.sleep == nil and 1 or 0, true)
    reaper.sleep(0.1)
    reaper.GetSetProjectInfo(0, "AFTER", 1, true)
  )");
  EXPECT_NEAR(host.ProjectInfo("STEP"), hostsim::Host::ClockStep, 1e-9);
  EXPECT_EQ(host.ProjectInfo("SLEEP"), 1.0);
  EXPECT_EQ(host.ProjectInfo("AFTER"), 0.0);
  EXPECT_FALSE(host.ScriptRuns()[0].ended);
  EXPECT_EQ(host.CountCalls("time_precise"), 2);
}

struct RenameCase {
  const char* name;
  const char* os;
  bool targetExists;
  const char* refused;  // file held by another program: "", "from" or "to"
  bool moved;
};
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

class ScriptRename : public ScriptTest, public ::testing::WithParamInterface<RenameCase> {};

// C's rename replaces an existing file on POSIX systems; the Windows C
// runtime's never does.
TEST_P(ScriptRename, FollowsTheCRuntimeOfTheHostsSystem) {
  const RenameCase& c = GetParam();
  host.SetOS(c.os);
  const fs::path from = folder_ / "from.txt";
  const fs::path to = folder_ / "to.txt";
  std::ofstream(from) << "new";
  if (c.targetExists) std::ofstream(to) << "old";
  const std::string held = c.refused;
  if (!held.empty()) host.RefuseScriptFileOpen((held == "from" ? from : to).string(), "m");
  const bool windows = std::string(c.os) == "Win64";
  const auto hostPath = [&](const fs::path& p) {
    return windows ? folder_.string() + "\\" + p.filename().string() : p.string();
  };

  Run("local ok, message, code = os.rename([[" + hostPath(from) + "]], [[" + hostPath(to) +
      "]])\n"
      "reaper.GetSetProjectInfo_String(0, 'R', tostring(ok) .. ' ' .. tostring(code), true)\n");

  EXPECT_TRUE(host.ScriptRuns().back().ended) << host.ScriptRuns().back().error;
  EXPECT_EQ(host.ProjectInfoString("R"), c.moved ? "true nil" : "nil 13");
  EXPECT_EQ(fs::exists(from), !c.moved);
  EXPECT_EQ(LerArquivo(to), c.moved ? "new" : (c.targetExists ? "old" : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRename,
    ::testing::Values(RenameCase{"windowsOntoNothing", "Win64", false, "", true},
                      RenameCase{"windowsOntoAFile", "Win64", true, "", false},
                      RenameCase{"otherOntoAFile", "Other", true, "", true},
                      RenameCase{"heldSource", "Other", false, "from", false},
                      RenameCase{"heldTarget", "Other", true, "to", false}),
    PeloNome());

TEST_F(ScriptTest, RemoveTakesTheHostsPaths) {
  const fs::path file = folder_ / "gone.txt";
  std::ofstream(file) << "x";
  Run("assert(os.remove([[" + folder_.string() + "\\gone.txt]]))\n");
  EXPECT_TRUE(host.ScriptRuns().back().ended) << host.ScriptRuns().back().error;
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(ScriptTest, AnErrorStopsTheScriptAndIsRecordedNotFaulted) {
  Run(R"(
    reaper.GetSetProjectInfo(0, "BEFORE", 1, true)
    local x = nil .. "y"
    reaper.GetSetProjectInfo(0, "AFTER", 1, true)
  )");
  ASSERT_EQ(host.ScriptRuns().size(), 1u);
  EXPECT_TRUE(host.ScriptRuns()[0].ran);
  EXPECT_FALSE(host.ScriptRuns()[0].ended);
  EXPECT_NE(host.ScriptRuns()[0].error.find("concatenate"), std::string::npos)
      << host.ScriptRuns()[0].error;
  EXPECT_EQ(host.ProjectInfo("BEFORE"), 1.0);
  EXPECT_EQ(host.ProjectInfo("AFTER"), 0.0);
  EXPECT_TRUE(host.Faults().empty());
}

TEST_F(ScriptTest, AMissingFileIsRecordedAsNotRun) {
  const int id = AddRemoveReaScript(true, 0, (folder_ / "none.lua").string().c_str(), true);
  Main_OnCommand(id, 0);
  ASSERT_EQ(host.ScriptRuns().size(), 1u);
  EXPECT_FALSE(host.ScriptRuns()[0].ran);
  EXPECT_FALSE(host.ScriptRuns()[0].error.empty());
}

// The module hands a Windows host backslash paths.
TEST_F(ScriptTest, OnWindowsTheSeparatorIsABackslashAndFilesTakeBackslashPaths) {
  const std::string windows = folder_.string() + "\\out.txt";
  Run("local f = assert(io.open([[" + windows + "]], 'w'))\n"
      "f:write(package.config:sub(1, 1))\nf:close()\n");
  EXPECT_EQ(LerArquivo(folder_ / "out.txt"), "\\");

  host.SetOS("Other");
  Run("local f = assert(io.open([[" + (folder_ / "other.txt").string() + "]], 'w'))\n"
      "f:write(package.config:sub(1, 1))\nf:close()\n");
  EXPECT_EQ(LerArquivo(folder_ / "other.txt"), "/");
}

TEST_F(ScriptTest, ARefusedOpenAnswersLikeAHeldFileForAsManyTimesAsAsked) {
  const fs::path file = folder_ / "held.txt";
  std::ofstream(file) << "content";
  host.RefuseScriptFileOpen(file.string(), "w", 2);
  Run("local p = [[" + file.string() + "]]\n"
      "local results = {}\n"
      "for i = 1, 3 do\n"
      "  local f, message, code = io.open(p, 'w')\n"
      "  results[#results + 1] = f and 'open' or (message:match('Permission denied') and code)\n"
      "  if f then f:write('new') f:close() end\n"
      "end\n"
      "local r = io.open(p, 'r')\n"
      "results[#results + 1] = r:read('a')\n"
      "r:close()\n"
      "reaper.GetSetProjectInfo_String(0, 'RESULTS', table.concat(results, ' '), true)\n");
  EXPECT_TRUE(host.ScriptRuns().back().ended) << host.ScriptRuns().back().error;
  EXPECT_EQ(host.ProjectInfoString("RESULTS"), "13 13 open new");
}

// A disk that fills at the last flush fails only the close; what was
// written is lost. Files read, and files written elsewhere, close as usual.
TEST_F(ScriptTest, ACloseOnAFullDiskFailsAndLosesWhatWasWritten) {
  const fs::path full = folder_ / "full.txt";
  const fs::path other = folder_ / "other.txt";
  host.RefuseScriptFileOpen(full.string(), "c", 1);
  Run("local results = {}\n"
      "for _, p in ipairs({ [[" + full.string() + "]], [[" + full.string() + "]], [[" +
      other.string() + "]] }) do\n"
      "  local f = io.open(p, 'w')\n"
      "  results[#results + 1] = tostring(f:write('data') ~= nil)\n"
      "  local ok, message, code = f:close()\n"
      "  results[#results + 1] = ok and 'closed' or (message:match('No space') and code)\n"
      "  local r = io.open(p, 'r')\n"
      "  results[#results + 1] = '[' .. r:read('a') .. ']'\n"
      "  results[#results + 1] = tostring(r:close())\n"
      "end\n"
      "reaper.GetSetProjectInfo_String(0, 'RESULTS', table.concat(results, ' '), true)\n");
  EXPECT_TRUE(host.ScriptRuns().back().ended) << host.ScriptRuns().back().error;
  EXPECT_EQ(host.ProjectInfoString("RESULTS"),
            "true 28 [] true true closed [data] true true closed [data] true");
}

#else

TEST_F(ScriptTest, WithoutAnEngineAScriptIsRecordedAsNotRun) {
  EXPECT_FALSE(hostsim::Host::HasScriptEngine());
  Run("reaper.GetSetProjectInfo(0, 'X', 1, true)");
  ASSERT_EQ(host.ScriptRuns().size(), 1u);
  EXPECT_FALSE(host.ScriptRuns()[0].ran);
  EXPECT_EQ(host.ProjectInfo("X"), 0.0);
}

#endif

TEST_F(ScriptTest, AHandlerPlaysTheEngineInstead) {
  std::string seen;
  host.OnScriptRun([&](hostsim::Host&, const std::string& path) { seen = path; });
  Run("reaper.GetSetProjectInfo(0, 'X', 1, true)");
  EXPECT_EQ(seen, (folder_ / "script.lua").string());
  EXPECT_TRUE(host.ScriptRuns().empty());
  EXPECT_EQ(host.ProjectInfo("X"), 0.0);
}

}  // namespace
