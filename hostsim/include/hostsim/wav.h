// WAV files for the simulated host: a file read on demand, frames converted
// as they are asked for, and a whole-file read for tests that need the samples
// at hand. One parser serves both.
//
// Accepted: PCM 8-bit (unsigned), 16, 24 and 32-bit, and 32 or 64-bit float,
// plain or WAVE_FORMAT_EXTENSIBLE (read by its whole sub-format GUID), in a
// RIFF, RF64 or BW64 file. Anything else is refused with the reason, which
// never includes the file name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hostsim {

class WavFile {
 public:
  // `path` is UTF-8 (opened through UTF-16 on Windows). Null on refusal, with
  // the reason in `error`.
  static std::unique_ptr<WavFile> Open(const std::string& path, std::string& error);
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  int SampleRate() const { return rate_; }
  int Channels() const { return channels_; }
  std::int64_t Frames() const { return frames_; }
  // What was accepted but should be told (a data chunk that declares more
  // bytes than the file holds); empty when nothing.
  const std::string& Warning() const { return warning_; }

  // Converts frames [first, first + count) into `out`, interleaved by channel.
  // False when the span is not inside the file or the file cannot be read.
  bool Read(std::int64_t first, std::int64_t count, float* out);
  bool Read(std::int64_t first, std::int64_t count, double* out);

  // One frame's samples, read ahead through a window of frames so that reading
  // in order touches the disk once per window; null when it cannot be read.
  const double* Frame(std::int64_t frame) {
    if (frame >= windowStart_ && frame - windowStart_ < windowFrames_) {
      return window_.data() + static_cast<std::size_t>(frame - windowStart_) * channels_;
    }
    return Refill(frame);
  }

  // True once a read of the file has failed (the file shrank or became
  // unreadable after it was opened); it stays true.
  bool ReadFailed() const { return readFailed_; }
  // The largest magnitude among the samples converted so far, 0 to 1 for
  // full scale (float files may go beyond).
  double Peak() const { return peak_; }

  // How the file stores its samples.
  enum class Encoding { U8, S16, S24, S32, F32, F64 };

 private:
  struct Handle;
  WavFile() = default;
  bool Parse(std::string& error);
  bool ReadAhead(std::uint64_t offset, std::uint64_t frameBytes);
  template <class Sample>
  bool Convert(std::int64_t first, std::int64_t count, Sample* out);
  const double* Refill(std::int64_t frame);

  std::unique_ptr<Handle> file_;
  int rate_ = 0;
  int channels_ = 0;
  int bytesPerSample_ = 0;
  Encoding encoding_ = Encoding::S16;
  std::int64_t frames_ = 0;
  std::uint64_t dataOffset_ = 0;
  std::string warning_;
  bool readFailed_ = false;
  double peak_ = 0.0;
  std::vector<unsigned char> ahead_;  // the file's bytes from aheadStart_ on
  std::uint64_t aheadStart_ = 0;
  std::vector<double> window_;
  std::int64_t windowStart_ = 0;
  std::int64_t windowFrames_ = 0;
};

struct AudioWav {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved by channel
};

// The whole file into memory. On refusal returns false with the reason.
bool ReadWav(const std::string& path, AudioWav& out, std::string& error);

}  // namespace hostsim
