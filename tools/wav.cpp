#include "wav.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool ParseWav(const std::vector<unsigned char>& b, AudioWav& out, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFmt = false;
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const unsigned char* chunk = b.data() + pos;
    uint32_t size = Le32(chunk + 4);
    size_t body = pos + 8;
    size_t available = b.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) {
        error = "truncated format chunk";
        return false;
      }
      const unsigned char* f = b.data() + body;
      format = Le16(f);
      channels = Le16(f + 2);
      rate = Le32(f + 4);
      blockAlign = Le16(f + 12);
      bits = Le16(f + 14);
      if (format == kFormatExtensible) {
        if (size < 40 || available < 40) {
          error = "truncated extensible format chunk";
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
      bool pcm = format == kFormatPcm && (bits == 16 || bits == 24 || bits == 32);
      bool flt = format == kFormatFloat && bits == 32;
      if (!pcm && !flt) {
        error = "unsupported sample size of " + std::to_string(bits) + " bits for " +
                (format == kFormatPcm ? "PCM" : "float") + " data";
        return false;
      }
      if (channels == 0 || rate == 0 || rate > 0x7FFFFFFF) {
        error = "no channels or no sample rate";
        return false;
      }
      unsigned bytesPerSample = bits / 8;
      if (blockAlign != bytesPerSample * channels) {
        error = "inconsistent block alignment";
        return false;
      }
      size_t dataBytes = size < available ? size : available;
      size_t frames = dataBytes / blockAlign;
      out.sampleRate = int(rate);
      out.channels = channels;
      out.samples.resize(frames * channels);
      const unsigned char* s = b.data() + body;
      for (size_t i = 0; i < frames * channels; ++i, s += bytesPerSample) {
        float v;
        if (flt) {
          std::memcpy(&v, s, 4);
        } else if (bits == 16) {
          v = float(int16_t(Le16(s))) / 32768.0f;
        } else if (bits == 24) {
          int32_t x = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
          v = float(x) / 8388608.0f;
        } else {
          v = float(double(int32_t(Le32(s))) / 2147483648.0);
        }
        out.samples[i] = v;
      }
      return true;
    }
    // Chunks are padded to an even size.
    uint64_t next = uint64_t(body) + size + (size & 1);
    if (next > b.size()) break;
    pos = size_t(next);
  }
  error = haveFmt ? "no data chunk" : "no format chunk";
  return false;
}

bool ReadWav(const std::string& path, AudioWav& out, std::string& error) {
  // Through a path of UTF-8 text: on Windows it opens by the UTF-16 name, so
  // names outside the ANSI code page open too.
  std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseWav(bytes, out, error);
}
