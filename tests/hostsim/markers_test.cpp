// Markers and regions: their own numbers, enumeration in position order, the
// region at a time, renaming (and clearing a name) and deletion.
#include <string>

#include "core/api_host.h"
#include "hostsim/fault_test.h"
#include "support/host_fixture.h"
#include "support/casos.h"

namespace {

class MarkerTest : public HostTest {};

TEST_F(MarkerTest, MarkersAndRegionsNumberThemselvesApart) {
  // Marker and region numbers are counted apart, so the first of each is 1.
  EXPECT_EQ(AddProjectMarker2(0, false, 1.0, 0.0, "m", -1, 0), 1);
  EXPECT_EQ(AddProjectMarker2(0, true, 2.0, 3.0, "r", -1, 0), 1);
  EXPECT_EQ(AddProjectMarker2(0, true, 4.0, 5.0, "r", -1, 0), 2);
  EXPECT_EQ(AddProjectMarker2(0, true, 6.0, 7.0, "r", 7, 0), 7) << "a free wanted number is kept";
  // With 1, 2 and 7 taken, the lowest free number is 3.
  EXPECT_EQ(AddProjectMarker2(0, true, 8.0, 9.0, "r", 7, 0), 3) << "a taken one is not";
  EXPECT_TRUE(DeleteProjectMarker(0, 2, true));
  EXPECT_EQ(AddProjectMarker2(0, true, 9.0, 9.5, "", -1, 0), 2) << "the lowest free number";
}

TEST_F(MarkerTest, EnumerationRunsInPositionOrderWhateverTheNumbers) {
  host.AddRegion(10.0, 12.0, "dez");
  host.AddMarker(3.0, "marca");
  // -1 asks for the next free number. dez took region 1, so dois becomes region 2, yet it
  // enumerates first because it starts earliest.
  host.AddRegion(2.0, 4.0, "dois", -1, 0x1000000 | 0xFF);
  int markers = -1;
  int regions = -1;
  // The total is returned and the two counts filled apart; both start at -1 to show each is
  // written.
  EXPECT_EQ(CountProjectMarkers(0, &markers, &regions), 3);
  EXPECT_EQ(markers, 1);
  EXPECT_EQ(regions, 2);

  bool isRegion = false;
  double start = 0.0;
  double end = 0.0;
  const char* name = nullptr;
  int number = 0;
  int color = 0;
  // Answers index+1 while an entry exists and 0 past the end; index 0 is the region starting at
  // 2.0.
  EXPECT_EQ(EnumProjectMarkers3(0, 0, &isRegion, &start, &end, &name, &number, &color), 1);
  EXPECT_TRUE(isRegion);
  EXPECT_EQ(start, 2.0);
  EXPECT_EQ(end, 4.0);
  EXPECT_STREQ(name, "dois");
  EXPECT_EQ(number, 2);
  EXPECT_EQ(color, 0x10000FF);
  // Null out-pointers are skipped and only the given ones are filled.
  EXPECT_EQ(EnumProjectMarkers(1, &isRegion, &start, nullptr, nullptr, nullptr), 2);
  EXPECT_FALSE(isRegion);
  EXPECT_EQ(start, 3.0);
  // Index 2 is dez at 10.0, region number 1.
  EXPECT_EQ(EnumProjectMarkers(2, nullptr, &start, &end, nullptr, &number), 3);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(EnumProjectMarkers(3, &isRegion, &start, &end, &name, &number), 0);
}

struct AtTimeCase {
  double time;
  int marker;  // enumeration indexes, -1 none
  int region;
};
void PrintTo(const AtTimeCase& c, std::ostream* os) { *os << "at " << c.time; }

class AtTime : public HostTest, public ::testing::WithParamInterface<AtTimeCase> {};

// Enumeration: 0 region 1..5, 1 marker at 2, 2 region 3..4 (inside the first), 3 region 6..8.
TEST_P(AtTime, LastMarkerAndRegionHoldingTheTime) {
  host.AddRegion(1.0, 5.0);
  host.AddMarker(2.0);
  host.AddRegion(3.0, 4.0);
  host.AddRegion(6.0, 8.0);
  // Start at 99 so a case expecting -1 proves the call wrote it.
  int marker = 99;
  int region = 99;
  GetLastMarkerAndCurRegion(0, GetParam().time, &marker, &region);
  EXPECT_EQ(marker, GetParam().marker);
  EXPECT_EQ(region, GetParam().region);
}

// Region 0 holds 1.0 from its start. At 3.5 inner region 2 wins, and at 4.0 it has ended, so an
// end bound is not held. At 5.0 no region holds; the marker at 2.0 stays the last from 2.0 on.
INSTANTIATE_TEST_SUITE_P(Cases, AtTime,
                         ::testing::Values(AtTimeCase{0.5, -1, -1}, AtTimeCase{1.0, -1, 0},
                                           AtTimeCase{2.0, 1, 0}, AtTimeCase{3.5, 1, 2},
                                           AtTimeCase{4.0, 1, 0}, AtTimeCase{5.0, 1, -1},
                                           AtTimeCase{7.0, 1, 3}),
                         PeloTexto());

TEST_F(MarkerTest, RenameKeepsNumberAndBoundsAndEmptyNameKeepsTheName) {
  host.AddRegion(1.0, 2.0, "velho", 4, 0x1000000);
  // Addressed by number 4 and kind region; the name changes and number and bounds stay.
  EXPECT_TRUE(SetProjectMarker3(0, 4, true, 1.0, 2.0, "novo", 0x1000000));
  EXPECT_EQ(host.Markers()[0].name, "novo");
  EXPECT_TRUE(SetProjectMarker3(0, 4, true, 1.0, 2.0, "", 0x1000000));
  EXPECT_EQ(host.Markers()[0].name, "novo") << "the host cannot clear a name this way";
  EXPECT_EQ(host.Markers()[0].number, 4);
  EXPECT_FALSE(SetProjectMarker3(0, 4, false, 1.0, 2.0, "x", 0)) << "marker 4 does not exist";
}

// nome labels the case; name, color and flags go to SetProjectMarker4; nameAfter and colorAfter
// are what the region holds afterwards.
struct Marker4Case {
  const char* nome;
  const char* name;
  int color;
  int flags;
  const char* nameAfter;
  int colorAfter;
};
void PrintTo(const Marker4Case& c, std::ostream* os) { *os << c.nome; }

class SetProjectMarker4Test : public HostTest, public ::testing::WithParamInterface<Marker4Case> {};

// "color should be 0 to not change, or ColorToNative(r,g,b)|0x1000000, flags&1
// to clear name"; the bounds move and the number stays, as with SetProjectMarker3.
TEST_P(SetProjectMarker4Test, SetsBoundsNameAndColourAsTheHelpSays) {
  const Marker4Case& c = GetParam();
  // A non-zero starting colour, so a colour of 0 can be seen to leave it unchanged.
  host.AddRegion(1.0, 2.0, "velho", 4, 0x1000123);
  EXPECT_TRUE(SetProjectMarker4(0, 4, true, 1.5, 3.0, c.name, c.color, c.flags));
  const auto markers = host.Markers();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].name, c.nameAfter);
  EXPECT_EQ(markers[0].color, c.colorAfter);
  EXPECT_EQ(markers[0].number, 4);
  EXPECT_EQ(markers[0].position, 1.5);
  EXPECT_EQ(markers[0].end, 3.0);
}

// flag 1 clears the name with an empty name or nullptr alike, and colour 0 keeps the old colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetProjectMarker4Test,
    ::testing::Values(Marker4Case{"renames", "novo", 0, 0, "novo", 0x1000123},
                      Marker4Case{"emptyNameKeepsTheName", "", 0, 0, "velho", 0x1000123},
                      Marker4Case{"flag1ClearsTheName", "", 0, 1, "", 0x1000123},
                      Marker4Case{"flag1ClearsWithoutAName", nullptr, 0, 1, "", 0x1000123},
                      Marker4Case{"colourSet", "novo", 0x10000FF, 0, "novo", 0x10000FF}),
    PeloNome());

TEST_F(MarkerTest, SetProjectMarker4AddressesNumberAndKind) {
  host.AddRegion(1.0, 2.0, "r", 4);
  // Kind must match too: marker 4 does not exist, so false, and the region's name is untouched.
  EXPECT_FALSE(SetProjectMarker4(0, 4, false, 1.0, 2.0, "", 0, 1)) << "marker 4 does not exist";
  EXPECT_EQ(host.Markers()[0].name, "r");
}

using SetProjectMarker4FaultTest = FaultTest;

// The help names flags&1 alone, and not what a name handed with it does.
TEST_F(SetProjectMarker4FaultTest, WhatTheHelpDoesNotSayIsAFaultAndChangesNothing) {
  host.AddRegion(1.0, 2.0, "velho", 4, 0x1000123);
  // Flags other than 1, and a name handed with flag 1, are each refused with false and one fault;
  // neither call moves the bounds.
  EXPECT_FALSE(SetProjectMarker4(0, 4, true, 1.5, 3.0, "novo", 0, 2));
  EXPECT_TRUE(OneFault({"SetProjectMarker4", "flags 2", "not modelled"}));
  EXPECT_FALSE(SetProjectMarker4(0, 4, true, 1.5, 3.0, "novo", 0, 1));
  EXPECT_TRUE(OneFault({"SetProjectMarker4", "novo", "flags&1", "not modelled"}));
  const auto markers = host.Markers();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].name, "velho");
  EXPECT_EQ(markers[0].position, 1.0);
  EXPECT_EQ(markers[0].end, 2.0);
}

TEST_F(MarkerTest, DeletionAddressesNumberAndKindAndCanBeRefused) {
  host.AddMarker(1.0, "m", 1);
  host.AddRegion(2.0, 3.0, "r", 1);
  // While refusing, deletion answers false and both entries stay.
  host.RefuseMarkerDeletion(true);
  EXPECT_FALSE(DeleteProjectMarker(0, 1, true));
  EXPECT_EQ(host.Markers().size(), 2u);
  host.RefuseMarkerDeletion(false);
  // Number 1 with isRegion true removes only the region, leaving marker 1; asking again finds no
  // region 1.
  EXPECT_TRUE(DeleteProjectMarker(0, 1, true));
  ASSERT_EQ(host.Markers().size(), 1u);
  EXPECT_FALSE(host.Markers()[0].isRegion);
  EXPECT_FALSE(DeleteProjectMarker(0, 1, true));
}

}  // namespace
