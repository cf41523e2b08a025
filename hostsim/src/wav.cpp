#include "hostsim/wav.h"

#include "hostsim/files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hostsim {

// Positioned reads only; what is held of the file is WavFile's read-ahead.
struct WavFile::Handle {
#ifdef _WIN32
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
#else
  int fd = -1;
  ~Handle() {
    if (fd >= 0) close(fd);
  }
#endif
  std::uint64_t size = 0;

  // As many of the bytes as the file holds from `offset` on, up to `bytes`:
  // fewer only at its end or on an error.
  std::size_t ReadUpTo(std::uint64_t offset, void* buffer, std::size_t bytes) const {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < bytes) {
      const std::size_t ask = std::min<std::size_t>(bytes - done, 1u << 30);
#ifdef _WIN32
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset + done);
      at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
      DWORD got = 0;
      if (!ReadFile(h, out + done, static_cast<DWORD>(ask), &got, &at) || got == 0) break;
#else
      const ssize_t got = pread(fd, out + done, ask, static_cast<off_t>(offset + done));
      if (got <= 0) break;
#endif
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t bytes) const {
    return ReadUpTo(offset, buffer, bytes) == bytes;
  }
};

namespace {

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint64_t Le64(const unsigned char* p) { return Le32(p) | std::uint64_t(Le32(p + 4)) << 32; }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Small enough to stay in the processor's cache between filling and reading.
constexpr std::int64_t kWindowFrames = 16384;
// How far the file is read ahead of what is asked, in one call to the system:
// under Wine every call is a round trip to its server, which at one call per
// block of a sequential read was a sixth of the slicer's time. A bounded
// buffer, whatever the length of the recording.
constexpr std::uint64_t kAheadBytes = 4u << 20;
constexpr std::uint64_t kPageBytes = 4096;

// WAVEFORMATEXTENSIBLE (Microsoft docs): the sub-format GUIDs of the plain
// encodings are {0000TTTT-0000-0010-8000-00AA00389B71}, TTTT the format tag
// (KSDATAFORMAT_SUBTYPE_PCM, _IEEE_FLOAT); these are the bytes after the tag.
constexpr unsigned char kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// RF64 (EBU Tech 3306) and BW64 (ITU-R BS.2088) write this in a 32-bit size
// field whose value is in the ds64 chunk instead.
constexpr std::uint32_t kSizeInDs64 = 0xFFFFFFFF;
// ds64: RIFF size, data size and sample count (8 bytes each), then the length
// of a table of (chunk id, 8-byte size) for any other chunk past 4 GB.
constexpr std::uint64_t kDs64Fixed = 28;
constexpr std::uint64_t kDs64Entry = 12;
constexpr std::uint32_t kDs64MostEntries = 1024;  // bounds what a hostile header makes us read

// Chunk ids are four printable ASCII characters.
bool PlausibleId(const unsigned char* p) {
  return std::all_of(p, p + 4, [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
}

std::string Id(const unsigned char* p) {
  std::string id;
  for (int i = 0; i < 4; ++i) id += p[i] >= 0x20 && p[i] <= 0x7E ? static_cast<char>(p[i]) : '?';
  return "'" + id + "'";
}

std::string Guid(const unsigned char* g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(Le32(g)), Le16(g + 4), Le16(g + 6), g[8], g[9], g[10], g[11],
                g[12], g[13], g[14], g[15]);
  return text;
}

// The names of the compressed encodings a WAV file most often holds
// (mmreg.h's WAVE_FORMAT_* values), so a refusal says what the file is.
std::string EncodingName(std::uint16_t tag) {
  const char* name = tag == 2      ? "Microsoft ADPCM"
                     : tag == 6    ? "A-law"
                     : tag == 7    ? "mu-law"
                     : tag == 0x11 ? "IMA ADPCM"
                     : tag == 0x50 ? "MPEG audio"
                     : tag == 0x55 ? "MPEG Layer 3"
                                   : nullptr;
  const std::string number = "format tag " + std::to_string(tag);
  return name ? std::string(name) + " (" + number + ")" : number;
}

const std::string kReadable = "; only PCM and float are read";

// Integer PCM, one sample of `width` bytes at a time through `decode`; the
// loudest sample is the lowest or the highest value, kept in the decoded type
// (16 bits for the commonest files, which keeps the loop narrow).
template <class Sample, class Decode>
double ConvertPcm(const unsigned char* s, std::size_t n, std::size_t width, double fullScale,
                  Sample* out, Decode decode) {
  using Value = decltype(decode(s));
  Value lo = 0, hi = 0;
  for (std::size_t i = 0; i < n; ++i, s += width) {
    const Value x = decode(s);
    out[i] = static_cast<Sample>(x / fullScale);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return std::max(-double(lo), double(hi)) / fullScale;
}

// Every encoding converts by the same expression for both sample types, so a
// float read is the double read rounded once. 8-bit PCM is unsigned, centred
// on 128; wider PCM is two's complement (WAVEFORMATEX, Microsoft docs).
template <class Sample>
double ConvertSamples(WavFile::Encoding encoding, const unsigned char* s, std::size_t n,
                      Sample* out) {
  using E = WavFile::Encoding;
  switch (encoding) {
    case E::U8:
      return ConvertPcm(s, n, 1, 128.0, out,
                        [](const unsigned char* p) { return int(p[0]) - 128; });
    case E::S16:
      return ConvertPcm(s, n, 2, 32768.0, out,
                        [](const unsigned char* p) { return std::int16_t(Le16(p)); });
    case E::S24:
      return ConvertPcm(s, n, 3, 8388608.0, out, [](const unsigned char* p) {
        return std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                            std::uint32_t(p[2]) << 24) >> 8;
      });
    case E::S32:
      return ConvertPcm(s, n, 4, 2147483648.0, out,
                        [](const unsigned char* p) { return std::int32_t(Le32(p)); });
    case E::F32:
    case E::F64: {
      double loudest = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        double x;
        if (encoding == E::F32) {
          float f;
          std::memcpy(&f, s + i * 4, 4);
          x = f;
        } else {
          std::memcpy(&x, s + i * 8, 8);
        }
        out[i] = static_cast<Sample>(x);
        if (std::fabs(x) > loudest) loudest = std::fabs(x);
      }
      return loudest;
    }
  }
  return 0.0;
}

}  // namespace

WavFile::~WavFile() = default;

std::unique_ptr<WavFile> WavFile::Open(const std::string& path, std::string& error) {
  auto handle = std::make_unique<Handle>();
  if (!IsUtf8(path)) {
    error = "cannot be opened: the name is not UTF-8";
    return nullptr;
  }
#ifdef _WIN32
  const std::wstring name = Wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "is a directory, not a WAV file";
    return nullptr;
  }
  handle->h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
  LARGE_INTEGER size{};
  if (handle->h == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle->h, &size)) {
    error = "cannot be opened";
    return nullptr;
  }
  handle->size = static_cast<std::uint64_t>(size.QuadPart);
#else
  handle->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (handle->fd < 0 || fstat(handle->fd, &info) != 0) {
    error = "cannot be opened";
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "is a directory, not a WAV file";
    return nullptr;
  }
  handle->size = static_cast<std::uint64_t>(info.st_size);
#endif

  auto wav = std::unique_ptr<WavFile>(new WavFile);
  wav->file_ = std::move(handle);
  if (!wav->Parse(error)) return nullptr;
  return wav;
}

bool WavFile::Parse(std::string& error) {
  const std::uint64_t size = file_->size;
  unsigned char header[12];
  if (size < 12 || !file_->ReadAt(0, header, 12) || std::memcmp(header + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // RF64 (EBU Tech 3306) and BW64 (ITU-R BS.2088, the same layout under
  // another id) are how recorders go past 4 GB; the host writes RF64 itself
  // ("Large files: Auto WAV/RF64, Force RF64" among its WAV render settings).
  const bool large = std::memcmp(header, "RF64", 4) == 0 || std::memcmp(header, "BW64", 4) == 0;
  if (!large && std::memcmp(header, "RIFF", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  const std::string container(reinterpret_cast<const char*>(header), 4);
  std::uint64_t ds64Data = 0;
  std::vector<unsigned char> ds64Table;  // kDs64Entry bytes per chunk

  bool haveFmt = false;
  Encoding encoding = Encoding::S16;
  std::uint16_t tag = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  std::string subFormat;  // an extensible file's GUID when it names no plain encoding
  std::uint64_t pos = 12;
  while (pos + 8 <= size) {
    unsigned char chunk[8];
    if (!file_->ReadAt(pos, chunk, 8)) {
      error = "cannot be read";
      return false;
    }
    std::uint64_t bytes = Le32(chunk + 4);
    const std::uint64_t body = pos + 8;
    const std::uint64_t present = size - body;
    if (large && pos == 12) {
      // "The ds64 chunk ... shall be the first chunk after the RF64 header".
      if (std::memcmp(chunk, "ds64", 4) != 0 || bytes < kDs64Fixed || bytes > present) {
        error = container + " file without a readable ds64 chunk";
        return false;
      }
      unsigned char fixed[kDs64Fixed];
      if (!file_->ReadAt(body, fixed, kDs64Fixed)) {
        error = "cannot be read";
        return false;
      }
      ds64Data = Le64(fixed + 8);
      const std::uint64_t entries = std::min<std::uint64_t>(
          {Le32(fixed + 24), (bytes - kDs64Fixed) / kDs64Entry, kDs64MostEntries});
      ds64Table.resize(entries * kDs64Entry);
      if (!file_->ReadAt(body + kDs64Fixed, ds64Table.data(), ds64Table.size())) {
        error = "cannot be read";
        return false;
      }
    } else if (large && bytes == kSizeInDs64) {
      bool found = std::memcmp(chunk, "data", 4) == 0;
      if (found) bytes = ds64Data;
      for (std::size_t e = 0; !found && e < ds64Table.size(); e += kDs64Entry) {
        found = std::memcmp(ds64Table.data() + e, chunk, 4) == 0;
        if (found) bytes = Le64(ds64Table.data() + e + 4);
      }
      if (!found) {
        error = "chunk " + Id(chunk) + " leaves its size to the ds64 chunk, which does not give it";
        return false;
      }
    }
    const std::string pastEnd = "chunk " + Id(chunk) + " runs past the end of the file (" +
                                std::to_string(bytes) + " bytes declared, " +
                                std::to_string(present) + " present)";
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (bytes < 16) {
        error = "format chunk too short (" + std::to_string(bytes) + " bytes)";
        return false;
      }
      unsigned char f[40] = {};
      const std::size_t need = bytes >= 40 ? 40 : 16;
      if (present < need || !file_->ReadAt(body, f, need)) {
        error = pastEnd;
        return false;
      }
      tag = Le16(f);
      channels = Le16(f + 2);
      rate = Le32(f + 4);
      blockAlign = Le16(f + 12);
      bits = Le16(f + 14);
      subFormat.clear();
      if (tag == kFormatExtensible) {
        if (bytes < 40) {
          error = "extensible format chunk too short (" + std::to_string(bytes) + " bytes)";
          return false;
        }
        tag = Le16(f + 24);
        if (std::memcmp(f + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) {
          subFormat = Guid(f + 24);
        }
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFmt) {
        error = "data chunk before the format chunk";
        return false;
      }
      if (!subFormat.empty()) {
        error = "unsupported encoding: extensible sub-format " + subFormat + kReadable;
        return false;
      }
      if (tag != kFormatPcm && tag != kFormatFloat) {
        error = "unsupported encoding: " + EncodingName(tag) + kReadable;
        return false;
      }
      if (tag == kFormatPcm && bits == 8) encoding = Encoding::U8;
      else if (tag == kFormatPcm && bits == 16) encoding = Encoding::S16;
      else if (tag == kFormatPcm && bits == 24) encoding = Encoding::S24;
      else if (tag == kFormatPcm && bits == 32) encoding = Encoding::S32;
      else if (tag == kFormatFloat && bits == 32) encoding = Encoding::F32;
      else if (tag == kFormatFloat && bits == 64) encoding = Encoding::F64;
      else {
        error = "unsupported sample size of " + std::to_string(bits) + " bits for " +
                (tag == kFormatPcm ? "PCM" : "float") + " data";
        return false;
      }
      if (channels == 0 || rate == 0 || rate > 0x7FFFFFFF) {
        error = "no channels or no sample rate";
        return false;
      }
      if (blockAlign != bits / 8 * channels) {
        error = "inconsistent block alignment";
        return false;
      }
      // A writer that stopped before it could fill in the size leaves 0 with
      // the samples after it; "holds no audio" would hide that.
      if (bytes == 0 && present > 0) {
        unsigned char next[4];
        if (present < 8 || !file_->ReadAt(body, next, 4) || !PlausibleId(next)) {
          error = "the data chunk declares 0 bytes, but " + std::to_string(present) +
                  " bytes follow it";
          return false;
        }
      }
      // A recording cut short (or still being written) keeps the frames it has.
      if (bytes > present) {
        warning_ = "the data chunk declares " + std::to_string(bytes) +
                   " bytes but the file holds " + std::to_string(present) +
                   " after its header; reading those";
      }
      rate_ = static_cast<int>(rate);
      channels_ = channels;
      bytesPerSample_ = bits / 8;
      encoding_ = encoding;
      dataOffset_ = body;
      frames_ = static_cast<std::int64_t>(std::min(bytes, present) / blockAlign);
      return true;
    }
    if (bytes > present) {
      error = pastEnd;
      return false;
    }
    // Chunks are padded to an even size. A writer that leaves the pad byte out
    // shifts every later chunk by one: the next id then shows one byte early.
    const std::uint64_t next = body + bytes + (bytes & 1);
    if ((bytes & 1) && next - 1 + 8 <= size) {
      unsigned char around[5];
      if (!file_->ReadAt(next - 1, around, 5)) {
        error = "cannot be read";
        return false;
      }
      const bool shifted = !PlausibleId(around + 1) ||
                           std::memcmp(around, "fmt ", 4) == 0 ||
                           std::memcmp(around, "data", 4) == 0;
      if (PlausibleId(around) && shifted) {
        error = "chunk " + Id(chunk) + " has an odd size (" + std::to_string(bytes) +
                " bytes) and lacks its pad byte";
        return false;
      }
    }
    pos = next;
  }
  error = haveFmt ? "no data chunk" : "no format chunk";
  return false;
}

// The file's bytes from the start of the page that holds `offset`, up to
// kAheadBytes or the data's end; false when they do not reach a whole frame
// from `offset` on. Reads from a page's start whatever the header's length:
// from a plain WAV file's 44th byte on, the system's copies cost more (four
// hours of audio took 1.1 times as long).
bool WavFile::ReadAhead(std::uint64_t offset, std::uint64_t frameBytes) {
  const std::uint64_t dataEnd = dataOffset_ + static_cast<std::uint64_t>(frames_) * frameBytes;
  const std::uint64_t from = offset - offset % kPageBytes;
  ahead_.resize(static_cast<std::size_t>(std::min(std::max(kAheadBytes, offset - from + frameBytes),
                                                  dataEnd - from)));
  ahead_.resize(file_->ReadUpTo(from, ahead_.data(), ahead_.size()));
  aheadStart_ = from;
  return ahead_.size() >= offset - from + frameBytes;
}

template <class Sample>
bool WavFile::Convert(std::int64_t first, std::int64_t count, Sample* out) {
  if (first < 0 || count < 0 || first > frames_ || count > frames_ - first) return false;
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(bytesPerSample_) * channels_;
  for (std::int64_t done = 0; done < count;) {
    const std::uint64_t at = dataOffset_ + static_cast<std::uint64_t>(first + done) * frameBytes;
    const bool held = at >= aheadStart_ && aheadStart_ + ahead_.size() >= at + frameBytes;
    if (!held && !ReadAhead(at, frameBytes)) {
      readFailed_ = true;
      return false;
    }
    const std::uint64_t skip = at - aheadStart_;
    const std::int64_t n = std::min<std::int64_t>(
        static_cast<std::int64_t>((ahead_.size() - skip) / frameBytes), count - done);
    const std::size_t samples = static_cast<std::size_t>(n) * channels_;
    peak_ = std::max(peak_, ConvertSamples(encoding_, ahead_.data() + skip, samples,
                                           out + static_cast<std::size_t>(done) * channels_));
    done += n;
  }
  return true;
}

bool WavFile::Read(std::int64_t first, std::int64_t count, float* out) {
  return Convert(first, count, out);
}

bool WavFile::Read(std::int64_t first, std::int64_t count, double* out) {
  return Convert(first, count, out);
}

const double* WavFile::Refill(std::int64_t frame) {
  if (frame < 0 || frame >= frames_) return nullptr;
  const std::int64_t n = std::min(kWindowFrames, frames_ - frame);
  window_.resize(static_cast<std::size_t>(n) * channels_);
  windowFrames_ = 0;
  if (!Read(frame, n, window_.data())) return nullptr;
  windowStart_ = frame;
  windowFrames_ = n;
  return window_.data();
}

bool ReadWav(const std::string& path, AudioWav& out, std::string& error) {
  std::unique_ptr<WavFile> wav = WavFile::Open(path, error);
  if (!wav) return false;
  out.sampleRate = wav->SampleRate();
  out.channels = wav->Channels();
  out.samples.resize(static_cast<std::size_t>(wav->Frames()) * wav->Channels());
  // Read asks the system for a bounded number of bytes at a time itself.
  if (!wav->Read(0, wav->Frames(), out.samples.data())) {
    error = "cannot be read";
    return false;
  }
  return true;
}

}  // namespace hostsim
