#include "hostsim/wav.h"

#include "hostsim/files.h"

#include <algorithm>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hostsim {

// Positioned reads only: nothing of the file is held but what a read asks for.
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

  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t bytes) const {
    auto* out = static_cast<unsigned char*>(buffer);
    while (bytes > 0) {
#ifdef _WIN32
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes, 1u << 30));
      DWORD got = 0;
      if (!ReadFile(h, out, ask, &got, &at) || got == 0) return false;
#else
      const ssize_t got = pread(fd, out, std::min<std::size_t>(bytes, 1u << 30),
                                static_cast<off_t>(offset));
      if (got <= 0) return false;
#endif
      out += got;
      offset += static_cast<std::uint64_t>(got);
      bytes -= static_cast<std::size_t>(got);
    }
    return true;
  }
};

namespace {

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Small enough to stay in the processor's cache between filling and reading.
constexpr std::int64_t kWindowFrames = 16384;

// Chunk ids are four printable ASCII characters.
bool PlausibleId(const unsigned char* p) {
  return std::all_of(p, p + 4, [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
}

std::string Id(const unsigned char* p) {
  std::string id;
  for (int i = 0; i < 4; ++i) id += p[i] >= 0x20 && p[i] <= 0x7E ? static_cast<char>(p[i]) : '?';
  return "'" + id + "'";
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
  if (size < 12 || !file_->ReadAt(0, header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFmt = false;
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  std::uint64_t pos = 12;
  while (pos + 8 <= size) {
    unsigned char chunk[8];
    if (!file_->ReadAt(pos, chunk, 8)) {
      error = "cannot be read";
      return false;
    }
    const std::uint32_t bytes = Le32(chunk + 4);
    const std::uint64_t body = pos + 8;
    const std::uint64_t present = size - body;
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
      format = Le16(f);
      channels = Le16(f + 2);
      rate = Le32(f + 4);
      blockAlign = Le16(f + 12);
      bits = Le16(f + 14);
      if (format == kFormatExtensible) {
        if (bytes < 40) {
          error = "extensible format chunk too short (" + std::to_string(bytes) + " bytes)";
          return false;
        }
        format = Le16(f + 24);  // the sub-format's leading GUID field
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFmt) {
        error = "data chunk before the format chunk";
        return false;
      }
      if (format != kFormatPcm && format != kFormatFloat) {
        error = "unsupported encoding (format tag " + std::to_string(format) +
                "); only PCM and 32-bit float are read";
        return false;
      }
      const bool pcm = format == kFormatPcm && (bits == 16 || bits == 24 || bits == 32);
      const bool flt = format == kFormatFloat && bits == 32;
      if (!pcm && !flt) {
        error = "unsupported sample size of " + std::to_string(bits) + " bits for " +
                (format == kFormatPcm ? "PCM" : "float") + " data";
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
      // A recording cut short (or still being written) keeps the frames it has.
      rate_ = static_cast<int>(rate);
      channels_ = channels;
      bits_ = bits;
      float_ = flt;
      dataOffset_ = body;
      frames_ = static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, present) / blockAlign);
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

bool WavFile::Read(std::int64_t first, std::int64_t count, float* out) {
  if (first < 0 || count < 0 || first > frames_ || count > frames_ - first) return false;
  const std::size_t bytesPerSample = static_cast<std::size_t>(bits_ / 8);
  const std::size_t samples = static_cast<std::size_t>(count) * channels_;
  raw_.resize(samples * bytesPerSample);
  const std::uint64_t at =
      dataOffset_ + static_cast<std::uint64_t>(first) * channels_ * bytesPerSample;
  if (!file_->ReadAt(at, raw_.data(), raw_.size())) return false;
  const unsigned char* s = raw_.data();
  if (float_) {
    std::memcpy(out, s, samples * 4);
  } else if (bits_ == 16) {
    for (std::size_t i = 0; i < samples; ++i, s += 2) out[i] = float(std::int16_t(Le16(s))) / 32768.0f;
  } else if (bits_ == 24) {
    for (std::size_t i = 0; i < samples; ++i, s += 3) {
      const std::int32_t x = std::int32_t(std::uint32_t(s[0]) << 8 | std::uint32_t(s[1]) << 16 |
                                          std::uint32_t(s[2]) << 24) >> 8;
      out[i] = float(x) / 8388608.0f;
    }
  } else {
    for (std::size_t i = 0; i < samples; ++i, s += 4) {
      out[i] = float(double(std::int32_t(Le32(s))) / 2147483648.0);
    }
  }
  return true;
}

const float* WavFile::Refill(std::int64_t frame) {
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
  for (std::int64_t f = 0; f < wav->Frames(); f += kWindowFrames) {
    const std::int64_t n = std::min(kWindowFrames, wav->Frames() - f);
    if (!wav->Read(f, n, out.samples.data() + static_cast<std::size_t>(f) * wav->Channels())) {
      error = "cannot be read";
      return false;
    }
  }
  return true;
}

}  // namespace hostsim
