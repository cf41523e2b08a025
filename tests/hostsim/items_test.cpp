// Items as the module sees them through the host functions: splitting, the
// order of a track's items and of the selection, deletion and moves.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "support/host_fixture.h"
#include "support/casos.h"

namespace {

using hostsim::ItemInfo;

std::vector<double> Positions(const std::vector<ItemInfo>& items) {
  std::vector<double> positions;
  for (const ItemInfo& item : items) positions.push_back(item.position);
  return positions;
}

class SplitTest : public HostTest {};

struct SplitCase {
  double at;
  bool cuts;
};
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << "at " << std::to_string(c.at) << (c.cuts ? " cuts" : " keeps");
}

class SplitWhere : public HostTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitWhere, CutsOnlyStrictlyInsideTheItem) {
  MediaItem* item = host.AddTrack().Item(2.0, 4.0).Take();
  MediaItem* right = SplitMediaItem(item, GetParam().at);
  EXPECT_EQ(right != nullptr, GetParam().cuts);
  EXPECT_EQ(CountTrackMediaItems(GetTrack(0, 0)), GetParam().cuts ? 2 : 1);
  if (!GetParam().cuts) {
    EXPECT_EQ(host.ItemOf(item).length, 4.0) << "a refused split changes nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, SplitWhere,
                         ::testing::Values(SplitCase{2.0, false}, SplitCase{6.0, false},
                                           SplitCase{1.0, false}, SplitCase{7.0, false},
                                           SplitCase{std::nan(""), false},
                                           SplitCase{2.000001, true}, SplitCase{5.999999, true},
                                           SplitCase{3.0, true}),
                         PeloTexto());

TEST_F(SplitTest, HandleKeepsLeftPartAndRightPartAdvancesEveryTakeByItsRate) {
  PCM_source* source = host.MakeSource(100, 1, std::vector<float>(1000));
  auto item = host.AddTrack().Item(2.0, 4.0).Take(source).StartOffset(1.0).Playrate(2.0);
  item.Take(source).StartOffset(0.5).Playrate(0.5);
  SetActiveTake(GetTake(item, 0));

  MediaItem* right = SplitMediaItem(item, 3.0);
  ASSERT_NE(right, nullptr);

  const ItemInfo left = host.ItemOf(item);
  EXPECT_EQ(left.position, 2.0);
  EXPECT_EQ(left.length, 1.0);
  EXPECT_EQ(left.takes[0].startOffset, 1.0);

  const ItemInfo r = host.ItemOf(right);
  EXPECT_EQ(r.position, 3.0);
  EXPECT_EQ(r.length, 3.0);
  ASSERT_EQ(r.takes.size(), 2u);
  EXPECT_EQ(r.takes[0].startOffset, 3.0);   // 1.0 + 1 s x 2.0
  EXPECT_EQ(r.takes[1].startOffset, 1.0);   // 0.5 + 1 s x 0.5
  EXPECT_EQ(r.takes[0].playrate, 2.0);
  EXPECT_EQ(r.takes[0].source, source);
  EXPECT_EQ(r.activeTake, 0);
  EXPECT_NE(r.takes[0].handle, left.takes[0].handle) << "the right part owns new takes";
}

TEST_F(SplitTest, RightPartTakesTheFadeOutAndStartsUnselected) {
  auto item = host.AddTrack()
                  .Item(0.0, 4.0)
                  .Selected()
                  .Mute()
                  .Color(0x10000FF)
                  .Set("D_FADEINLEN_AUTO", 0.1)
                  .Set("D_FADEOUTLEN_AUTO", 0.2);
  MediaItem* right = SplitMediaItem(item, 1.0);

  const ItemInfo left = host.ItemOf(item);
  const ItemInfo r = host.ItemOf(right);
  EXPECT_EQ(left.fadeInAuto, 0.1);
  EXPECT_EQ(left.fadeOutAuto, 0.0);
  EXPECT_EQ(r.fadeInAuto, 0.0);
  EXPECT_EQ(r.fadeOutAuto, 0.2);
  EXPECT_TRUE(left.selected);
  EXPECT_FALSE(r.selected);
  EXPECT_TRUE(r.mute);
  EXPECT_EQ(r.color, 0x10000FF);
}

TEST_F(SplitTest, RightPartTakesItsPlaceInTheTrackOrder) {
  auto track = host.AddTrack();
  MediaItem* longItem = track.Item(2.0, 4.0);
  track.Item(4.0, 1.0);
  track.Item(8.0, 1.0);
  SplitMediaItem(longItem, 5.0);
  EXPECT_EQ(Positions(host.Items(0)), (std::vector<double>{2.0, 4.0, 5.0, 8.0}));
}

class OrderTest : public HostTest {};

TEST_F(OrderTest, TrackKeepsItemsSortedByPositionAsTheyMove) {
  auto track = host.AddTrack();
  MediaItem* c = track.Item(5.0, 1.0);
  MediaItem* a = track.Item(1.0, 1.0);
  MediaItem* b = track.Item(3.0, 1.0);
  EXPECT_EQ(GetTrackMediaItem(track, 0), a);
  EXPECT_EQ(GetTrackMediaItem(track, 2), c);

  SetMediaItemInfo_Value(c, "D_POSITION", 0.5);
  EXPECT_EQ(GetTrackMediaItem(track, 0), c);
  SetMediaItemPosition(a, 9.0, false);
  EXPECT_EQ(GetTrackMediaItem(track, 2), a);
  EXPECT_EQ(GetTrackMediaItem(track, 1), b);
  EXPECT_EQ(GetTrackMediaItem(track, 3), nullptr);
}

TEST_F(OrderTest, EqualPositionsKeepTheirOrderAndNaNSortsLast) {
  auto track = host.AddTrack();
  MediaItem* first = track.Item(1.0, 1.0);
  MediaItem* second = track.Item(1.0, 1.0);
  MediaItem* odd = track.Item(0.0, 1.0);
  SetMediaItemInfo_Value(odd, "D_POSITION", std::numeric_limits<double>::quiet_NaN());
  track.Item(0.5, 1.0);

  ASSERT_EQ(CountTrackMediaItems(track), 4);
  EXPECT_EQ(GetTrackMediaItem(track, 1), first);
  EXPECT_EQ(GetTrackMediaItem(track, 2), second);
  EXPECT_EQ(GetTrackMediaItem(track, 3), odd);
}

TEST_F(OrderTest, SelectionRunsInTrackOrderThenItemOrder) {
  auto top = host.AddTrack();
  auto bottom = host.AddTrack();
  MediaItem* b0 = bottom.Item(0.0, 1.0).Selected();
  MediaItem* t5 = top.Item(5.0, 1.0).Selected();
  top.Item(3.0, 1.0);
  MediaItem* t1 = top.Item(1.0, 1.0).Selected();

  ASSERT_EQ(CountSelectedMediaItems(0), 3);
  EXPECT_EQ(GetSelectedMediaItem(0, 0), t1);
  EXPECT_EQ(GetSelectedMediaItem(0, 1), t5);
  EXPECT_EQ(GetSelectedMediaItem(0, 2), b0);
  EXPECT_EQ(GetSelectedMediaItem(0, 3), nullptr);

  ASSERT_EQ(CountMediaItems(0), 4);
  EXPECT_EQ(GetMediaItem(0, 0), t1);
  EXPECT_EQ(GetMediaItem(0, 3), b0);
}

TEST_F(OrderTest, SelectionFollowsSelectAllAndSingleChanges) {
  auto track = host.AddTrack();
  MediaItem* a = track.Item(0.0, 1.0);
  MediaItem* b = track.Item(2.0, 1.0);
  SelectAllMediaItems(0, true);
  EXPECT_EQ(CountSelectedMediaItems(0), 2);
  SetMediaItemSelected(a, false);
  EXPECT_FALSE(IsMediaItemSelected(a));
  EXPECT_TRUE(IsMediaItemSelected(b));
  EXPECT_EQ(GetMediaItemInfo_Value(b, "B_UISEL"), 1.0);
  SelectAllMediaItems(0, false);
  EXPECT_EQ(CountSelectedMediaItems(0), 0);
}

// Random edits on two tracks, with positions on a coarse grid so that equal
// positions and NaN come up often, checked after every step against a plain
// model: each track's items kept by appending and stable-sorting on every
// change. Walks by index come between the edits at random, so the host's lists
// are checked both freshly built and after being kept across changes.
class OrderModelTest : public HostTest {
 protected:
  double Position(MediaItem* item) { return host.ItemOf(item).position; }

  void Sort(std::vector<MediaItem*>& items) {
    std::stable_sort(items.begin(), items.end(), [&](MediaItem* a, MediaItem* b) {
      const double pa = Position(a);
      const double pb = Position(b);
      if (std::isnan(pb)) return !std::isnan(pa);
      return !std::isnan(pa) && pa < pb;
    });
  }

  void CheckWalks(const std::vector<MediaTrack*>& tracks,
                  const std::vector<std::vector<MediaItem*>>& model, int step) {
    std::vector<MediaItem*> all;
    std::vector<MediaItem*> selected;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
      const std::vector<MediaItem*>& items = model[t];
      ASSERT_EQ(CountTrackMediaItems(tracks[t]), static_cast<int>(items.size())) << "step " << step;
      for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(GetTrackMediaItem(tracks[t], static_cast<int>(i)), items[i])
            << "step " << step << ", track " << t << ", item " << i;
        all.push_back(items[i]);
        if (IsMediaItemSelected(items[i])) selected.push_back(items[i]);
      }
    }
    ASSERT_EQ(CountMediaItems(0), static_cast<int>(all.size())) << "step " << step;
    for (std::size_t i = 0; i < all.size(); ++i) {
      ASSERT_EQ(GetMediaItem(0, static_cast<int>(i)), all[i]) << "step " << step << ", item " << i;
    }
    ASSERT_EQ(CountSelectedMediaItems(0), static_cast<int>(selected.size())) << "step " << step;
    for (std::size_t i = 0; i < selected.size(); ++i) {
      ASSERT_EQ(GetSelectedMediaItem(0, static_cast<int>(i)), selected[i])
          << "step " << step << ", selected " << i;
    }
  }
};

TEST_F(OrderModelTest, TrackOrderSelectionAndWalksAgreeWithAStableSortAfterEveryEdit) {
  std::vector<MediaTrack*> tracks = {host.AddTrack(), host.AddTrack()};
  std::vector<std::vector<MediaItem*>> model(2);
  std::mt19937 random(20240611);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto gridPosition = [&] {
    const int slot = pick(9);
    return slot == 8 ? std::numeric_limits<double>::quiet_NaN() : slot * 0.5;
  };
  auto anyItem = [&](int& track, int& index) {
    track = pick(2);
    if (model[track].empty()) track = 1 - track;
    if (model[track].empty()) return false;
    index = pick(static_cast<int>(model[track].size()));
    return true;
  };

  for (int step = 0; step < 600; ++step) {
    int t = 0;
    int i = 0;
    switch (pick(8)) {
      case 0:
      case 1: {
        t = pick(2);
        const double position = gridPosition();
        MediaItem* item =
            hostsim::TrackRef(host, tracks[t]).Item(position, 2.0).Selected(pick(2) == 0);
        model[t].push_back(item);
        Sort(model[t]);
        break;
      }
      case 2:
        if (!anyItem(t, i)) break;
        SetMediaItemInfo_Value(model[t][i], "D_POSITION", gridPosition());
        Sort(model[t]);
        break;
      case 3:
        if (!anyItem(t, i)) break;
        if (MediaItem* right =
                SplitMediaItem(model[t][i], Position(model[t][i]) + 0.5 * (1 + pick(3)))) {
          model[t].push_back(right);
          Sort(model[t]);
        }
        break;
      case 4:
        if (!anyItem(t, i)) break;
        ASSERT_TRUE(DeleteTrackMediaItem(tracks[t], model[t][i]));
        model[t].erase(model[t].begin() + i);
        break;
      case 5:
        if (!anyItem(t, i)) break;
        ASSERT_TRUE(MoveMediaItemToTrack(model[t][i], tracks[1 - t]));
        model[1 - t].push_back(model[t][i]);
        model[t].erase(model[t].begin() + i);
        Sort(model[1 - t]);
        break;
      case 6:
        if (!anyItem(t, i)) break;
        SetMediaItemSelected(model[t][i], !IsMediaItemSelected(model[t][i]));
        break;
      case 7:
        SetOnlyTrackSelected(tracks[1]);
        ASSERT_TRUE(ReorderSelectedTracks(0, 0));
        std::swap(tracks[0], tracks[1]);
        std::swap(model[0], model[1]);
        break;
    }
    if (pick(3) == 0) CheckWalks(tracks, model, step);
    if (HasFatalFailure()) return;
  }
  CheckWalks(tracks, model, 600);
}

TEST_F(OrderModelTest, WalksAfterAnUndoSeeTheRestoredItems) {
  auto track = host.AddTrack();
  MediaItem* item = track.Item(0.0, 4.0).Selected();
  Undo_BeginBlock2(0);
  MediaItem* right = SplitMediaItem(item, 2.0);
  SetMediaItemSelected(right, true);
  Undo_EndBlock2(0, "cut", 0);
  ASSERT_EQ(CountSelectedMediaItems(0), 2);
  EXPECT_EQ(GetSelectedMediaItem(0, 1), right);

  ASSERT_EQ(Undo_DoUndo2(0), 1);
  ASSERT_EQ(CountSelectedMediaItems(0), 1);
  MediaItem* restored = GetSelectedMediaItem(0, 0);
  EXPECT_TRUE(ValidatePtr(restored, "MediaItem*"));
  EXPECT_EQ(GetTrackMediaItem(track, 0), restored);
  EXPECT_EQ(GetMediaItem(0, 0), restored);
  EXPECT_EQ(GetMediaItemInfo_Value(restored, "D_LENGTH"), 4.0);
}

class EditTest : public HostTest {};

TEST_F(EditTest, DeletedItemLeavesItsTrackAndItsHandleGoesStale) {
  auto track = host.AddTrack();
  MediaItem* a = track.Item(0.0, 1.0);
  MediaItem* b = track.Item(2.0, 1.0);
  EXPECT_TRUE(DeleteTrackMediaItem(track, a));
  EXPECT_EQ(CountTrackMediaItems(track), 1);
  EXPECT_EQ(GetTrackMediaItem(track, 0), b);
  EXPECT_FALSE(ValidatePtr(a, "MediaItem*"));
  EXPECT_TRUE(ValidatePtr(b, "MediaItem*"));
}

TEST_F(EditTest, DeleteFromAnotherTrackIsRefused) {
  auto first = host.AddTrack();
  auto second = host.AddTrack();
  MediaItem* item = first.Item(0.0, 1.0);
  EXPECT_FALSE(DeleteTrackMediaItem(second, item));
  EXPECT_EQ(CountTrackMediaItems(first), 1);
}

TEST_F(EditTest, MovedItemIsSortedIntoItsNewTrack) {
  auto from = host.AddTrack();
  auto to = host.AddTrack();
  to.Item(0.0, 1.0);
  to.Item(4.0, 1.0);
  MediaItem* moving = from.Item(2.0, 1.0).Selected();
  EXPECT_TRUE(MoveMediaItemToTrack(moving, to));
  EXPECT_EQ(CountTrackMediaItems(from), 0);
  EXPECT_EQ(GetTrackMediaItem(to, 1), moving);
  EXPECT_EQ(GetMediaItem_Track(moving), static_cast<MediaTrack*>(to));
  EXPECT_TRUE(IsMediaItemSelected(moving));
}

TEST_F(EditTest, TakesAnswerForTheirItem) {
  PCM_source* mono = host.MakeSource(44100, 1, {0.0f});
  auto item = host.AddTrack().Item(0.0, 1.0);
  EXPECT_EQ(GetActiveTake(item), nullptr);
  EXPECT_EQ(CountTakes(item), 0);
  item.Take().Take(mono).Take();
  EXPECT_EQ(CountTakes(item), 3);
  EXPECT_EQ(GetActiveTake(item), GetTake(item, 2));
  SetActiveTake(GetTake(item, 1));
  EXPECT_EQ(GetActiveTake(item), GetTake(item, 1));
  EXPECT_EQ(GetMediaItemTake_Source(GetTake(item, 1)), mono);
  EXPECT_EQ(GetMediaItemTake_Source(GetTake(item, 0)), nullptr);
  EXPECT_EQ(GetTake(item, 3), nullptr);
  EXPECT_EQ(GetMediaItemInfo_Value(item, "I_CURTAKE"), 1.0);
}

TEST_F(EditTest, PropertiesReadBackAsTheHostStoresThem) {
  auto track = host.AddTrack();
  MediaItem* item = track.Item(0.0, 1.0).Take();
  MediaItem_Take* take = GetActiveTake(item);

  EXPECT_TRUE(SetMediaItemInfo_Value(item, "B_MUTE", 0.5));
  EXPECT_EQ(GetMediaItemInfo_Value(item, "B_MUTE"), 1.0) << "mute is a flag";
  EXPECT_TRUE(SetMediaItemInfo_Value(item, "I_CUSTOMCOLOR", 0x1000000 | 0x123456));
  EXPECT_EQ(GetMediaItemInfo_Value(item, "I_CUSTOMCOLOR"), 0x1123456);
  EXPECT_TRUE(SetMediaItemInfo_Value(item, "D_POSITION", -0.005));
  EXPECT_EQ(GetMediaItemInfo_Value(item, "D_POSITION"), -0.005) << "handed on as given";
  EXPECT_TRUE(SetMediaItemTakeInfo_Value(take, "D_PLAYRATE", 1.5));
  EXPECT_EQ(GetMediaItemTakeInfo_Value(take, "D_PLAYRATE"), 1.5);

  EXPECT_TRUE(SetMediaTrackInfo_Value(track, "I_RECARM", 2.0));
  EXPECT_EQ(GetMediaTrackInfo_Value(track, "I_RECARM"), 2.0);
  EXPECT_EQ(GetMediaTrackInfo_Value(track, "I_FXEN"), 1.0);
  EXPECT_EQ(GetMediaTrackInfo_Value(track, "IP_TRACKNUMBER"), 1.0);
  EXPECT_FALSE(SetMediaTrackInfo_Value(track, "IP_TRACKNUMBER", 5.0)) << "read only";
}

TEST_F(EditTest, UnknownKeysAnswerZeroAndShowInTheCallLog) {
  auto track = host.AddTrack();
  MediaItem* item = track.Item(3.0, 1.0);
  EXPECT_EQ(GetMediaItemInfo_Value(item, "D_NOSUCHKEY"), 0.0);
  EXPECT_FALSE(SetMediaTrackInfo_Value(track, "P_NOPE", 1.0));
  const auto& log = host.CallLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].name, "GetMediaItemInfo_Value");
  EXPECT_NE(log[0].detail.find("D_NOSUCHKEY (unknown key)"), std::string::npos) << log[0].detail;
  EXPECT_NE(log[1].detail.find("(unknown key)"), std::string::npos) << log[1].detail;
}

// ---------------------------------------------------------------------------
// The host's own actions on the selection, as their listed names state.

struct ActionCase {
  const char* name;
  int command;
  int context;  // the cursor context
  hostsim::Range timeSelection;
  std::vector<hostsim::Range> firstTrack;  // its items afterwards
  std::vector<bool> selected;
  int tracks;
  std::vector<std::string> undo;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class HostAction : public HostTest, public ::testing::WithParamInterface<ActionCase> {};

// A selected track holding a selected item at 1..3 s and another at 5..6 s,
// and a track holding one item at 1..2 s.
TEST_P(HostAction, ActsOnTheSelectionAsItsNameSays) {
  const ActionCase& c = GetParam();
  host.AddTrack()
      .Selected()
      .Item(1.0, 2.0)
      .Source(100, 1, std::vector<float>(400, 0.25f))
      .Selected()
      .Track()
      .Item(5.0, 1.0);
  host.AddTrack().Item(1.0, 1.0);
  host.SetCursorContext(c.context);
  host.SetTimeSelection(c.timeSelection.start, c.timeSelection.end);

  host.Call("Main_OnCommand", [&] { Main_OnCommand(c.command, 0); });

  ASSERT_EQ(host.TrackCount(), c.tracks);
  const std::vector<ItemInfo> items = host.Items(0);
  ASSERT_EQ(items.size(), c.firstTrack.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_DOUBLE_EQ(items[i].position, c.firstTrack[i].start);
    EXPECT_DOUBLE_EQ(items[i].End(), c.firstTrack[i].end);
    EXPECT_EQ(items[i].selected, c.selected[i]);
  }
  EXPECT_EQ(host.UndoSteps(), c.undo);
}

const char* const kGlue = "Item: Glue items";
const char* const kGlueWhole = "Item: Glue items, ignoring time selection";
const char* const kRemove = "Item: Remove items";
const char* const kRemoveFocus = "Remove items/tracks/envelope points (depending on focus)";
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HostAction, ::testing::Values(
    ActionCase{"GlueIgnoringTheTimeSelection", 40362, -1, {1.5, 2.5}, {{1, 3}, {5, 6}},
               {true, false}, 2, {kGlueWhole}},
    ActionCase{"GlueInsideTheTimeSelection", 41588, -1, {1.5, 2.5},
               {{1, 1.5}, {1.5, 2.5}, {2.5, 3}, {5, 6}}, {false, true, false, false}, 2, {kGlue}},
    ActionCase{"GlueWithoutATimeSelection", 41588, -1, {0, 0}, {{1, 3}, {5, 6}}, {true, false}, 2,
               {kGlue}},
    ActionCase{"GlueLeavesAnItemOutsideTheTimeSelection", 41588, -1, {3.5, 4.5}, {{1, 3}, {5, 6}},
               {true, false}, 2, {kGlue}},
    ActionCase{"RemoveItemsWhateverTheFocus", 40006, 0, {0, 0}, {{5, 6}}, {false}, 2, {kRemove}},
    ActionCase{"DeleteWithTheFocusOnItems", 40697, 1, {0, 0}, {{5, 6}}, {false}, 2,
               {kRemoveFocus}},
    // The selected track goes with its items; the other track is now the first.
    ActionCase{"DeleteWithTheFocusOnTracks", 40697, 0, {0, 0}, {{1, 2}}, {false}, 1,
               {kRemoveFocus}},
    ActionCase{"DeleteWithAnUnknownFocusDoesNothing", 40697, -1, {0, 0}, {{1, 3}, {5, 6}},
               {true, false}, 2, {}}),
    PeloNome());
// clang-format on

// The glued item plays from its own new source what the item played.
TEST_F(SplitTest, GluedPartPlaysWhatThatPartOfTheItemPlayed) {
  std::vector<float> ramp(1000);
  for (std::size_t f = 0; f < ramp.size(); ++f) ramp[f] = static_cast<float>(f);
  MediaItem* item =
      host.AddTrack().Item(1.0, 2.0).Source(100, 1, ramp).StartOffset(3.0).Playrate(2.0).Selected();
  PCM_source* before = host.ItemOf(item).Active()->source;
  host.SetTimeSelection(1.5, 2.5);
  host.Call("Main_OnCommand", [] { Main_OnCommand(41588, 0); });

  const ItemInfo glued = host.Items(0)[1];
  ASSERT_NE(glued.Active(), nullptr);
  EXPECT_NE(glued.Active()->source, before);
  EXPECT_EQ(glued.Active()->startOffset, 0.0);
  EXPECT_EQ(glued.Active()->playrate, 1.0);
  EXPECT_EQ(GetMediaSourceLength(glued.Active()->source, nullptr), 1.0);
  AudioAccessor* accessor = CreateTakeAudioAccessor(GetActiveTake(glued.handle));
  std::vector<double> played(100);
  GetAudioAccessorSamples(accessor, 100, 1, 0.0, 100, played.data());
  DestroyAudioAccessor(accessor);
  // 0.5 s into the item at rate 2 is 4 s into the source: frame 400.
  for (int f = 0; f < 100; ++f) ASSERT_EQ(played[f], 400.0 + 2.0 * f) << "frame " << f;
}

// How the host glues several items of one track together its list does not
// say: a test that needs it plays the action itself.
TEST_F(SplitTest, GlueOfSeveralItemsOnOneTrackIsAFaultAndChangesNothing) {
  host.AddTrack().Item(1.0, 1.0).Take().Selected().Track().Item(3.0, 1.0).Take().Selected();
  std::vector<std::string> faults;
  host.SetFaultHandler([&](const std::string& f) { faults.push_back(f); });
  host.Call("Main_OnCommand", [] { Main_OnCommand(40362, 0); });
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("not modelled"), std::string::npos) << faults[0];
  host.ClearFaults();
  EXPECT_EQ(Positions(host.Items(0)), (std::vector<double>{1.0, 3.0}));
}

}  // namespace
