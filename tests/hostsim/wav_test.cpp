// WAV files: which encodings are read and how they convert, what is refused
// and with which reason, and sources that read their file on demand through
// the accessor exactly as the same samples held in memory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "support/casos.h"
#include "support/host_fixture.h"
#include "support/pasta_temporaria.h"
#include "hostsim/wav.h"

namespace {

namespace fs = std::filesystem;

// --- little fixture writer ---------------------------------------------------

std::string U16(std::uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// A chunk with its declared size; the pad byte of an odd size unless left out.
std::string Chunk(const char* id, const std::string& body, bool pad = true) {
  std::string c = std::string(id, 4) + U32(static_cast<std::uint32_t>(body.size())) + body;
  if (pad && body.size() % 2 == 1) c += '\0';
  return c;
}

// A chunk header declaring `declared` bytes followed by only `body`.
std::string CutChunk(const char* id, std::uint32_t declared, const std::string& body) {
  return std::string(id, 4) + U32(declared) + body;
}

std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                std::uint16_t bits) {
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  return Chunk("fmt ",
               U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits));
}

// The tail of the sub-format GUIDs of the plain encodings, after their tag.
const std::string kGuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

// WAVE_FORMAT_EXTENSIBLE around a sub-format tag and the rest of its GUID.
std::string FmtExtensible(std::uint16_t sub, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits, const std::string& tail = kGuidTail) {
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  std::string f = U16(0xFFFE) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) +
                  U16(bits) + U16(22) + U16(bits) + U32(3) + U16(sub) + tail;
  return Chunk("fmt ", f);
}

std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

std::string U64(std::uint64_t v) { return U32(v & 0xFFFFFFFF) + U32(v >> 32); }

// An RF64 or BW64 file: its 32-bit sizes say "see ds64", which gives the data
// chunk's size and, in its table, those of `tabled` (id, size) chunks.
std::string Large(const char* id, const std::string& fmt, const std::string& data,
                  const std::string& tabled = {}) {
  std::string table, others;
  if (!tabled.empty()) {
    table = tabled.substr(0, 4) + U64(tabled.size() - 4);
    others = tabled.substr(0, 4) + U32(0xFFFFFFFF) + tabled.substr(4);
  }
  const std::string ds64 = Chunk("ds64", U64(0) + U64(data.size()) + U64(0) +
                                             U32(table.empty() ? 0 : 1) + table);
  return std::string(id, 4) + U32(0xFFFFFFFF) + "WAVE" + ds64 + fmt + others + "data" +
         U32(0xFFFFFFFF) + data;
}

std::string Pcm16(std::initializer_list<int> samples) {
  std::string s;
  for (int v : samples) s += U16(static_cast<std::uint16_t>(v));
  return s;
}

std::string Pcm24(std::initializer_list<std::uint32_t> samples) {
  std::string s;
  for (std::uint32_t v : samples) s += U32(v).substr(0, 3);
  return s;
}

std::string Pcm8(std::initializer_list<int> samples) {
  std::string s;
  for (int v : samples) s += static_cast<char>(v);
  return s;
}

// IEEE floats as a file stores them: little-endian, as on the machines these
// tests run on.
template <class T>
std::string Floats(std::initializer_list<T> samples) {
  std::string s;
  for (T v : samples) s.append(reinterpret_cast<const char*>(&v), sizeof v);
  return s;
}

std::string Utf8(const fs::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

// --- encodings ---------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::string bytes;
  int channels;
  std::vector<float> samples;
  const char* warning = "";
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class WavReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WavReads, ConvertsToFloat) {
  const ReadCase& c = GetParam();
  PastaTemporaria folder("hostsim_wav_");
  const std::string path = Utf8(folder.Escrever("in.wav", c.bytes));
  hostsim::AudioWav wav;
  std::string error;
  ASSERT_TRUE(hostsim::ReadWav(path, wav, error)) << error;
  EXPECT_EQ(wav.sampleRate, 8000);
  EXPECT_EQ(wav.channels, c.channels);
  EXPECT_EQ(wav.samples, c.samples);

  // The file source: the same samples, the warning, and the loudest sample served.
  std::unique_ptr<hostsim::WavFile> file = hostsim::WavFile::Open(path, error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_EQ(file->Warning(), c.warning);
  std::vector<double> served(c.samples.size());
  ASSERT_TRUE(file->Read(0, file->Frames(), served.data()));
  float loudest = 0.0f;
  for (std::size_t i = 0; i < served.size(); ++i) {
    EXPECT_EQ(static_cast<float>(served[i]), c.samples[i]) << "sample " << i;
    loudest = std::max(loudest, std::abs(c.samples[i]));
  }
  EXPECT_EQ(static_cast<float>(file->Peak()), loudest);
  EXPECT_FALSE(file->ReadFailed());

  // A frame per read, from the last: the peak is the loudest of every read,
  // not of the latest one.
  std::unique_ptr<hostsim::WavFile> again = hostsim::WavFile::Open(path, error);
  ASSERT_NE(again, nullptr) << error;
  std::vector<double> frame(static_cast<std::size_t>(c.channels));
  for (std::int64_t f = again->Frames() - 1; f >= 0; --f) {
    ASSERT_TRUE(again->Read(f, 1, frame.data())) << "frame " << f;
  }
  EXPECT_EQ(static_cast<float>(again->Peak()), loudest) << "read a frame at a time";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavReads,
    ::testing::Values(
        ReadCase{"pcm 16-bit stereo",
                 Riff(Fmt(1, 2, 8000, 16) + Chunk("data", Pcm16({0, 16384, -32768, -8192}))),
                 2,
                 {0.0f, 0.5f, -1.0f, -0.25f}},
        ReadCase{"pcm 24-bit",
                 Riff(Fmt(1, 1, 8000, 24) + Chunk("data", Pcm24({0, 0x400000, 0x800000}), true)),
                 1,
                 {0.0f, 0.5f, -1.0f}},
        ReadCase{"pcm 32-bit",
                 Riff(Fmt(1, 1, 8000, 32) + Chunk("data", U32(0x40000000) + U32(0x80000000))),
                 1,
                 {0.5f, -1.0f}},
        ReadCase{"float 32-bit",
                 Riff(Fmt(3, 1, 8000, 32) + Chunk("data", Floats<float>({0.25f, -0.75f}))),
                 1,
                 {0.25f, -0.75f}},
        ReadCase{"extensible pcm 16-bit",
                 Riff(FmtExtensible(1, 1, 8000, 16) + Chunk("data", Pcm16({16384}))),
                 1,
                 {0.5f}},
        ReadCase{"odd chunk with its pad byte",
                 Riff(Chunk("LIST", "abc") + Fmt(1, 1, 8000, 16) + Chunk("data", Pcm16({16384}))),
                 1,
                 {0.5f}},
        ReadCase{"data cut short keeps whole frames",
                 Riff(Fmt(1, 1, 8000, 16) + CutChunk("data", 8, Pcm16({16384, -16384}) + "x")),
                 1,
                 {0.5f, -0.5f},
                 "the data chunk declares 8 bytes but the file holds 5 after its header; "
                 "reading those"},
        ReadCase{"pcm 8-bit is unsigned",
                 Riff(Fmt(1, 1, 8000, 8) + Chunk("data", Pcm8({128, 192, 0, 255}))),
                 1,
                 {0.0f, 0.5f, -1.0f, 127.0f / 128.0f}},
        ReadCase{"float 64-bit",
                 Riff(Fmt(3, 2, 8000, 64) +
                      Chunk("data", Floats<double>({0.25, -0.75, 1.5, 0.1}))),
                 2,
                 {0.25f, -0.75f, 1.5f, 0.1f}},
        ReadCase{"extensible float 32-bit",
                 Riff(FmtExtensible(3, 1, 8000, 32) + Chunk("data", Floats<float>({-0.5f}))),
                 1,
                 {-0.5f}},
        ReadCase{"rf64 with its sizes in ds64",
                 Large("RF64", Fmt(1, 1, 8000, 16), Pcm16({16384, -8192})),
                 1,
                 {0.5f, -0.25f}},
        ReadCase{"bw64 with a chunk sized in the ds64 table",
                 Large("BW64", Fmt(1, 1, 8000, 24), Pcm24({0x400000}), "axml<adm/>"),
                 1,
                 {0.5f}},
        // The pad byte's value is not looked at: a printable one is still a
        // pad when a chunk id follows it.
        ReadCase{"odd chunk padded with a printable byte",
                 Riff(Fmt(1, 1, 8000, 16) + Chunk("LIST", "abc", false) + " " +
                      Chunk("data", Pcm16({16384}))),
                 1,
                 {0.5f}},
        ReadCase{"empty data chunk with a chunk after it",
                 Riff(Fmt(1, 1, 8000, 16) + Chunk("data", "") + Chunk("LIST", "abcd")),
                 1,
                 {}}),
    PeloNome());

// --- refusals ----------------------------------------------------------------

enum class Made { File, Folder, Nothing, NotUtf8 };

struct RefusalCase {
  const char* name;
  Made made;
  std::string bytes;
  const char* reason;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class WavRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WavRefusals, NameTheReason) {
  const RefusalCase& c = GetParam();
  PastaTemporaria folder("hostsim_wav_");
  const fs::path file = folder.Caminho() / "in.wav";
  if (c.made == Made::File) folder.Escrever("in.wav", c.bytes);
  if (c.made == Made::Folder) fs::create_directory(file);
  const std::string path = c.made == Made::NotUtf8 ? Utf8(folder.Caminho()) + "/\xFF.wav" : Utf8(file);
  std::string error;
  EXPECT_EQ(hostsim::WavFile::Open(path, error), nullptr);
  EXPECT_EQ(error, c.reason);
  hostsim::AudioWav wav;
  std::string again;
  EXPECT_FALSE(hostsim::ReadWav(path, wav, again));
  EXPECT_EQ(again, c.reason) << "the whole-file read gives the same reason";
}

const std::string kFmt16 = Fmt(1, 1, 8000, 16);
const std::string kData = Chunk("data", Pcm16({1, 2}));

INSTANTIATE_TEST_SUITE_P(
    Cases, WavRefusals,
    ::testing::Values(
        RefusalCase{"missing file", Made::Nothing, "", "cannot be opened"},
        RefusalCase{"a directory", Made::Folder, "", "is a directory, not a WAV file"},
        RefusalCase{"a name that is not utf-8", Made::NotUtf8, "",
                    "cannot be opened: the name is not UTF-8"},
        RefusalCase{"not riff", Made::File, "RIFX" + U32(4) + "WAVE", "not a RIFF/WAVE file"},
        RefusalCase{"empty", Made::File, "", "not a RIFF/WAVE file"},
        RefusalCase{"no format chunk", Made::File, Riff(Chunk("LIST", "abcd")),
                    "no format chunk"},
        RefusalCase{"no data chunk", Made::File, Riff(kFmt16), "no data chunk"},
        RefusalCase{"data before format", Made::File, Riff(kData + kFmt16),
                    "data chunk before the format chunk"},
        RefusalCase{"adpcm", Made::File, Riff(Fmt(2, 1, 8000, 4) + kData),
                    "unsupported encoding: Microsoft ADPCM (format tag 2); only PCM and float "
                    "are read"},
        RefusalCase{"an encoding without a name here", Made::File,
                    Riff(Fmt(0x1234, 1, 8000, 16) + kData),
                    "unsupported encoding: format tag 4660; only PCM and float are read"},
        RefusalCase{"extensible with a non-pcm guid that starts like pcm", Made::File,
                    Riff(FmtExtensible(1, 1, 8000, 16,
                                       std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00"
                                                   "\xAA\x00\x38\x9B\x72", 14)) +
                         kData),
                    "unsupported encoding: extensible sub-format "
                    "{00000001-0000-0010-8000-00AA00389B72}; only PCM and float are read"},
        RefusalCase{"extensible mu-law", Made::File,
                    Riff(FmtExtensible(7, 1, 8000, 8) + kData),
                    "unsupported encoding: mu-law (format tag 7); only PCM and float are read"},
        RefusalCase{"12-bit pcm", Made::File, Riff(Fmt(1, 1, 8000, 12) + kData),
                    "unsupported sample size of 12 bits for PCM data"},
        RefusalCase{"16-bit float", Made::File, Riff(Fmt(3, 1, 8000, 16) + kData),
                    "unsupported sample size of 16 bits for float data"},
        RefusalCase{"rf64 without ds64", Made::File,
                    "RF64" + U32(0xFFFFFFFF) + "WAVE" + kFmt16 + kData,
                    "RF64 file without a readable ds64 chunk"},
        RefusalCase{"rf64 chunk missing from the ds64 table", Made::File,
                    "RF64" + U32(0xFFFFFFFF) + "WAVE" +
                        Chunk("ds64", U64(0) + U64(4) + U64(0) + U32(0)) + kFmt16 + "JUNK" +
                        U32(0xFFFFFFFF) + "ab" + kData,
                    "chunk 'JUNK' leaves its size to the ds64 chunk, which does not give it"},
        RefusalCase{"rf64 with a ds64 shorter than its fixed fields", Made::File,
                    "RF64" + U32(0xFFFFFFFF) + "WAVE" + Chunk("ds64", U64(0) + U64(4) + U64(0)) +
                        kFmt16 + "data" + U32(0xFFFFFFFF) + Pcm16({1, 2}),
                    "RF64 file without a readable ds64 chunk"},
        // tableLength is the "number of valid entries in array table" (EBU
        // Tech 3306, the ds64 chunk's layout). A count beyond the chunk's
        // room is not read past its end, where the next chunk's header would
        // pass for an entry that sizes it.
        RefusalCase{"rf64 ds64 table count beyond the chunk", Made::File,
                    "RF64" + U32(0xFFFFFFFF) + "WAVE" +
                        Chunk("ds64", U64(0) + U64(2) + U64(0) + U32(1000)) + "JUNK" +
                        U32(0xFFFFFFFF) + "abcd" + kFmt16 + "data" + U32(0xFFFFFFFF) +
                        Pcm16({1}),
                    "chunk 'JUNK' leaves its size to the ds64 chunk, which does not give it"},
        // Room for one entry, but the count says none is valid.
        RefusalCase{"rf64 chunk sized only in the ds64 table's spare room", Made::File,
                    "RF64" + U32(0xFFFFFFFF) + "WAVE" +
                        Chunk("ds64", U64(0) + U64(4) + U64(0) + U32(0) + "JUNK" + U64(2)) +
                        kFmt16 + "JUNK" + U32(0xFFFFFFFF) + "ab" + "data" + U32(0xFFFFFFFF) +
                        Pcm16({1, 2}),
                    "chunk 'JUNK' leaves its size to the ds64 chunk, which does not give it"},
        RefusalCase{"data declares 0 bytes with audio after it", Made::File,
                    Riff(kFmt16 + CutChunk("data", 0, Pcm16({1, 2, 3, 4, 5}))),
                    "the data chunk declares 0 bytes, but 10 bytes follow it"},
        RefusalCase{"format chunk too short", Made::File,
                    Riff(Chunk("fmt ", std::string(14, '\0')) + kData),
                    "format chunk too short (14 bytes)"},
        RefusalCase{"odd chunk lacks its pad byte before the format", Made::File,
                    Riff(Chunk("LIST", "abc", false) + kFmt16 + kData),
                    "chunk 'LIST' has an odd size (3 bytes) and lacks its pad byte"},
        RefusalCase{"odd chunk lacks its pad byte before the data", Made::File,
                    Riff(kFmt16 + Chunk("JUNK", "abcde", false) + kData),
                    "chunk 'JUNK' has an odd size (5 bytes) and lacks its pad byte"},
        RefusalCase{"odd chunk lacks its pad byte before another chunk", Made::File,
                    Riff(kFmt16 + Chunk("LIST", "abc", false) + Chunk("JUNK", "abcd") + kData),
                    "chunk 'LIST' has an odd size (3 bytes) and lacks its pad byte"},
        // The size's low byte is printable, so the id shifted by one still
        // looks like an id: only its name gives the shift away.
        RefusalCase{"odd chunk lacks its pad byte before a data chunk of 'A' bytes",
                    Made::File,
                    Riff(kFmt16 + Chunk("LIST", "abc", false) +
                         Chunk("data", std::string(0x41, '\0'))),
                    "chunk 'LIST' has an odd size (3 bytes) and lacks its pad byte"},
        RefusalCase{"odd chunk lacks its pad byte before an empty data chunk that ends the file",
                    Made::File, Riff(kFmt16 + Chunk("LIST", "abc", false) + Chunk("data", "")),
                    "chunk 'LIST' has an odd size (3 bytes) and lacks its pad byte"},
        RefusalCase{"odd chunk lacks its pad byte before an extensible format", Made::File,
                    Riff(Chunk("LIST", "abc", false) + FmtExtensible(1, 1, 8000, 16) + kData),
                    "chunk 'LIST' has an odd size (3 bytes) and lacks its pad byte"},
        // Zeros after a padded odd chunk are no chunk id, but no shifted one
        // either: the pad byte is there, and what is missing is the data.
        RefusalCase{"odd chunk last with its pad byte, then zeros", Made::File,
                    Riff(kFmt16 + Chunk("LIST", "abc") + std::string(8, '\0')), "no data chunk"},
        RefusalCase{"chunk runs past the end", Made::File,
                    Riff(kFmt16 + CutChunk("LIST", 100, "abcd")),
                    "chunk 'LIST' runs past the end of the file (100 bytes declared, 4 present)"},
        RefusalCase{"format chunk runs past the end", Made::File,
                    Riff(CutChunk("fmt ", 16, std::string(10, '\0'))),
                    "chunk 'fmt ' runs past the end of the file (16 bytes declared, 10 present)"},
        RefusalCase{"block alignment disagrees", Made::File,
                    Riff(Chunk("fmt ", U16(1) + U16(2) + U32(8000) + U32(32000) + U16(2) +
                                           U16(16)) +
                         kData),
                    "inconsistent block alignment"},
        RefusalCase{"block alignment larger than the samples need", Made::File,
                    Riff(Chunk("fmt ", U16(1) + U16(1) + U32(8000) + U32(32000) + U16(4) +
                                           U16(16)) +
                         kData),
                    "inconsistent block alignment"},
        RefusalCase{"a sample rate of 2^31", Made::File,
                    Riff(Fmt(1, 1, 0x80000000u, 16) + kData), "no channels or no sample rate"}),
    PeloNome());

// --- sources read from their file --------------------------------------------

// The folder outlives the host, whose sources hold their files open.
struct WithFolder {
  PastaTemporaria folder_{"hostsim_wav_"};
};

class FileSourceTest : public WithFolder, public HostTest {
 protected:
  static constexpr int kRate = 1000;
  static constexpr std::int64_t kFrames = 150000;  // more than two read-ahead windows

  // Stereo 16-bit: left counts up, right down, so any misplaced frame shows.
  static std::string RampData() {
    std::string data;
    data.reserve(kFrames * 4);
    for (std::int64_t f = 0; f < kFrames; ++f) {
      data += U16(static_cast<std::uint16_t>(f % 30000));
      data += U16(static_cast<std::uint16_t>(-(f % 30000)));
    }
    return data;
  }
  static std::string Ramp() { return Riff(Fmt(1, 2, kRate, 16) + Chunk("data", RampData())); }

  // The ramp after 2^31 frames of silence that take no disk: an RF64 file
  // (8.6 GB) left sparse up to where the ramp is written.
  static constexpr std::int64_t kFar = std::int64_t{1} << 31;
  std::string FarRamp() {
    const std::uint64_t bytes = static_cast<std::uint64_t>(kFar + kFrames) * 4;
    const std::string header = "RF64" + U32(0xFFFFFFFF) + "WAVE" +
                               Chunk("ds64", U64(0) + U64(bytes) + U64(0) + U32(0)) +
                               Fmt(1, 2, kRate, 16) + "data" + U32(0xFFFFFFFF);
    const fs::path path = folder_.Escrever("far.wav", header);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(header.size() + kFar * 4));
    const std::string data = RampData();
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    return Utf8(path);
  }

  // Exactly the caller's frames times channels: a read that writes more
  // overruns it (AddressSanitizer names the write in the native build).
  std::vector<double> Read(MediaItem_Take* take, double start, int frames, int* result,
                           int channels = 2) {
    AudioAccessor* accessor = CreateTakeAudioAccessor(take);
    std::vector<double> buffer(static_cast<std::size_t>(frames) * channels, -99.0);
    *result = GetAudioAccessorSamples(accessor, kRate, channels, start, frames, buffer.data());
    DestroyAudioAccessor(accessor);
    return buffer;
  }
};

TEST_F(FileSourceTest, ReadsWhatTheSameSamplesInMemoryRead) {
  // A name in another script, as users have them.
  const std::string path = Utf8(folder_.Escrever(fs::path(u8"音声 テスト.wav"), Ramp()));
  std::string error;
  std::unique_ptr<hostsim::WavFile> file = hostsim::WavFile::Open(path, error);
  ASSERT_NE(file, nullptr) << error;
  hostsim::AudioWav wav;
  ASSERT_TRUE(hostsim::ReadWav(path, wav, error)) << error;

  PCM_source* fromFile = host.MakeSource(std::move(file));
  PCM_source* inMemory = host.MakeSource(wav.sampleRate, wav.channels, wav.samples);
  EXPECT_EQ(GetMediaSourceLength(fromFile, nullptr), 150.0);
  EXPECT_EQ(GetMediaSourceSampleRate(fromFile), kRate);
  EXPECT_EQ(GetMediaSourceNumChannels(fromFile), 2);

  struct Span {
    const char* name;
    double startOffset, playrate, readAt;
    int frames;
  };
  const Span spans[] = {{"across a window's edge", 0.0, 1.0, 60.0, 10000},
                        {"a whole window and more", 10.0, 1.0, 0.0, 70000},
                        {"backwards after forwards", 0.0, 1.0, 1.0, 5000},
                        {"double rate", 0.0, 2.0, 30.0, 8000},
                        {"half rate past the source's end", 140.0, 0.5, 15.0, 8000}};
  for (const Span& s : spans) {
    SCOPED_TRACE(s.name);
    auto a = host.AddTrack().Item(0.0, 150.0).Take(fromFile).StartOffset(s.startOffset).Playrate(
        s.playrate);
    auto b = host.AddTrack().Item(0.0, 150.0).Take(inMemory).StartOffset(s.startOffset).Playrate(
        s.playrate);
    int ra = 0, rb = 0;
    EXPECT_EQ(Read(a.ActiveTake(), s.readAt, s.frames, &ra),
              Read(b.ActiveTake(), s.readAt, s.frames, &rb));
    EXPECT_EQ(ra, 1);
    EXPECT_EQ(rb, 1);
  }
}

// Rate 1 at the source's own rate and channels takes the contiguous path; it
// must give the frame-by-frame path's bytes wherever the block falls against
// the item's and the source's edges (the source holds 150 s at 1000 Hz; the
// far one holds the same 150 s after 2^31 frames, 2,147,483.648 s, of silence).
TEST_F(FileSourceTest, ContiguousReadsGiveTheFrameByFrameBytes) {
  std::string error;
  std::unique_ptr<hostsim::WavFile> file =
      hostsim::WavFile::Open(Utf8(folder_.Escrever("ramp.wav", Ramp())), error);
  ASSERT_NE(file, nullptr) << error;
  PCM_source* plain = host.MakeSource(std::move(file));
  file = hostsim::WavFile::Open(FarRamp(), error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_EQ(file->Frames(), kFar + kFrames);
  PCM_source* distant = host.MakeSource(std::move(file));

  constexpr double kFarStart = 2147483.648;
  struct Span {
    const char* name;
    double startOffset, itemLength, readAt;
    int frames;
    int channels = 2;
    bool farSource = false;
  };
  const Span spans[] = {{"one channel of the stereo file", 0.0, 150.0, 10.0, 3000, 1},
                        {"three channels of the stereo file", 0.0, 150.0, 10.0, 3000, 3},
                        {"offset 0 from the item's start, past two windows", 0.0, 150.0, 0.0,
                         40000},
                        {"fractional start offset", 0.0004, 150.0, 12.0, 20000},
                        {"fractional read position", 3.0, 100.0, 10.0005, 20000},
                        {"a frame's width short of the next frame", 0.0009999, 150.0, 1.0, 3000},
                        // The slack added to every position lands these on a
                        // frame's edge, where rounding moves some frames of the
                        // span to the next source frame and others not.
                        {"a millionth of a frame short of an edge", 0.000999999, 150.0, 1.0, 3000},
                        {"a millionth short of an edge, a rounding short after the slack",
                         0.005999999, 150.0, 1.0, 3000},
                        {"starts exactly at the item's end", 10.0, 60.0, 60.0, 5000},
                        {"starts exactly at the source's end", 50.0, 120.0, 100.0, 5000},
                        {"straddles the item's start", 5.0, 100.0, -2.5, 5000},
                        {"straddles the item's end", 5.0, 100.0, 97.5, 5000},
                        {"straddles the source's start", -1.5, 100.0, 0.0, 5000},
                        {"straddles the source's end", 20.0, 150.0, 128.0, 5000},
                        {"straddles both ends", 149.0, 1.5, -0.25, 2000},
                        {"past frame 2^31 of the item, early in the source", -kFarStart + 5.0,
                         kFarStart + 100.0, kFarStart + 2.0, 40000},
                        {"past frame 2^31 of the source", kFarStart, 150.0, 0.0, 40000, 2, true},
                        {"past frame 2^31 of both", 0.0, kFarStart + 150.0, kFarStart + 10.0,
                         40000, 2, true},
                        {"past frame 2^31, fractional read position", kFarStart + 3.0, 100.0,
                         10.0005, 20000, 2, true},
                        {"past frame 2^31, straddles the item's end", 0.0, kFarStart + 100.0,
                         kFarStart + 97.5, 5000, 2, true},
                        {"past frame 2^31, straddles the source's end", kFarStart + 20.0, 150.0,
                         128.0, 5000, 2, true},
                        {"straddles frame 2^31 of the source", kFarStart - 2.5, 150.0, 0.0,
                         5000, 2, true}};
  for (const Span& s : spans) {
    SCOPED_TRACE(s.name);
    auto item = host.AddTrack()
                    .Item(0.0, s.itemLength)
                    .Take(s.farSource ? distant : plain)
                    .StartOffset(s.startOffset);
    int contiguous = 0, byFrame = 0;
    const std::vector<double> a =
        Read(item.ActiveTake(), s.readAt, s.frames, &contiguous, s.channels);
    host.ReadFrameByFrame(true);
    const std::vector<double> b = Read(item.ActiveTake(), s.readAt, s.frames, &byFrame, s.channels);
    host.ReadFrameByFrame(false);
    EXPECT_EQ(contiguous, byFrame);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
    EXPECT_EQ(a, b) << "the first differing frame shows here";
  }
}

// "Returns 0 if no audio, 1 if audio, -1 on error": a file that can no longer
// be read is an error, not silence. Frames are 4 bytes from byte 44 on; a cut
// inside one leaves a part that is no frame either.
TEST_F(FileSourceTest, FileCutShortAfterOpeningIsAReadError) {
  struct Case {
    const char* name;
    std::uintmax_t bytes;
    double readAt;  // a read of 100 frames that reaches past the cut
  };
  const Case cases[] = {{"after frame 238, read far past it", 1000, 100.0},
                       {"inside frame 239, read up to it", 1002, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_.Escrever(std::string("cut") + std::to_string(c.bytes) + ".wav",
                                           Ramp());
    std::string error;
    std::unique_ptr<hostsim::WavFile> file = hostsim::WavFile::Open(Utf8(path), error);
    ASSERT_NE(file, nullptr) << error;
    const hostsim::WavFile& opened = *file;
    auto item = host.AddTrack().Item(0.0, 150.0).Take(host.MakeSource(std::move(file)));
    std::error_code cut;
    fs::resize_file(path, c.bytes, cut);
    if (cut) GTEST_SKIP() << "this system does not cut a file held open: " << cut.message();
    int result = 0;
    host.ReadFrameByFrame(false);
    Read(item.ActiveTake(), c.readAt, 100, &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(opened.ReadFailed()) << "the source remembers it for whoever reports the result";
    host.ReadFrameByFrame(true);
    Read(item.ActiveTake(), c.readAt + 0.01, 100, &result);
    EXPECT_EQ(result, -1) << "frame by frame too";
  }
}

}  // namespace
