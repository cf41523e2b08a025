// Take audio accessors: item-relative time through the take's start offset and
// rate, silence outside the item and the source, channels, failing reads and
// the accessors' lifetime.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/api_host.h"
#include "hostsim/fault_test.h"
#include "support/casos.h"

namespace {

// A mono source at 100 Hz whose sample n holds n, so a read shows which source
// frames it reached.
PCM_source* Ramp(hostsim::Host& host, std::int64_t frames, int rate = 100) {
  return host.MakeSource(rate, 1, frames, [](std::int64_t f, int) { return static_cast<float>(f); });
}

std::vector<double> Read(AudioAccessor* accessor, int rate, int channels, double start, int frames,
                         int* result = nullptr) {
  std::vector<double> buffer(static_cast<std::size_t>(frames) * channels, -99.0);
  const int r = GetAudioAccessorSamples(accessor, rate, channels, start, frames, buffer.data());
  if (result) *result = r;
  return buffer;
}

class AccessorTest : public FaultTest {};

struct MappingCase {
  const char* name;
  double startOffset;
  double playrate;
  double readAt;
  std::vector<double> expected;  // 4 frames at 100 Hz
  double itemLength = 0.5;
};
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class AccessorMapping : public FaultTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(AccessorMapping, ReadsTheSourceFramesTheTakePlays) {
  const MappingCase& c = GetParam();
  auto item = host.AddTrack()
                  .Item(10.0, c.itemLength)
                  .Take(Ramp(host, 100))
                  .StartOffset(c.startOffset)
                  .Playrate(c.playrate);
  AudioAccessor* accessor = CreateTakeAudioAccessor(item.ActiveTake());
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(GetAudioAccessorStartTime(accessor), 0.0) << "time 0 is the item's start";
  EXPECT_EQ(Read(accessor, 100, 1, c.readAt, 4), c.expected) << c.name;
  DestroyAudioAccessor(accessor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessorMapping,
    ::testing::Values(MappingCase{"plain", 0.0, 1.0, 0.0, {0, 1, 2, 3}},
                      MappingCase{"start offset", 0.2, 1.0, 0.0, {20, 21, 22, 23}},
                      MappingCase{"later in the item", 0.2, 1.0, 0.1, {30, 31, 32, 33}},
                      MappingCase{"double rate", 0.0, 2.0, 0.0, {0, 2, 4, 6}},
                      MappingCase{"half rate", 0.1, 0.5, 0.0, {10, 10, 11, 11}},
                      // Nothing is written from the item's end on (-99: the caller's).
                      MappingCase{"past the item's end", 0.0, 1.0, 0.48, {48, 49, -99, -99}},
                      MappingCase{"before the item", 0.0, 1.0, -0.02, {0, 0, 0, 1}},
                      // -0.02 s is a hair more than 2 frames before the item,
                      // within the slack: frame 2 is the item's first.
                      MappingCase{"before the item, into the source", 0.1, 1.0, -0.02,
                                  {0, 0, 10, 11}},
                      // Item and read 2^34 frames from the start, where doubles
                      // are 3.8e-6 frames apart: the length 171798692.02 s is
                      // 17179869202.00000107 frames, which a rounded product
                      // makes a whole number. Frame 2 starts more than the
                      // slack before the item's end and is read, as near time 0.
                      MappingCase{"far into a long item", -171798692.0, 1.0, 171798692.0,
                                  {0, 1, 2, -99}, 171798692.02},
                      MappingCase{"past the source's end", 0.98, 1.0, 0.0, {98, 99, 0, 0}}),
    PeloNome());

TEST_F(AccessorTest, AnswersOneWhenTheSpanTouchesTheItemAndZeroOutsideIt) {
  auto item = host.AddTrack().Item(0.0, 0.5).Take(Ramp(host, 10));
  AudioAccessor* accessor = CreateTakeAudioAccessor(item.ActiveTake());
  int result = -1;
  EXPECT_EQ(Read(accessor, 100, 1, 0.3, 2, &result), (std::vector<double>{0, 0}))
      << "inside the item but past the source: silence";
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Read(accessor, 100, 1, 0.6, 2, &result), (std::vector<double>{-99, -99}))
      << "past the item's end nothing is written";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Read(accessor, 100, 1, std::nan(""), 2, &result), (std::vector<double>{0, 0}))
      << "a time that is no number: silence";
  EXPECT_EQ(result, 0);
  DestroyAudioAccessor(accessor);
}

TEST_F(AccessorTest, FillsFramesInterleavedAndSilencesChannelsTheSourceLacks) {
  PCM_source* stereo = host.MakeSource(100, 2, {1, -1, 2, -2, 3, -3});
  auto item = host.AddTrack().Item(0.0, 1.0).Take(stereo);
  AudioAccessor* accessor = CreateTakeAudioAccessor(item.ActiveTake());
  EXPECT_EQ(Read(accessor, 100, 2, 0.0, 3), (std::vector<double>{1, -1, 2, -2, 3, -3}));
  EXPECT_EQ(Read(accessor, 100, 1, 0.0, 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Read(accessor, 100, 3, 0.0, 2), (std::vector<double>{1, -1, 0, 2, -2, 0}));
  DestroyAudioAccessor(accessor);
}

TEST_F(AccessorTest, SourceReportingNoRateOrChannelsIsReadAtWhatIsAskedFor) {
  PCM_source* unknown = host.MakeSource(0, 0, {5, 6, 7, 8});
  auto item = host.AddTrack().Item(0.0, 1.0).Take(unknown);
  EXPECT_EQ(GetMediaSourceSampleRate(unknown), 0);
  EXPECT_EQ(GetMediaSourceNumChannels(unknown), 0);
  AudioAccessor* accessor = CreateTakeAudioAccessor(item.ActiveTake());
  EXPECT_EQ(Read(accessor, 4, 2, 0.0, 2), (std::vector<double>{5, 6, 7, 8}));
  DestroyAudioAccessor(accessor);
}

TEST_F(AccessorTest, FailingReadsAnswerZeroAndLeaveNoSilenceBehind) {
  auto item = host.AddTrack().Item(0.0, 1.0).Take(host.MakeSource(100, 1, std::vector<float>(100)));
  AudioAccessor* accessor = CreateTakeAudioAccessor(item.ActiveTake());
  host.FailAccessorReads(true);
  int result = -1;
  const std::vector<double> buffer = Read(accessor, 100, 1, 0.0, 4, &result);
  EXPECT_EQ(result, 0);
  EXPECT_NE(buffer, std::vector<double>(4, 0.0)) << "a caller must not take it for silence";
  host.FailAccessorReads(false);
  EXPECT_EQ(Read(accessor, 100, 1, 0.0, 4, &result), std::vector<double>(4, 0.0));
  EXPECT_EQ(result, 1);
  DestroyAudioAccessor(accessor);
}

TEST_F(AccessorTest, TakeWithoutSourceGivesNoAccessor) {
  auto item = host.AddTrack().Item(0.0, 1.0).Take();
  EXPECT_EQ(CreateTakeAudioAccessor(item.ActiveTake()), nullptr);
  EXPECT_EQ(host.AccessorsCreated(), 0);
}

TEST_F(AccessorTest, AccessorLeftAliveByACallIsAFaultNamingTheCall) {
  auto item = host.AddTrack().Item(0.0, 1.0).Take(Ramp(host, 100));
  host.Call("Lumora_AutoSplit", [&] { CreateTakeAudioAccessor(item.ActiveTake()); });
  EXPECT_TRUE(OneFault({"Lumora_AutoSplit", "accessor"}));
  EXPECT_EQ(host.LiveAccessors(), 0);
}

TEST_F(AccessorTest, DestroyingTwiceOrReadingADeletedItemIsAFault) {
  auto item = host.AddTrack().Item(0.0, 1.0).Take(Ramp(host, 100));
  AudioAccessor* accessor = CreateTakeAudioAccessor(item.ActiveTake());
  DeleteTrackMediaItem(GetTrack(0, 0), item);
  int result = -1;
  Read(accessor, 100, 1, 0.0, 4, &result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(OneFault({"GetAudioAccessorSamples", "deleted"}));
  DestroyAudioAccessor(accessor);
  DestroyAudioAccessor(accessor);
  EXPECT_TRUE(OneFault({"DestroyAudioAccessor", "stale AudioAccessor*"}));
}

TEST_F(AccessorTest, SourceLengthFollowsTheDataUnlessSet) {
  PCM_source* source = Ramp(host, 250);
  bool inBeats = true;
  EXPECT_EQ(GetMediaSourceLength(source, &inBeats), 2.5);
  EXPECT_FALSE(inBeats);
  host.SetSourceLength(source, 30.0);
  EXPECT_EQ(GetMediaSourceLength(source, &inBeats), 30.0);
}

}  // namespace
