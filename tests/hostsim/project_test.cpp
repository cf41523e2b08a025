// Tracks, project settings, dialogs, actions and the record of calls.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "hostsim/fault_test.h"
#include "support/pasta_temporaria.h"
#include "support/casos.h"

namespace {

class TrackTest : public HostTest {
 protected:
  // Four tracks; returns their handles in order.
  std::vector<MediaTrack*> FourTracks() {
    std::vector<MediaTrack*> tracks;
    // Handles are pushed in creation order, so t[i] is the track made i-th.
    for (int i = 0; i < 4; ++i) tracks.push_back(host.AddTrack());
    return tracks;
  }
  // Reads the current order back through the API, one GetTrack per index up to CountTracks.
  std::vector<MediaTrack*> Order() {
    std::vector<MediaTrack*> order;
    for (int i = 0; i < CountTracks(0); ++i) order.push_back(GetTrack(0, i));
    return order;
  }
};

TEST_F(TrackTest, InsertedTrackTakesItsIndex) {
  auto t = FourTracks();
  // Inserting at 1 shifts old tracks 1..3 up. t[1] moves to index 2, and IP_TRACKNUMBER reports 3
  // because it counts from 1.
  InsertTrackAtIndex(1, true);
  ASSERT_EQ(CountTracks(0), 5);
  EXPECT_EQ(GetTrack(0, 0), t[0]);
  EXPECT_EQ(GetTrack(0, 2), t[1]);
  EXPECT_EQ(GetMediaTrackInfo_Value(t[1], "IP_TRACKNUMBER"), 3.0);
  // An index past the end appends, so the count is 6 and index 6 is already out of range.
  InsertTrackAtIndex(99, true);
  EXPECT_EQ(CountTracks(0), 6);
  EXPECT_EQ(GetTrack(0, 6), nullptr);
}

TEST_F(TrackTest, SelectionByEveryRoute) {
  auto t = FourTracks();
  SetTrackSelected(t[2], true);
  // Both routes select. GetSelectedTrack lists in track order, so t[0] comes first though t[2] was
  // selected earlier.
  SetMediaTrackInfo_Value(t[0], "I_SELECTED", 1.0);
  ASSERT_EQ(CountSelectedTracks(0), 2);
  EXPECT_EQ(GetSelectedTrack(0, 0), t[0]);
  EXPECT_EQ(GetSelectedTrack(0, 1), t[2]);
  // Every other selection is cleared, so t[0] reads 0 and a second selected track is gone.
  SetOnlyTrackSelected(t[3]);
  EXPECT_EQ(CountSelectedTracks(0), 1);
  EXPECT_EQ(GetMediaTrackInfo_Value(t[3], "I_SELECTED"), 1.0);
  EXPECT_EQ(GetMediaTrackInfo_Value(t[0], "I_SELECTED"), 0.0);
  EXPECT_EQ(GetSelectedTrack(0, 1), nullptr);
}

struct ReorderCase {
  const char* name;
  std::vector<int> selected;
  int before;
  std::vector<int> expected;  // original indexes in the new order
};
void PrintTo(const ReorderCase& c, std::ostream* os) { *os << c.name; }

class Reorder : public TrackTest, public ::testing::WithParamInterface<ReorderCase> {};

TEST_P(Reorder, MovesTheSelectedTracksBeforeTheGivenOne) {
  auto t = FourTracks();
  for (int i : GetParam().selected) SetTrackSelected(t[i], true);
  // True only when something is selected.
  EXPECT_EQ(ReorderSelectedTracks(GetParam().before, 0), !GetParam().selected.empty());
  std::vector<MediaTrack*> expected;
  for (int i : GetParam().expected) expected.push_back(t[i]);
  EXPECT_EQ(Order(), expected);
}

// before is an index in the original order. two_up puts 2 and 3 ahead of 1; gathers_apart moves 0
// and 2, keeping their order, in front of 3; before_itself changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reorder,
    ::testing::Values(ReorderCase{"one_up", {2}, 1, {0, 2, 1, 3}},
                      ReorderCase{"two_up", {2, 3}, 1, {0, 2, 3, 1}},
                      ReorderCase{"to_the_end", {0}, 4, {1, 2, 3, 0}},
                      ReorderCase{"before_itself", {1}, 1, {0, 1, 2, 3}},
                      ReorderCase{"gathers_apart", {0, 2}, 3, {1, 0, 2, 3}},
                      ReorderCase{"nothing_selected", {}, 0, {0, 1, 2, 3}}),
    PeloNome());

class ProjectTest : public FaultTest {};

TEST_F(ProjectTest, TimeSelectionAndLoopRangeAreApart) {
  double start = 1.0;
  double end = 2.0;
  // Set with loop false writes the time selection. The next call with loop true writes only the
  // loop range, leaving the selection at 1..2.
  GetSet_LoopTimeRange(true, false, &start, &end, false);
  start = 5.0;
  end = 6.0;
  GetSet_LoopTimeRange(true, true, &start, &end, false);
  EXPECT_EQ(host.TimeSelection().start, 1.0);
  EXPECT_EQ(host.Loop().end, 6.0);
  GetSet_LoopTimeRange(false, false, &start, &end, false);
  EXPECT_EQ(start, 1.0);
  EXPECT_EQ(end, 2.0);
}

TEST_F(ProjectTest, ViewCursorAndPlayState) {
  double start = 0.0;
  double end = 42.0;
  GetSet_ArrangeView2(0, true, 0, 0, &start, &end);
  EXPECT_EQ(host.View().end, 42.0);
  SetEditCurPos(3.5, true, false);
  // The second argument, true, shows in the call log as the word moveview after the position.
  EXPECT_EQ(host.CallLog().back().detail, "3.5 moveview");
  EXPECT_EQ(GetCursorPosition(), 3.5);
  host.SetPlayState(5);
  EXPECT_EQ(GetPlayState(), 5);
}

TEST_F(ProjectTest, ConfigVariablesAreWrittenInPlaceWithTheirSize) {
  int size = 0;
  // Returns the variable's own storage and its size in bytes; writing there changes what the host
  // reports.
  void* promptendrec = get_config_var("promptendrec", &size);
  ASSERT_NE(promptendrec, nullptr);
  EXPECT_EQ(size, 4);
  const int zero = 0;
  std::memcpy(promptendrec, &zero, sizeof zero);
  EXPECT_EQ(host.ConfigVar("promptendrec"), 0);

  // The size given here, 8, is what get_config_var reports next.
  host.SetConfigVar("promptendrec", 8, 1);
  get_config_var("promptendrec", &size);
  EXPECT_EQ(size, 8);
  // Unknown names answer nullptr and set size to 0.
  EXPECT_EQ(get_config_var("nosuchvar", &size), nullptr);
  EXPECT_EQ(size, 0);
}

TEST_F(ProjectTest, ProjectConfigVariablesAreReachedThroughTheProjectHandle) {
  int size = 0;
  // An offset, not an address: projectconfig_var_addr turns it into one inside the project
  // EnumProjects(-1) returns.
  const int offset = projectconfig_var_getoffs("projrenderresample", &size);
  EXPECT_EQ(size, 4);
  ReaProject* project = EnumProjects(-1, nullptr, 0);
  ASSERT_NE(project, nullptr);
  void* address = projectconfig_var_addr(project, offset);
  ASSERT_NE(address, nullptr);
  const int nine = 9;
  std::memcpy(address, &nine, sizeof nine);
  EXPECT_EQ(host.ProjectConfigVar("projrenderresample"), 9);

  // A null project answers nullptr and raises one fault that names EnumProjects.
  EXPECT_EQ(projectconfig_var_addr(nullptr, offset), nullptr);
  EXPECT_TRUE(OneFault({"projectconfig_var_addr", "EnumProjects"}));
  EXPECT_EQ(projectconfig_var_getoffs("nosuchvar", &size), 0);
  EXPECT_EQ(size, 0);
}

TEST_F(ProjectTest, ProjectPathAndInfoByKey) {
  host.SetProjectPath("C:\\Projetos\\Show.RPP");
  char path[8];
  // -1 and 0 both reach the single project. The 8-byte buffer holds 7 characters and the NUL, so
  // the path is cut.
  EXPECT_EQ(EnumProjects(-1, path, sizeof path), EnumProjects(0, nullptr, 0));
  EXPECT_STREQ(path, "C:\\Proj") << "cut to the buffer";
  // Only one project exists, so index 1 answers nullptr.
  EXPECT_EQ(EnumProjects(1, nullptr, 0), nullptr);

  // Numeric and string infos are kept by key: true sets the value, false reads it back.
  GetSetProjectInfo(0, "RENDER_BOUNDSFLAG", 3.0, true);
  EXPECT_EQ(GetSetProjectInfo(0, "RENDER_BOUNDSFLAG", 0.0, false), 3.0);
  char pattern[64] = "$region";
  GetSetProjectInfo_String(0, "RENDER_PATTERN", pattern, true);
  EXPECT_EQ(host.ProjectInfoString("RENDER_PATTERN"), "$region");
  char back[64] = "";
  EXPECT_TRUE(GetSetProjectInfo_String(0, "RENDER_PATTERN", back, false));
  EXPECT_STREQ(back, "$region");
}

TEST_F(ProjectTest, ColourIsInWindowsOrder) {
  // r lands in the low byte: 0x12, 0x34, 0x56 gives 0x563412.
  EXPECT_EQ(ColorToNative(0x12, 0x34, 0x56), 0x563412);
}

TEST_F(ProjectTest, MessageBoxesAnswerAsScriptedAndAreRecorded) {
  // One scripted answer serves one box. The next type-4 box falls back to 7 and a type-0 box
  // answers 1.
  host.AnswerMessageBox(6);
  EXPECT_EQ(ShowMessageBox("Tem certeza?", "Atencao", 4), 6);
  EXPECT_EQ(ShowMessageBox("De novo?", "Atencao", 4), 7) << "unscripted: No";
  EXPECT_EQ(ShowMessageBox("Pronto.", "Lumora", 0), 1);
  ASSERT_EQ(host.MessageBoxes().size(), 3u);
  EXPECT_EQ(host.MessageBoxes()[0].text, "Tem certeza?");
  EXPECT_EQ(host.MessageBoxes()[0].caption, "Atencao");
  EXPECT_EQ(host.MessageBoxes()[0].type, 4);
  EXPECT_EQ(host.MessageBoxes()[2].answer, 1);
}

TEST_F(ProjectTest, TextInputDialogAnswersAsScripted) {
  host.AnswerUserInputs(true, "Refrao");
  // Answers are queued and used in order; the third dialog finds none and counts as cancelled.
  host.AnswerUserInputs(true, "um nome longo demais");
  char buffer[512] = "Verso";
  EXPECT_TRUE(GetUserInputs("Renomear Regiao", 1, "Nome da regiao:,extrawidth=220", buffer, 512));
  EXPECT_STREQ(buffer, "Refrao");
  char little[6] = "";
  EXPECT_TRUE(GetUserInputs("Nova Regiao", 1, "Nome da regiao:", little, sizeof little));
  // A 6-byte buffer keeps 5 characters and the NUL.
  EXPECT_STREQ(little, "um no");
  char cancelled[16] = "fica";
  EXPECT_FALSE(GetUserInputs("Nova Regiao", 1, "Nome da regiao:", cancelled, 16));
  // A cancelled dialog leaves the buffer as it was.
  EXPECT_STREQ(cancelled, "fica");

  const auto& dialogs = host.UserInputs();
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs[0].title, "Renomear Regiao");
  EXPECT_EQ(dialogs[0].captions, "Nome da regiao:,extrawidth=220");
  EXPECT_EQ(dialogs[0].initial, "Verso");
  EXPECT_EQ(dialogs[0].bufferSize, 512);
  EXPECT_FALSE(dialogs[2].confirmed);
}

TEST_F(ProjectTest, TextInputDialogSplitsItsFieldsAtTheCaptionsSeparator) {
  // Two plain accepts, then two typed answers, used one per dialog in that order.
  host.AcceptUserInputs();
  host.AcceptUserInputs();
  host.AnswerUserInputs(true, std::vector<std::string>{"Coro, B"});
  host.AnswerUserInputs(true, "x, y");
  char comma[64] = "Intro, parte 1";
  EXPECT_TRUE(GetUserInputs("t", 1, "Nome:,extrawidth=220", comma, sizeof comma));
  // Without a separator= entry the comma splits the initial text, and only the first piece has a
  // field.
  EXPECT_STREQ(comma, "Intro") << "the piece after the comma has no field";
  char lineFeed[64] = "Intro, parte 1";
  EXPECT_TRUE(
      GetUserInputs("t", 1, "Nome:,extrawidth=220,separator=\n", lineFeed, sizeof lineFeed));
  // separator=\n makes the newline the splitter, so the comma stays inside the one field.
  EXPECT_STREQ(lineFeed, "Intro, parte 1");
  char two[64] = "a\nb";
  EXPECT_TRUE(GetUserInputs("t", 2, "Um:,Dois:,separator=\n", two, sizeof two));
  // The typed answer lists one field, so only the first changes and the second keeps "b".
  EXPECT_STREQ(two, "Coro, B\nb") << "an untouched field keeps its text";
  char one[64] = "";
  EXPECT_TRUE(GetUserInputs("t", 1, "Nome:", one, sizeof one));
  EXPECT_STREQ(one, "x, y") << "what is typed in one field comes back whole";

  const auto& dialogs = host.UserInputs();
  ASSERT_EQ(dialogs.size(), 4u);
  EXPECT_EQ(dialogs[0].separator, ',');
  EXPECT_EQ(dialogs[0].fields, std::vector<std::string>{"Intro"});
  EXPECT_EQ(dialogs[1].separator, '\n');
  EXPECT_EQ(dialogs[1].fields, std::vector<std::string>{"Intro, parte 1"});
  EXPECT_EQ(dialogs[2].fields, (std::vector<std::string>{"a", "b"}));
  // Empty initial text still gives one empty field.
  EXPECT_EQ(dialogs[3].fields, std::vector<std::string>{""});
}

TEST_F(ProjectTest, ActionsAreRecordedWithTheSelectionAndRunTheirHandler) {
  auto track = host.AddTrack();
  host.AddTrack().Selected();
  // The first track holds two selected items and the second track is selected.
  MediaItem* a = track.Item(0.0, 1.0).Selected();
  MediaItem* b = track.Item(2.0, 1.0).Selected();
  // Clears the item selection, so the second command's snapshot sees none.
  host.OnCommand(40297, [](hostsim::Host& h) { h.SelectOnlyItems({}); });
  Main_OnCommand(40297, 0);
  Main_OnCommand(1007, 0);

  ASSERT_EQ(host.Commands().size(), 2u);
  const auto& first = host.Commands()[0];
  EXPECT_EQ(first.id, 40297);
  ASSERT_EQ(first.selectedItems.size(), 2u);
  EXPECT_EQ(first.selectedItems[0].handle, a);
  EXPECT_EQ(first.selectedItems[1].handle, b);
  // Index 1 is the selected second track.
  EXPECT_EQ(first.selectedTracks, std::vector<int>{1});
  EXPECT_TRUE(host.Commands()[1].selectedItems.empty()) << "the handler ran";
  EXPECT_EQ(host.CommandIds(), (std::vector<int>{40297, 1007}));
}

TEST_F(ProjectTest, RegisteredScriptRunsInsideItsAction) {
  std::string ran;
  host.OnScriptRun([&](hostsim::Host&, const std::string& path) { ran = path; });
  // A nonzero answer is the new action's id. Running it passes the path to OnScriptRun.
  const int id = AddRemoveReaScript(true, 0, "C:\\Temp\\~script.lua", true);
  ASSERT_NE(id, 0);
  Main_OnCommand(id, 0);
  EXPECT_EQ(ran, "C:\\Temp\\~script.lua");
  AddRemoveReaScript(false, 0, "C:\\Temp\\~script.lua", true);
  ran.clear();
  Main_OnCommand(id, 0);
  EXPECT_TRUE(ran.empty()) << "unregistered";
  // Both the add and the removal are recorded, the second with add false.
  ASSERT_EQ(host.Scripts().size(), 2u);
  EXPECT_FALSE(host.Scripts()[1].add);

  // A scripted result of 0 makes the next registration answer 0.
  host.SetScriptRegistrationResult(0);
  EXPECT_EQ(AddRemoveReaScript(true, 0, "x.lua", true), 0);
}

TEST_F(ProjectTest, CallsAreRecordedInOrder) {
  host.AddTrack();
  // Empties the log so only the four calls below appear.
  host.ClearCalls();
  Undo_BeginBlock2(0);
  CountTracks(0);
  UpdateArrange();
  Undo_EndBlock2(0, "x", -1);
  EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Undo_BeginBlock2", "CountTracks",
                                                    "UpdateArrange", "Undo_EndBlock2"}));
  EXPECT_EQ(host.CountCalls("UpdateArrange"), 1);
  EXPECT_EQ(host.CallLog()[3].detail, "\"x\" -1");
}

TEST_F(ProjectTest, WithoutTheRecordOnlyTheLatestCallStays) {
  // With the log off only the newest entry stays, so the 1000 CountTracks calls leave nothing.
  host.KeepCallLog(false);
  for (int i = 0; i < 1000; ++i) CountTracks(0);
  double start = 1.0;
  double end = 2.0;
  GetSet_LoopTimeRange(true, false, &start, &end, false);
  ASSERT_EQ(host.CallLog().size(), 1u);
  EXPECT_EQ(host.CallLog().back().name, "GetSet_LoopTimeRange");
  EXPECT_NE(host.CallLog().back().detail.find("1 2"), std::string::npos);
}

TEST_F(ProjectTest, HostFactsAreSettable) {
  EXPECT_STREQ(GetOS(), "Win64");
  host.SetResourcePath("C:\\REAPER");
  EXPECT_STREQ(GetResourcePath(), "C:\\REAPER");
  // No main window is set here, so it answers nullptr.
  EXPECT_EQ(GetMainHwnd(), nullptr);
}

struct BoundsCase {
  const char* name;
  double flag;
  std::vector<hostsim::Range> ranges;
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class RenderBounds : public HostTest, public ::testing::WithParamInterface<BoundsCase> {};

// A project whose parts each give another range: custom bounds 1-2, a time
// selection 4-6, regions 3-5 and 8-11 (the project's end), items 2.5-7 and 9-10
// with the second selected.
TEST_P(RenderBounds, TheRenderActionsCoverWhatTheBoundsFlagNames) {
  // Item start and length: 2.5 long 4.5 ends at 7.0.
  host.AddTrack().Item(2.5, 4.5);
  host.AddTrack().Item(9.0, 1.0).Selected();
  host.AddRegion(3.0, 5.0);
  host.AddRegion(8.0, 11.0);
  host.SetTimeSelection(4.0, 6.0);
  host.SetProjectInfo("RENDER_STARTPOS", 1.0);
  host.SetProjectInfo("RENDER_ENDPOS", 2.0);
  host.SetProjectInfo("RENDER_BOUNDSFLAG", GetParam().flag);
  host.SetProjectInfoString("RENDER_PATTERN", "$region");
  host.SetProjectInfoString("RENDER_FILE", "C:\\Out");
  int handled = 0;
  // Only 42230 has a handler. 40001 runs too, but it is not a render action, so Renders holds two
  // calls.
  host.OnCommand(42230, [&](hostsim::Host&) { ++handled; });

  Main_OnCommand(41824, 0);
  Main_OnCommand(42230, 0);
  Main_OnCommand(40001, 0);

  EXPECT_EQ(handled, 1);
  ASSERT_EQ(host.Renders().size(), 2u);
  // Nothing changes between the two render actions, so both record the same flag, pattern, file
  // and ranges.
  for (std::size_t r = 0; r < 2; ++r) {
    const hostsim::RenderCall& call = host.Renders()[r];
    EXPECT_EQ(call.action, r == 0 ? 41824 : 42230);
    EXPECT_EQ(call.boundsFlag, GetParam().flag);
    EXPECT_EQ(call.pattern, "$region");
    EXPECT_EQ(call.file, "C:\\Out");
    ASSERT_EQ(call.ranges.size(), GetParam().ranges.size());
    for (std::size_t i = 0; i < call.ranges.size(); ++i) {
      EXPECT_EQ(call.ranges[i].start, GetParam().ranges[i].start) << i;
      EXPECT_EQ(call.ranges[i].end, GetParam().ranges[i].end) << i;
    }
  }
}

// Flag 1 spans 0 to the project end at 11; flag 5 records no range.
INSTANTIATE_TEST_SUITE_P(
    Flags, RenderBounds,
    ::testing::Values(BoundsCase{"customBounds", 0, {{1.0, 2.0}}},
                      BoundsCase{"entireProject", 1, {{0.0, 11.0}}},
                      BoundsCase{"timeSelection", 2, {{4.0, 6.0}}},
                      BoundsCase{"allRegions", 3, {{3.0, 5.0}, {8.0, 11.0}}},
                      BoundsCase{"selectedItems", 4, {{9.0, 10.0}}},
                      BoundsCase{"selectedRegionsNotModelled", 5, {}}),
    PeloNome());

// "RENDER_TARGETS" names the files the render settings would write, and the
// render actions write them, or none when the user cancels.
TEST_F(HostTest, TheRenderActionsWriteTheFilesTheTargetsName) {
  PastaTemporaria pasta("hostsim_render_");
  const std::string dir = pasta.Caminho().string();
  // OS Other joins folder and name with '/'.
  host.SetOS("Other");
  host.AddRegion(1.0, 2.0, "A");
  host.AddRegion(3.0, 4.0, "B");
  host.SetProjectInfo("RENDER_BOUNDSFLAG", 3);
  host.SetProjectInfoString("RENDER_PATTERN", "x_$region");
  char lista[4096] = "";
  ASSERT_TRUE(GetSetProjectInfo_String(nullptr, "RENDER_TARGETS", lista, false));
  EXPECT_STREQ(lista, "") << "no render directory, no file";
  host.SetProjectInfoString("RENDER_FILE", dir);
  ASSERT_TRUE(GetSetProjectInfo_String(nullptr, "RENDER_TARGETS", lista, false));
  const std::vector<std::string> arquivos = {dir + "/x_A.wav", dir + "/x_B.wav"};
  EXPECT_EQ(lista, arquivos[0] + ";" + arquivos[1]);
  // RENDER_TARGETS can only be read; setting it answers false.
  EXPECT_FALSE(GetSetProjectInfo_String(nullptr, "RENDER_TARGETS", lista, true));

  // The next render writes no file until CancelRenders(false) turns this off.
  host.CancelRenders();
  Main_OnCommand(41824, 0);
  EXPECT_FALSE(std::filesystem::exists(arquivos[0]));
  host.CancelRenders(false);
  Main_OnCommand(42230, 0);

  ASSERT_EQ(host.Renders().size(), 2u);
  EXPECT_TRUE(host.Renders()[0].files.empty());
  EXPECT_EQ(host.Renders()[1].files, arquivos);
  for (const std::string& arquivo : arquivos) EXPECT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
}

// The help gives the list as "semicolon separated" and no escape: a name's
// own ";" stands in the list as it is, and the render writes that file.
TEST_F(HostTest, ANameHoldingASemicolonStandsInTheTargetsAsItIs) {
  PastaTemporaria pasta("hostsim_render_");
  const std::string dir = pasta.Caminho().string();
  host.SetOS("Other");
  host.AddRegion(1.0, 2.0, "Bloco; A");
  host.AddRegion(3.0, 4.0, "B");
  host.SetProjectInfoString("RENDER_FILE", dir);
  char lista[4096] = "";
  // Flag 2 renders one file named by the pattern, and flag 3 one per region named by the region.
  // The ";" comes from the pattern in one pass and from a region name in the other.
  for (int flag : {2, 3}) {
    host.SetProjectInfo("RENDER_BOUNDSFLAG", flag);
    host.SetProjectInfoString("RENDER_PATTERN", flag == 3 ? "$region" : "Entrevista; parte 1");
    ASSERT_TRUE(GetSetProjectInfo_String(nullptr, "RENDER_TARGETS", lista, false));
    Main_OnCommand(41824, 0);
    const std::vector<std::string> arquivos =
        flag == 3 ? std::vector<std::string>{dir + "/Bloco; A.wav", dir + "/B.wav"}
                  : std::vector<std::string>{dir + "/Entrevista; parte 1.wav"};
    EXPECT_EQ(lista, flag == 3 ? arquivos[0] + ";" + arquivos[1] : arquivos[0]);
    EXPECT_EQ(host.Renders().back().files, arquivos);
    for (const std::string& arquivo : arquivos) EXPECT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
  }
}

// The help does not say how the directory and a name are joined; this host
// joins them as Windows path joining does, with no second separator after a
// folder that ends in one, as a drive root does.
struct JoinCase {
  const char* name;
  const char* os;
  const char* folder;
  const char* file;
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class TargetJoin : public HostTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(TargetJoin, TheFolderAndTheNameAreJoinedByOneSeparator) {
  host.SetOS(GetParam().os);
  host.SetProjectInfo("RENDER_BOUNDSFLAG", 2);
  host.SetProjectInfoString("RENDER_PATTERN", "A");
  host.SetProjectInfoString("RENDER_FILE", GetParam().folder);
  char lista[4096] = "";
  ASSERT_TRUE(GetSetProjectInfo_String(nullptr, "RENDER_TARGETS", lista, false));
  EXPECT_STREQ(lista, GetParam().file);
}

// Under Win64 either slash ends a folder and no second one is added. Under Other only '/' does, so
// "/a\\" gets a '/' after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetJoin,
    ::testing::Values(JoinCase{"windowsFolder", "Win64", "C:\\Users\\u\\Desktop",
                               "C:\\Users\\u\\Desktop\\A.wav"},
                      JoinCase{"windowsDriveRoot", "Win64", "D:\\", "D:\\A.wav"},
                      JoinCase{"windowsForwardSlashAtTheEnd", "Win64", "D:/Out/", "D:/Out/A.wav"},
                      JoinCase{"posixFolder", "Other", "/home/u", "/home/u/A.wav"},
                      JoinCase{"posixRoot", "Other", "/", "/A.wav"},
                      JoinCase{"backslashIsNoPosixSeparator", "Other", "/a\\", "/a\\/A.wav"}),
    PeloNome());

}  // namespace
