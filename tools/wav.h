// Reading WAV files into interleaved float samples for the simulated host.
#pragma once

#include <string>
#include <vector>

struct AudioWav {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved by channel
};

// Reads PCM 16, 24 or 32-bit and 32-bit float WAV files, plain or extensible; `path` is
// UTF-8.
// On refusal returns false and puts the reason (without the file name) in `error`.
bool ReadWav(const std::string& path, AudioWav& out, std::string& error);

// The same from bytes already in memory.
bool ParseWav(const std::vector<unsigned char>& bytes, AudioWav& out, std::string& error);
