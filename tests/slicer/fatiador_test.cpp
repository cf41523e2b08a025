// The silence slicer against the simulated host, on synthetic audio built
// from runs of loud and quiet frames.
#include "slicer/fatiador.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/api_host.h"
#include "hostsim/hostsim.h"
#include "support/casos.h"
#include "support/host_fixture.h"
#include "support/pasta_temporaria.h"

namespace {

constexpr double kTol = 1e-9;
constexpr float kAlto = 0.5f;
constexpr float kQuieto = 0.001f;  // -60 dB: room noise, far below every floor used here

// A run of frames: every channel (or only `canal`) alternates between
// +amplitude and -amplitude, so a window's peak is exactly the amplitude.
struct Trecho {
  int frames;
  float amplitude;
  int canal = -1;
};

std::vector<float> Sinal(const std::vector<Trecho>& trechos, int canais = 1) {
  std::vector<float> amostras;
  for (const Trecho& t : trechos) {
    for (int f = 0; f < t.frames; ++f) {
      const float v = (f % 2 == 0) ? t.amplitude : -t.amplitude;
      for (int c = 0; c < canais; ++c) amostras.push_back(t.canal < 0 || t.canal == c ? v : 0.0f);
    }
  }
  return amostras;
}

int TotalFrames(const std::vector<Trecho>& trechos) {
  int total = 0;
  for (const Trecho& t : trechos) total += t.frames;
  return total;
}

// A kept slice, in frames of the item's audio.
struct Pedaco {
  int inicio;
  int fim;
};

class FatiadorTest : public HostTest {
 protected:
  bool Fatiar(bool fecharLacunas = false, int blocoMs = 55, double thresholdDb = -37.0) {
    return Call("Lumora_AutoSplit",
                [&] { return Lumora_AutoSplit(fecharLacunas, blocoMs, thresholdDb); });
  }

  // A selected item holding exactly the given audio.
  hostsim::ItemRef ItemComAudio(hostsim::TrackRef faixa, double posicao, int taxa, int canais,
                                const std::vector<Trecho>& trechos) {
    const double comprimento = static_cast<double>(TotalFrames(trechos)) / taxa;
    return faixa.Item(posicao, comprimento).Source(taxa, canais, Sinal(trechos, canais)).Selected();
  }

  void EsperarPedacos(int faixa, double posicao, int taxa, const std::vector<Pedaco>& esperados) {
    const std::vector<hostsim::ItemInfo> itens = host.Items(faixa);
    ASSERT_EQ(itens.size(), esperados.size());
    for (std::size_t i = 0; i < itens.size(); ++i) {
      SCOPED_TRACE("slice " + std::to_string(i));
      EXPECT_NEAR(itens[i].position, posicao + static_cast<double>(esperados[i].inicio) / taxa,
                  kTol);
      EXPECT_NEAR(itens[i].length,
                  static_cast<double>(esperados[i].fim - esperados[i].inicio) / taxa, kTol);
      EXPECT_TRUE(itens[i].selected);
    }
  }
};

// ---------------------------------------------------------------------------
// Where the cuts fall.

struct CasoCorte {
  const char* nome;
  std::vector<Trecho> trechos;
  std::vector<Pedaco> pedacos;  // empty: the item stays whole
  int blocoMs = 55;
  double thresholdDb = -37.0;
  int taxa = 44100;
  int canais = 1;
};
void PrintTo(const CasoCorte& c, std::ostream* os) { *os << c.nome; }

class CorteTest : public FatiadorTest, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(CorteTest, KeepsTheSoundBetweenTheSilencesItCuts) {
  const CasoCorte& c = GetParam();
  const double posicao = 1.25;
  MediaItem* original =
      ItemComAudio(host.AddTrack(), posicao, c.taxa, c.canais, c.trechos).handle();
  const int total = TotalFrames(c.trechos);

  EXPECT_TRUE(Fatiar(false, c.blocoMs, c.thresholdDb));

  if (c.pedacos.empty()) {
    EsperarPedacos(0, posicao, c.taxa, {{0, total}});
    EXPECT_EQ(host.Items(0)[0].handle, original);
    EXPECT_EQ(host.CountCalls("SplitMediaItem"), 0);
    EXPECT_EQ(host.CountCalls("DeleteTrackMediaItem"), 0);
  } else {
    EsperarPedacos(0, posicao, c.taxa, c.pedacos);
    // The item handle keeps the first slice unless a leading silence was cut
    // away through it.
    EXPECT_EQ(host.IsLive(original), c.pedacos.front().inicio == 0);
  }
  EXPECT_EQ(host.AccessorsCreated(), 1);
}

// At 44,100 Hz a window is 441 frames and 55 ms needs 2426 quiet frames: six
// whole quiet windows (2646 frames); five (2205) are not enough.
const Trecho kSom{4410, kAlto};
// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, CorteTest, ::testing::Values(
    CasoCorte{"SilentThroughout", {{8820, kQuieto}}, {}},
    CasoCorte{"LoudThroughout", {{8820, kAlto}}, {}},
    CasoCorte{"TwoQuietWindowsBeforeTheSoundAreCut", {{882, kQuieto}, kSom}, {{882, 5292}}},
    CasoCorte{"TwoQuietWindowsInsideTheSoundStay", {kSom, {882, kQuieto}, kSom}, {}},
    CasoCorte{"FiveQuietWindowsInsideStay", {kSom, {2205, kQuieto}, kSom}, {}},
    CasoCorte{"SixQuietWindowsInsideAreCut", {kSom, {2646, kQuieto}, kSom},
              {{0, 4410}, {7056, 11466}}},
    // Sound ends 100 frames into window 10 and returns 3 frames into window
    // 16: both windows are loud, the six between them are cut.
    CasoCorte{"CutsFollowTheWindowGrid", {{4510, kAlto}, {3000, kQuieto}, kSom},
              {{0, 4851}, {7497, 11920}}},
    CasoCorte{"TrailingQuietUnderOneMillisecondStays", {kSom, {20, kQuieto}}, {}},
    CasoCorte{"TrailingQuietIsCutWhateverItsLength", {kSom, {882, kQuieto}}, {{0, 4410}}},
    // One quiet window is 10 ms: more than the 1 ms below which nothing is cut.
    CasoCorte{"OneQuietWindowBeforeTheSoundIsCut", {{441, kQuieto}, kSom}, {{441, 4851}}},
    CasoCorte{"SeveralSilencesFromLastToFirst",
              {{882, kQuieto}, kSom, {2646, kQuieto}, kSom, {2646, kQuieto}, kSom, {882, kQuieto}},
              {{882, 5292}, {7938, 12348}, {14994, 19404}}},
    CasoCorte{"BlockZeroMeans55Cut", {kSom, {2646, kQuieto}, kSom}, {{0, 4410}, {7056, 11466}}, 0},
    CasoCorte{"BlockZeroMeans55Kept", {kSom, {2205, kQuieto}, kSom}, {}, 0},
    CasoCorte{"NegativeBlockMeans55Cut", {kSom, {2646, kQuieto}, kSom}, {{0, 4410}, {7056, 11466}},
              -5},
    CasoCorte{"NegativeBlockMeans55Kept", {kSom, {2205, kQuieto}, kSom}, {}, -5},
    CasoCorte{"Block100NeedsTenWindows", {kSom, {4410, kQuieto}, kSom}, {{0, 4410}, {8820, 13230}},
              100},
    CasoCorte{"Block100KeepsNineWindows", {kSom, {3969, kQuieto}, kSom}, {}, 100},
    // 48,000 Hz: windows of 480 frames, 55 ms = 2640 frames.
    CasoCorte{"At48kSixWindowsAreCut", {{4800, kAlto}, {2880, kQuieto}, {4800, kAlto}},
              {{0, 4800}, {7680, 12480}}, 55, -37.0, 48000},
    CasoCorte{"At48kFiveWindowsStay", {{4800, kAlto}, {2400, kQuieto}, {4800, kAlto}}, {}, 55, -37.0,
              48000},
    // The silence ends 5 ms (240 frames) before the item's end: farther than
    // the 1 ms that snaps a cut onto the edge, so those 5 ms of sound stay.
    CasoCorte{"SoundFiveMillisecondsBeforeTheEndStays",
              {{4800, kAlto}, {4800, kQuieto}, {240, kAlto}}, {{0, 4800}, {9600, 9840}}, 55, -37.0,
              48000},
    // 22,050 Hz: windows of 220 frames, 55 ms = 1213 frames.
    CasoCorte{"At22kSixWindowsAreCut", {{2200, kAlto}, {1320, kQuieto}, {2200, kAlto}},
              {{0, 2200}, {3520, 5720}}, 55, -37.0, 22050},
    // 50 Hz: a hundredth of a second is half a frame, so a window is one
    // frame; 55 ms = 3 frames.
    CasoCorte{"At50HzAWindowIsOneFrame", {{5, kAlto}, {3, kQuieto}, {5, kAlto}},
              {{0, 5}, {8, 13}}, 55, -37.0, 50},
    // 500 Hz: windows of 5 frames, and a frame (2 ms) is more than the 1 ms
    // below which nothing is cut. The last window is cut short by the item's
    // end; it still ends where the item does.
    CasoCorte{"At500HzATrailingQuietFrameIsCut", {{25, kAlto}, {1, kQuieto}}, {{0, 25}}, 55, -37.0,
              500},
    CasoCorte{"At500HzALoudShortLastWindowKeepsItsLastFrame", {{27, kAlto}}, {}, 55, -37.0, 500},
    CasoCorte{"StereoLoudOnOneChannelIsSound",
              {{882, kQuieto}, {4410, kAlto, 1}, {2646, kQuieto}, {4410, kAlto, 0}},
              {{882, 5292}, {7938, 12348}}, 55, -37.0, 44100, 2},
    // -20 dB is an amplitude of 0.1.
    CasoCorte{"JustBelowTheFloorIsQuiet", {kSom, {2646, 0.0999f}, kSom},
              {{0, 4410}, {7056, 11466}}, 55, -20.0},
    CasoCorte{"JustAboveTheFloorIsSound", {kSom, {2646, 0.1001f}, kSom}, {}, 55, -20.0},
    // 0 dB is an amplitude of exactly 1.0: a peak on the floor is sound.
    CasoCorte{"PeakEqualToTheFloorIsSound", {{882, kQuieto}, {4410, 1.0f}, {882, kQuieto}},
              {{882, 5292}}, 55, 0.0},
    // Windows run on across the reading blocks of 65536 frames: window 148
    // spans the first block's end and is loud.
    CasoCorte{"WindowsRunAcrossBlocks", {{65000, kAlto}, {5000, kQuieto}, {62300, kAlto}},
              {{0, 65268}, {69678, 132300}}},
    // A block of 2^31-1 ms is longer than any item: only the edges go.
    CasoCorte{"HugeBlockCutsOnlyTheEdges",
              {{882, kQuieto}, kSom, {26460, kQuieto}, kSom, {882, kQuieto}}, {{882, 36162}},
              INT_MAX}),
    PeloNome());
// clang-format on

// ---------------------------------------------------------------------------
// The call as the host sees it.

TEST_F(FatiadorTest, NoSelectionShowsMessageReturnsFalseAndOpensNoUndoBlock) {
  host.AddTrack().Item(0.0, 1.0);  // not selected
  EXPECT_FALSE(Fatiar());
  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.MessageBoxes()[0].text, "Selecione itens de audio.");
  EXPECT_EQ(host.MessageBoxes()[0].caption, "A.SPLIT");
  EXPECT_EQ(host.MessageBoxes()[0].type, 0);
  EXPECT_TRUE(host.UndoSteps().empty());
  EXPECT_EQ(host.CountCalls("Undo_BeginBlock2"), 0);
  EXPECT_EQ(host.CountCalls("PreventUIRefresh"), 0);
}

TEST_F(FatiadorTest, ItemsAllPassedOverStillMakeOneNamedUndoStep) {
  hostsim::TrackRef faixa = host.AddTrack();
  faixa.Item(0.0, 1.0).Selected();                                             // no take
  faixa.Item(2.0, 0.049).Source(44100, 1, Sinal({{2161, kAlto}})).Selected();  // too short
  faixa.Item(3.0, 1.0).Take().Selected();                                      // no audio

  EXPECT_TRUE(Fatiar(false));
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Fatiador Preview"});
  EXPECT_EQ(host.Items(0).size(), 3u);
  EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(FatiadorTest, ItemShorterThanFiftyMillisecondsIsNeverAnalysed) {
  hostsim::TrackRef faixa = host.AddTrack();
  ItemComAudio(faixa, 0.0, 44100, 1, {{882, kQuieto}, {1279, kAlto}});  // 0.049 s
  EXPECT_TRUE(Fatiar());
  EXPECT_EQ(host.AccessorsCreated(), 0);
  EXPECT_EQ(host.Items(0).size(), 1u);

  ItemComAudio(faixa, 1.0, 44100, 1, {{882, kQuieto}, {1323, kAlto}});  // 0.05 s
  EXPECT_TRUE(Fatiar());
  EXPECT_EQ(host.AccessorsCreated(), 1);  // only the second item
}

TEST_F(FatiadorTest, UndoBlockAndSuspendedRedrawFrameEveryChange) {
  ItemComAudio(host.AddTrack(), 0.0, 44100, 1, {{882, kQuieto}, {4410, kAlto}, {882, kQuieto}});
  EXPECT_TRUE(Fatiar(true));

  const std::vector<hostsim::CallRecord>& chamadas = host.CallLog();
  ASSERT_GE(chamadas.size(), 6u);
  EXPECT_EQ(chamadas[0].name, "CountSelectedMediaItems");
  EXPECT_EQ(chamadas[1].name, "Undo_BeginBlock2");
  EXPECT_EQ(chamadas[2].name, "PreventUIRefresh");
  EXPECT_EQ(chamadas[2].detail, "1");
  const std::size_t n = chamadas.size();
  EXPECT_EQ(chamadas[n - 3].name, "PreventUIRefresh");
  EXPECT_EQ(chamadas[n - 3].detail, "-1");
  EXPECT_EQ(chamadas[n - 2].name, "UpdateArrange");
  EXPECT_EQ(chamadas[n - 1].name, "Undo_EndBlock2");
  EXPECT_EQ(chamadas[n - 1].detail, "\"Fatiador Preview\" -1");
  EXPECT_EQ(host.CountCalls("UpdateArrange"), 1);
  EXPECT_EQ(host.UndoSteps(), std::vector<std::string>{"Fatiador Preview"});
}

TEST_F(FatiadorTest, AccessorIsReleasedBeforeTheItemIsCut) {
  ItemComAudio(host.AddTrack(), 0.0, 44100, 1, {{4410, kAlto}, {2646, kQuieto}, {4410, kAlto}});
  EXPECT_TRUE(Fatiar());
  const std::vector<std::string> chamadas = host.Calls();
  std::size_t destruido = chamadas.size(), primeiroCorte = chamadas.size();
  for (std::size_t i = 0; i < chamadas.size(); ++i) {
    if (chamadas[i] == "DestroyAudioAccessor" && destruido == chamadas.size()) destruido = i;
    if (chamadas[i] == "SplitMediaItem" && primeiroCorte == chamadas.size()) primeiroCorte = i;
  }
  EXPECT_LT(destruido, primeiroCorte);
  EXPECT_EQ(host.LiveAccessors(), 0);
}

// The slices a cut leaves are not cut again in the same call, and items
// that were not selected are left alone.
TEST_F(FatiadorTest, SlicesOnlyTheItemsSelectedAtTheStart) {
  hostsim::TrackRef faixa = host.AddTrack();
  const std::vector<Trecho> fala = {{4410, kAlto}, {2646, kQuieto}, {4410, kAlto}};
  ItemComAudio(faixa, 0.0, 44100, 1, fala);
  faixa.Item(5.0, 11466.0 / 44100).Source(44100, 1, Sinal(fala));  // not selected
  hostsim::TrackRef outra = host.AddTrack();
  ItemComAudio(outra, 0.0, 44100, 1, fala);

  EXPECT_TRUE(Fatiar());
  EXPECT_EQ(host.Items(0).size(), 3u);
  EXPECT_EQ(host.Items(1).size(), 2u);
  EXPECT_EQ(host.AccessorsCreated(), 2);
  EXPECT_FALSE(host.Items(0)[2].selected);
  EXPECT_NEAR(host.Items(0)[2].length, 11466.0 / 44100, kTol);
}

// The accessor's time 0 is the item's start: a take that starts into its
// source is cut where its own audio is quiet.
TEST_F(FatiadorTest, TakeStartOffsetIsHonouredThroughTheAccessor) {
  const std::vector<Trecho> fonte = {
      {44100, kQuieto}, {4410, kAlto}, {2646, kQuieto}, {4410, kAlto}};
  host.AddTrack()
      .Item(3.0, 11466.0 / 44100)
      .Source(44100, 1, Sinal(fonte))
      .StartOffset(1.0)
      .Selected();
  EXPECT_TRUE(Fatiar());
  EsperarPedacos(0, 3.0, 44100, {{0, 4410}, {7056, 11466}});
}

TEST_F(FatiadorTest, BlockTheHostCannotReadCountsAsSilence) {
  ItemComAudio(host.AddTrack(), 0.0, 44100, 1, {{4410, kAlto}, {2646, kQuieto}, {4410, kAlto}});
  host.FailAccessorReads(true);
  EXPECT_TRUE(Fatiar());
  EXPECT_EQ(host.Items(0).size(), 1u);
  EXPECT_EQ(host.CountCalls("SplitMediaItem"), 0);
}

// Only the second of three blocks fails, leaving a loud pattern behind: the
// slicer must treat it as silence and cut it out, not as sound.
decltype(GetAudioAccessorSamples) LeituraOriginal = nullptr;
int LeituraFalhaNoSegundoBloco(AudioAccessor* acessor, int taxa, int canais, double inicio,
                               int frames, double* buffer) {
  if (std::fabs(inicio - 65536.0 / taxa) < 1e-9) {
    for (int i = 0; i < frames * canais; ++i) buffer[i] = 0.75;
    return 0;
  }
  return LeituraOriginal(acessor, taxa, canais, inicio, frames, buffer);
}

TEST_F(FatiadorTest, OneUnreadableBlockIsCutAsSilence) {
  ItemComAudio(host.AddTrack(), 0.0, 44100, 1, {{132300, kAlto}});
  LeituraOriginal = GetAudioAccessorSamples;
  GetAudioAccessorSamples = &LeituraFalhaNoSegundoBloco;
  EXPECT_TRUE(Fatiar());
  GetAudioAccessorSamples = LeituraOriginal;
  // Windows 148 and 297 hold both read and unread frames and stay loud.
  EsperarPedacos(0, 0.0, 44100, {{0, 65709}, {130977, 132300}});
}

// 2.007 s at 8000 Hz is 16056.000000000002 frames: the last of the 16057 frames
// read lies past the item's end, where the host writes nothing and the
// buffer still holds the loud item read before.
TEST_F(FatiadorTest, ReadPastTheItemsEndAfterALoudItemKeepsTheTrailingSilenceCut) {
  ItemComAudio(host.AddTrack(), 0.0, 8000, 1, {{24000, kAlto}});
  host.AddTrack()
      .Item(5.0, 2.007)
      .Source(8000, 1, Sinal({{8000, kAlto}, {8056, kQuieto}}))
      .Selected();
  EXPECT_TRUE(Fatiar());
  EsperarPedacos(0, 0.0, 8000, {{0, 24000}});
  EsperarPedacos(1, 5.0, 8000, {{0, 8000}});
}

// ---------------------------------------------------------------------------
// Faults the slicer mends.

// A host that refuses one split (a locked item, say): with no cut at the
// silence's end, the sound after it must not be deleted with the silence.
double CorteRecusado = 0.0;
decltype(SplitMediaItem) CorteOriginal = nullptr;
MediaItem* CorteComRecusa(MediaItem* item, double tempo) {
  if (std::fabs(tempo - CorteRecusado) < 1e-9) return nullptr;
  return CorteOriginal(item, tempo);
}

struct CasoRecusa {
  const char* nome;
  std::vector<Trecho> trechos;
  int frameRecusado;
  std::vector<Pedaco> pedacos;
};
void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

class RecusaCorteTest : public FatiadorTest, public ::testing::WithParamInterface<CasoRecusa> {
 protected:
  void TearDown() override {
    SplitMediaItem = CorteOriginal;
    HostTest::TearDown();
  }
};

TEST_P(RecusaCorteTest, RefusedSplitAtSilenceEndKeepsTheSoundAfterIt) {
  const CasoRecusa& c = GetParam();
  ItemComAudio(host.AddTrack(), 2.0, 44100, 1, c.trechos);
  CorteRecusado = 2.0 + c.frameRecusado / 44100.0;
  CorteOriginal = SplitMediaItem;
  SplitMediaItem = &CorteComRecusa;
  EXPECT_TRUE(Fatiar());
  EsperarPedacos(0, 2.0, 44100, c.pedacos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaCorteTest,
    ::testing::Values(
        CasoRecusa{
            "InnerSilence", {{4410, kAlto}, {2646, kQuieto}, {4410, kAlto}}, 7056, {{0, 11466}}},
        // The leading silence would be deleted through the item handle, which
        // then still holds the first sound.
        CasoRecusa{"LeadingSilence",
                   {{882, kQuieto}, {4410, kAlto}, {2646, kQuieto}, {4410, kAlto}},
                   882,
                   {{0, 5292}, {7938, 12348}}},
        CasoRecusa{"OnlyThatSilenceStays",
                   {{4410, kAlto}, {2646, kQuieto}, {4410, kAlto}, {2646, kQuieto}, {4410, kAlto}},
                   7056,
                   {{0, 11466}, {14112, 18522}}}),
    PeloNome());

// More frames than a block's start can be asked for exactly in seconds (2^53),
// or a length that is no number: left untouched, not read at the wrong times.
// 2^53 frames are still read; here the host fails every read ("-1 on
// error"), so such an item stops at its first block and stays whole too.
// Counts past 32 bits are read: the sparse recording of 13.5 hours in
// tests/e2e slices past frame 2^31.
struct CasoComprimento {
  const char* nome;
  double comprimento;
  bool lido = false;
};
void PrintTo(const CasoComprimento& c, std::ostream* os) { *os << c.nome; }

class ComprimentoForaTest : public FatiadorTest,
                            public ::testing::WithParamInterface<CasoComprimento> {};

int LeituraSempreComErro(AudioAccessor* acessor, int taxa, int canais, double inicio, int frames,
                         double* buffer) {
  LeituraOriginal(acessor, taxa, canais, inicio, frames, buffer);
  return -1;
}

TEST_P(ComprimentoForaTest, ItemIsLeftUntouched) {
  const double comprimento = GetParam().comprimento;
  MediaItem* item = host.AddTrack()
                        .Item(0.0, 1.0)
                        .Source(44100, 1, Sinal({{882, kQuieto}, {4410, kAlto}}))
                        .Set("D_LENGTH", comprimento)
                        .Selected()
                        .handle();
  LeituraOriginal = GetAudioAccessorSamples;
  GetAudioAccessorSamples = &LeituraSempreComErro;
  EXPECT_TRUE(Fatiar());
  GetAudioAccessorSamples = LeituraOriginal;
  ASSERT_EQ(host.Items(0).size(), 1u);
  EXPECT_EQ(host.Items(0)[0].handle, item);
  EXPECT_EQ(host.Items(0)[0].position, 0.0);
  EXPECT_EQ(host.CountCalls("GetAudioAccessorSamples"), GetParam().lido ? 1 : 0);
  EXPECT_EQ(host.CountCalls("SplitMediaItem"), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, ComprimentoForaTest,
                         ::testing::Values(
                             CasoComprimento{"lastExactFrameCount", 9007199254740992.0 / 44100.0,
                                             true},
                             CasoComprimento{"pastExactFrameCounts", 18014398509481984.0 / 44100.0},
                             CasoComprimento{"wrapsPast64Bits",
                                             (18446744073709551616.0 + 1e6) / 44100.0},
                             CasoComprimento{"notANumber",
                                             std::numeric_limits<double>::quiet_NaN()},
                             CasoComprimento{"infinite", std::numeric_limits<double>::infinity()}),
                         PeloNome());

// Audio the host cannot read ("-1 on error", GetAudioAccessorSamples) is
// unknown, not silence. The folder outlives the host, whose source holds the
// file open.
struct ComPasta {
  PastaTemporaria pasta{"lumora_fatiador_"};
};

class LeituraComErroTest : public ComPasta, public FatiadorTest {
 protected:
  // Mono 32-bit float WAV.
  static std::string Wav(int taxa, const std::vector<float>& amostras) {
    auto u16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    auto u32 = [&](std::size_t v) {
      return u16(static_cast<unsigned>(v & 0xFFFF)) + u16(static_cast<unsigned>(v >> 16));
    };
    std::string dados(amostras.size() * 4, '\0');
    std::memcpy(dados.data(), amostras.data(), dados.size());
    const std::string corpo = "WAVEfmt " + u32(16) + u16(3) + u16(1) + u32(taxa) + u32(taxa * 4) +
                              u16(4) + u16(32) + "data" + u32(dados.size()) + dados;
    return "RIFF" + u32(corpo.size()) + corpo;
  }
};

TEST_F(LeituraComErroTest, ItemWhoseFileIsCutShortStaysWholeAndTheRestIsSliced) {
  // Loud throughout, so any cut in it was made where the file could not be read.
  const std::filesystem::path caminho =
      pasta.Escrever("cortado.wav", Wav(8000, Sinal({{140000, kAlto}})));
  const std::u8string utf8 = caminho.u8string();
  std::string erro;
  std::unique_ptr<hostsim::WavFile> arquivo =
      hostsim::WavFile::Open(std::string(utf8.begin(), utf8.end()), erro);
  ASSERT_NE(arquivo, nullptr) << erro;
  MediaItem* cortado =
      host.AddTrack().Item(1.0, 17.5).Source(host.MakeSource(std::move(arquivo))).Selected();
  ItemComAudio(host.AddTrack(), 0.0, 44100, 1, {{4410, kAlto}, {2646, kQuieto}, {4410, kAlto}});
  // The second of the three blocks read can be read only in part.
  std::error_code corte;
  std::filesystem::resize_file(caminho, 44 + 100000 * 4, corte);
  if (corte) GTEST_SKIP() << "this system does not cut a file held open: " << corte.message();

  EXPECT_TRUE(Fatiar());
  const std::vector<hostsim::ItemInfo> itens = host.Items(0);
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].handle, cortado);
  EXPECT_EQ(itens[0].position, 1.0);
  EXPECT_EQ(itens[0].length, 17.5);
  EXPECT_TRUE(itens[0].selected);
  EsperarPedacos(1, 0.0, 44100, {{0, 4410}, {7056, 11466}});
  EXPECT_EQ(host.LiveAccessors(), 0);
}

// ---------------------------------------------------------------------------
// Closing the gaps.

struct Posicionado {
  double posicao;
  double comprimento;
  int faixa = 0;
  bool selecionado = true;
};

struct CasoLacuna {
  const char* nome;
  std::vector<Posicionado> itens;
  std::vector<double> posicoesFinais;  // in the order the items were made
};
void PrintTo(const CasoLacuna& c, std::ostream* os) { *os << c.nome; }

class LacunaTest : public FatiadorTest, public ::testing::WithParamInterface<CasoLacuna> {};

// Items without audio are passed over by the analysis but still take part in
// the gap closing.
TEST_P(LacunaTest, PullsEachSelectedItemOntoItsPredecessorWithFiveMillisecondOverlap) {
  const CasoLacuna& c = GetParam();
  std::vector<MediaItem*> itens;
  for (const Posicionado& p : c.itens) {
    while (host.TrackCount() <= p.faixa) host.AddTrack();
    hostsim::ItemRef item = host.Track(p.faixa).Item(p.posicao, p.comprimento);
    item.Selected(p.selecionado).Set("D_FADEINDIR", 0.7).Set("D_FADEOUTDIR", -0.7);
    itens.push_back(item.handle());
  }
  EXPECT_TRUE(Fatiar(true));
  for (std::size_t i = 0; i < itens.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const hostsim::ItemInfo info = host.ItemOf(itens[i]);
    EXPECT_NEAR(info.position, c.posicoesFinais[i], kTol);
    EXPECT_EQ(info.length, c.itens[i].comprimento);
    if (c.itens[i].selecionado) {
      EXPECT_EQ(info.fadeInAuto, 0.005);
      EXPECT_EQ(info.fadeOutAuto, 0.005);
      EXPECT_EQ(info.fadeInDir, 0.0);
      EXPECT_EQ(info.fadeOutDir, 0.0);
    } else {
      EXPECT_EQ(info.fadeInAuto, 0.0);
      EXPECT_EQ(info.fadeInDir, 0.7);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LacunaTest,
    ::testing::Values(
        CasoLacuna{"OneSecondGap", {{0.0, 1.0}, {2.0, 1.0}}, {0.0, 0.995}},
        CasoLacuna{"PullIsCumulative", {{0.0, 1.0}, {2.0, 1.0}, {5.0, 0.5}}, {0.0, 0.995, 1.99}},
        CasoLacuna{"SelectionOrderDoesNotMatter",
                   {{5.0, 0.5}, {0.0, 1.0}, {2.0, 1.0}},
                   {1.99, 0.0, 0.995}},
        CasoLacuna{"TouchingItemsGetTheOverlap", {{0.0, 1.0}, {1.0, 1.0}}, {0.0, 0.995}},
        CasoLacuna{"LargerOverlapStays", {{0.0, 1.0}, {0.9, 1.0}, {3.0, 1.0}}, {0.0, 0.9, 1.895}},
        CasoLacuna{"ItemsOnOtherTracksDoNotMove", {{0.0, 1.0, 0}, {2.0, 1.0, 1}}, {0.0, 2.0}},
        CasoLacuna{"EachTrackClosesItsOwnGaps",
                   {{0.0, 1.0, 0}, {0.5, 1.0, 1}, {3.0, 1.0, 0}, {4.0, 1.0, 1}},
                   {0.0, 0.5, 0.995, 1.495}},
        CasoLacuna{"UnselectedItemsStayAndAreSkipped",
                   {{0.0, 1.0}, {1.5, 0.2, 0, false}, {3.0, 1.0}},
                   {0.0, 1.5, 0.995}}),
    PeloNome());

TEST_F(FatiadorTest, OneSelectedItemAfterTheCutsGetsNoFade) {
  ItemComAudio(host.AddTrack(), 0.0, 44100, 1, {{882, kQuieto}, {4410, kAlto}});
  EXPECT_TRUE(Fatiar(true));
  ASSERT_EQ(host.Items(0).size(), 1u);
  EXPECT_EQ(host.Items(0)[0].fadeInAuto, 0.0);
  EXPECT_EQ(host.Items(0)[0].fadeOutAuto, 0.0);
  EXPECT_EQ(host.CountCalls("SetMediaItemInfo_Value"), 0);
  EXPECT_EQ(host.CountCalls("SetMediaItemPosition"), 0);
}

TEST_F(FatiadorTest, WithoutClosingNoFadeIsWrittenAndNothingMoves) {
  ItemComAudio(host.AddTrack(), 0.0, 44100, 1, {{4410, kAlto}, {2646, kQuieto}, {4410, kAlto}});
  EXPECT_TRUE(Fatiar(false));
  EsperarPedacos(0, 0.0, 44100, {{0, 4410}, {7056, 11466}});
  EXPECT_EQ(host.CountCalls("SetMediaItemInfo_Value"), 0);
}

TEST_F(FatiadorTest, SlicesAreJoinedWithOverlapsAndFades) {
  hostsim::TrackRef faixa = host.AddTrack();
  ItemComAudio(faixa, 1.0, 44100, 1,
               {{882, kQuieto},
                {4410, kAlto},
                {2646, kQuieto},
                {4410, kAlto},
                {2646, kQuieto},
                {4410, kAlto}});
  ItemComAudio(host.AddTrack(), 0.0, 44100, 1, {{4410, kAlto}, {2646, kQuieto}, {4410, kAlto}});

  EXPECT_TRUE(Fatiar(true));

  const std::vector<hostsim::ItemInfo> pedacos = host.Items(0);
  ASSERT_EQ(pedacos.size(), 3u);
  EXPECT_NEAR(pedacos[0].position, 1.0 + 882.0 / 44100, kTol);
  for (std::size_t i = 0; i < pedacos.size(); ++i) {
    SCOPED_TRACE("slice " + std::to_string(i));
    EXPECT_NEAR(pedacos[i].length, 0.1, kTol);
    if (i > 0) {
      EXPECT_NEAR(pedacos[i].position, pedacos[i - 1].End() - 0.005, kTol);
    }
    EXPECT_EQ(pedacos[i].fadeInAuto, 0.005);
    EXPECT_EQ(pedacos[i].fadeOutAuto, 0.005);
  }
  const std::vector<hostsim::ItemInfo> outra = host.Items(1);
  ASSERT_EQ(outra.size(), 2u);
  EXPECT_NEAR(outra[1].position, 0.095, kTol);
}

// Positions that are not numbers must not upset the order of the others:
// they go last, and the rest still chain in position order.
TEST_F(FatiadorTest, PositionsThatAreNotNumbersDoNotBreakTheSort) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<MediaItem*> semNumero;
  double primeira[2] = {1e9, 1e9};
  for (int faixa = 0; faixa < 2; ++faixa) host.AddTrack();
  // Enough items that the sort does more than insertion, on two tracks.
  for (int i = 0; i < 24; ++i) {
    const int faixa = i % 2;
    hostsim::ItemRef item = host.Track(faixa).Item(100.0 - 3.0 * i, 1.0).Selected();
    if (i % 5 == 2) {
      item.Set("D_POSITION", nan);
      semNumero.push_back(item.handle());
    } else {
      primeira[faixa] = std::min(primeira[faixa], 100.0 - 3.0 * i);
    }
  }
  EXPECT_TRUE(Fatiar(true));

  for (int faixa = 0; faixa < 2; ++faixa) {
    SCOPED_TRACE("track " + std::to_string(faixa));
    std::vector<hostsim::ItemInfo> comNumero;
    for (const hostsim::ItemInfo& info : host.Items(faixa))
      if (!std::isnan(info.position)) comNumero.push_back(info);
    ASSERT_FALSE(comNumero.empty());
    EXPECT_EQ(comNumero[0].position, primeira[faixa]);
    for (std::size_t i = 1; i < comNumero.size(); ++i)
      EXPECT_NEAR(comNumero[i].position, comNumero[i - 1].End() - 0.005, kTol) << "item " << i;
  }
  for (MediaItem* item : semNumero) EXPECT_TRUE(std::isnan(host.ItemOf(item).position));
}

// ---------------------------------------------------------------------------
// One undo takes the whole call back.

TEST_F(FatiadorTest, OneUndoRestoresTheProject) {
  hostsim::TrackRef faixa = host.AddTrack();
  ItemComAudio(faixa, 0.5, 44100, 1,
               {{882, kQuieto}, {4410, kAlto}, {2646, kQuieto}, {4410, kAlto}, {882, kQuieto}});
  faixa.Item(3.0, 1.0).Selected();
  ItemComAudio(host.AddTrack(), 0.0, 48000, 2, {{4800, kAlto}, {2880, kQuieto}, {4800, kAlto}});
  host.AddTrack().Item(1.0, 2.0);  // not selected
  const std::vector<hostsim::ItemInfo> antes = host.AllItems();

  EXPECT_TRUE(Fatiar(true));
  ASSERT_EQ(host.UndoSteps(), std::vector<std::string>{"Fatiador Preview"});
  ASSERT_NE(host.AllItems().size(), antes.size());

  EXPECT_EQ(Undo_DoUndo2(nullptr), 1);
  const std::vector<hostsim::ItemInfo> depois = host.AllItems();
  ASSERT_EQ(depois.size(), antes.size());
  for (std::size_t i = 0; i < antes.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(depois[i].trackIndex, antes[i].trackIndex);
    EXPECT_EQ(depois[i].position, antes[i].position);
    EXPECT_EQ(depois[i].length, antes[i].length);
    EXPECT_EQ(depois[i].selected, antes[i].selected);
    EXPECT_EQ(depois[i].fadeInAuto, antes[i].fadeInAuto);
    EXPECT_EQ(depois[i].fadeOutAuto, antes[i].fadeOutAuto);
  }
  EXPECT_TRUE(host.UndoSteps().empty());
}

// ---------------------------------------------------------------------------
// The shipped speech example.

TEST_F(FatiadorTest, SpeechExampleLosesOnlyQuietStretches) {
  const char* raiz = std::getenv("LUMORA_SOURCE_DIR");
  ASSERT_NE(raiz, nullptr) << "LUMORA_SOURCE_DIR is not set";
  hostsim::AudioWav wav;
  std::string erro;
  ASSERT_TRUE(hostsim::ReadWav(std::string(raiz) + "/examples/fala.wav", wav, erro)) << erro;
  const std::int64_t frames = static_cast<std::int64_t>(wav.samples.size()) / wav.channels;

  const double posicao = 2.0;
  const double comprimento = static_cast<double>(frames) / wav.sampleRate;
  host.AddTrack().Item(posicao, comprimento).Source(wav.sampleRate, wav.channels, wav.samples).Selected();
  EXPECT_TRUE(Fatiar(false, 55, -37.0));

  const double piso = std::pow(10.0, -37.0 / 20.0);
  const int janela = wav.sampleRate / 100;
  auto pico = [&](std::int64_t de, std::int64_t ate) {
    double p = 0.0;
    for (std::int64_t i = de * wav.channels; i < ate * wav.channels; ++i)
      p = std::max(p, static_cast<double>(std::fabs(wav.samples[static_cast<std::size_t>(i)])));
    return p;
  };
  auto frame = [&](double t) {
    return static_cast<std::int64_t>(std::llround((t - posicao) * wav.sampleRate));
  };

  const std::vector<hostsim::ItemInfo> pedacos = host.Items(0);
  ASSERT_GE(pedacos.size(), 2u) << "speech with pauses gives several slices";
  std::int64_t fimAnterior = 0;
  for (std::size_t i = 0; i < pedacos.size(); ++i) {
    SCOPED_TRACE("slice " + std::to_string(i));
    const std::int64_t de = frame(pedacos[i].position);
    const std::int64_t ate = frame(pedacos[i].End());
    // Every slice starts and ends with a loud window on the window grid, or
    // at the item's end.
    EXPECT_EQ(de % janela, 0);
    EXPECT_TRUE(ate % janela == 0 || ate == frames);
    EXPECT_GE(pico(de, std::min<std::int64_t>(de + janela, ate)), piso);
    EXPECT_GE(pico(std::max<std::int64_t>(ate - janela, de), ate), piso);
    // What was cut away before it was quiet, and inner cuts are at least 55 ms.
    EXPECT_LT(pico(fimAnterior, de), piso);
    if (i > 0) {
      EXPECT_GE(de - fimAnterior, static_cast<std::int64_t>(std::ceil(0.055 * wav.sampleRate)));
    }
    fimAnterior = ate;
  }
  EXPECT_LT(pico(fimAnterior, frames), piso);
}

}  // namespace
