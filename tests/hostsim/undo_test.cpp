// Undo history, stale and foreign handles, and the balance checks around calls
// into the module.
#include "core/api_host.h"
#include "hostsim/fault_test.h"
#include "support/casos.h"

namespace {

class UndoTest : public FaultTest {};

TEST_F(UndoTest, OnlyTheOutermostBlockMakesAStep) {
  Undo_BeginBlock2(0);
  Undo_BeginBlock2(0);
  Undo_EndBlock2(0, "inner", -1);
  Undo_BeginBlock2(0);
  Undo_EndBlock2(0, "inner 2", -1);
  EXPECT_EQ(host.UndoDepth(), 1);
  Undo_EndBlock2(0, "outer", -1);
  Undo_BeginBlock2(0);
  Undo_EndBlock2(0, "second", -1);
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{"outer", "second"}));
  EXPECT_STREQ(Undo_CanUndo2(0), "second");
}

TEST_F(UndoTest, UndoRestoresTheProjectAsItWasBeforeTheStep) {
  auto track = host.AddTrack();
  track.Item(1.0, 2.0).Selected();
  host.AddRegion(0.0, 5.0, "antes");

  Undo_BeginBlock2(0);
  MediaItem* item = GetSelectedMediaItem(0, 0);
  SplitMediaItem(item, 2.0);
  SetMediaItemInfo_Value(item, "B_MUTE", 1.0);
  SelectAllMediaItems(0, false);
  AddProjectMarker2(0, false, 3.0, 0.0, "novo", -1, 0);
  Undo_EndBlock2(0, "Editar", -1);
  ASSERT_EQ(CountTrackMediaItems(track), 2);

  EXPECT_EQ(Undo_DoUndo2(0), 1);
  const auto items = host.Items(0);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].position, 1.0);
  EXPECT_EQ(items[0].length, 2.0);
  EXPECT_FALSE(items[0].mute);
  EXPECT_TRUE(items[0].selected);
  ASSERT_EQ(host.Markers().size(), 1u);
  EXPECT_EQ(host.Markers()[0].name, "antes");
  EXPECT_EQ(Undo_CanUndo2(0), nullptr);
  EXPECT_EQ(Undo_DoUndo2(0), 0);
}

TEST_F(UndoTest, AfterAnUndoEveryItemIsANewObjectAndTracksSurvive) {
  auto track = host.AddTrack();
  MediaItem* untouched = track.Item(5.0, 1.0).Take(host.MakeSource(100, 1, {0.0f}));
  MediaItem_Take* oldTake = GetActiveTake(untouched);
  Undo_BeginBlock2(0);
  InsertTrackAtIndex(1, true);
  MediaTrack* added = GetTrack(0, 1);
  Undo_EndBlock2(0, "Nova faixa", -1);

  Undo_DoUndo2(0);
  EXPECT_TRUE(ValidatePtr(track, "MediaTrack*"));
  EXPECT_FALSE(ValidatePtr(added, "MediaTrack*"));
  EXPECT_FALSE(ValidatePtr(untouched, "MediaItem*"));
  EXPECT_FALSE(ValidatePtr(oldTake, "MediaItem_Take*"));
  EXPECT_EQ(CountTracks(0), 1);
  MediaItem* fresh = GetTrackMediaItem(track, 0);
  EXPECT_NE(fresh, untouched);
  EXPECT_EQ(GetMediaItemInfo_Value(fresh, "D_POSITION"), 5.0);
  EXPECT_EQ(GetMediaSourceSampleRate(GetMediaItemTake_Source(GetActiveTake(fresh))), 100);
}

TEST_F(UndoTest, StaleItemHandleIsAFaultNamingTheFunctionAndAnswersHarmlessly) {
  MediaItem* item = host.AddTrack().Item(1.0, 1.0);
  Undo_BeginBlock2(0);
  Undo_EndBlock2(0, "Nada", -1);
  Undo_DoUndo2(0);

  EXPECT_EQ(GetMediaItemInfo_Value(item, "D_POSITION"), 0.0);
  EXPECT_TRUE(OneFault({"GetMediaItemInfo_Value", "stale MediaItem*"}));
  EXPECT_EQ(SplitMediaItem(item, 1.5), nullptr);
  EXPECT_TRUE(OneFault({"SplitMediaItem", "stale"}));
  EXPECT_EQ(CountTrackMediaItems(GetTrack(0, 0)), 1) << "nothing was split";
}

TEST_F(UndoTest, ForeignHandlesAreFaultsAndFailValidation) {
  int notAnObject = 0;
  auto* foreign = reinterpret_cast<MediaTrack*>(&notAnObject);
  EXPECT_FALSE(ValidatePtr(foreign, "MediaTrack*"));
  EXPECT_EQ(CountTrackMediaItems(foreign), 0);
  EXPECT_TRUE(OneFault({"CountTrackMediaItems", "foreign MediaTrack*"}));

  MediaTrack* track = host.AddTrack();
  EXPECT_FALSE(ValidatePtr(track, "MediaItem*")) << "a track is no item";
  GetMediaItemInfo_Value(reinterpret_cast<MediaItem*>(track), "D_POSITION");
  EXPECT_TRUE(OneFault({"foreign MediaItem*"}));
  CountTracks(reinterpret_cast<ReaProject*>(&notAnObject));
  EXPECT_TRUE(OneFault({"CountTracks", "ReaProject*"}));
}

TEST_F(UndoTest, HandleKeptFromAnEarlierHostIsForeign) {
  MediaTrack* old = nullptr;
  {
    hostsim::Host earlier;
    old = earlier.AddTrack();
    EXPECT_EQ(CountTracks(0), 1) << "the newest host is current";
  }
  host.AddTrack();
  EXPECT_EQ(CountTracks(0), 1) << "and the fixture's again once it is gone";
  EXPECT_FALSE(ValidatePtr(old, "MediaTrack*"));
  CountTrackMediaItems(old);
  EXPECT_TRUE(OneFault({"foreign MediaTrack*"}));
}

TEST_F(UndoTest, NullHandleIsAFault) {
  GetMediaItem_Track(nullptr);
  EXPECT_TRUE(OneFault({"GetMediaItem_Track", "null MediaItem*"}));
}

TEST_F(UndoTest, ActionStepMergesIntoAnOpenBlock) {
  MediaItem* item = host.AddTrack().Item(0.0, 1.0);
  host.UndoStep("Glue", [&] { host.Item(item).Set("D_LENGTH", 2.0); });
  Undo_BeginBlock2(0);
  host.UndoStep("Glue", [] {});
  Undo_EndBlock2(0, "Bounce", -1);
  EXPECT_EQ(host.UndoSteps(), (std::vector<std::string>{"Glue", "Bounce"}));
}

TEST_F(UndoTest, ClosingWithoutABlockIsAFault) {
  Undo_EndBlock2(0, "Solto", -1);
  EXPECT_TRUE(OneFault({"Undo_EndBlock2", "Solto", "no undo block"}));
  EXPECT_TRUE(host.UndoSteps().empty());
}

struct BalanceCase {
  const char* name;
  void (*body)();
  const char* fault;  // null: balanced
};
void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }

class Balance : public FaultTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(Balance, IsCheckedAfterEveryCallIntoTheModule) {
  host.Call("ComandoTeste", GetParam().body);
  if (GetParam().fault) {
    EXPECT_TRUE(OneFault({"ComandoTeste", GetParam().fault}));
  } else {
    EXPECT_TRUE(TakeFaults().empty());
  }
  EXPECT_EQ(host.UndoDepth(), 0) << "set right after the fault";
  EXPECT_EQ(host.UIRefreshCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Balance,
    ::testing::Values(
        BalanceCase{"balanced",
                    [] {
                      Undo_BeginBlock2(0);
                      PreventUIRefresh(1);
                      PreventUIRefresh(-1);
                      Undo_EndBlock2(0, "ok", -1);
                    },
                    nullptr},
        BalanceCase{"open_block", [] { Undo_BeginBlock2(0); }, "undo blocks unbalanced"},
        BalanceCase{"refresh_left_off", [] { PreventUIRefresh(1); }, "PreventUIRefresh"}),
    PeloNome());

TEST_F(UndoTest, RefreshCountBelowZeroIsAFaultAtOnce) {
  PreventUIRefresh(-1);
  EXPECT_TRUE(OneFault({"PreventUIRefresh(-1)", "below zero"}));
}

TEST_F(UndoTest, CallReturnsTheModulesResult) {
  EXPECT_EQ(host.Call("Lumora_Teste", [] { return 3.75; }), 3.75);
}

}  // namespace
