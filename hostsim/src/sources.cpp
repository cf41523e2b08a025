// Media sources and take audio accessors: how long a source is, and how an
// accessor reads a take's audio in item-relative time through the take's
// start offset and rate. The file-backed source is in wav_source.cpp.
#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hostsim::detail {

// ---------------------------------------------------------------------------
// Objects

Source* State::NewSource(int rate, int channels, std::vector<float> samples) {
  Source* source = Adopt(*this, sourceArena, Kind::Source);
  source->rate = rate;
  source->channels = channels;
  source->samples = std::move(samples);
  return source;
}

Accessor* State::NewAccessor(Take* take) {
  Accessor* accessor = Adopt(*this, accessorArena, Kind::Accessor);
  accessor->take = take;
  accessor->takeState = take->p;
  accessor->itemLength = take->item->p.length;
  ++liveAccessors;
  ++accessorsCreated;
  return accessor;
}

// ---------------------------------------------------------------------------
// Audio

double State::SourceLength(const Source& source) const {
  if (source.lengthOverride >= 0.0) return source.lengthOverride;
  if (source.rate <= 0 || source.channels <= 0) return 0.0;
  return static_cast<double>(SourceFrames(source)) / source.rate;
}

// Item-relative time: time 0 is the item's start, mapped into the source
// through the take's start offset and rate. Silence before the item and
// outside the source; from the item's end on, nothing is written. A source
// that reports rate or channels 0 is read as if its data had the rate and
// channel count asked for.
int State::Read(Accessor& accessor, int rate, int channels, double start, int frames,
                double* out) {
  if (rate <= 0 || channels <= 0 || frames <= 0) return 0;
  const std::size_t count = static_cast<std::size_t>(frames) * channels;
  if (failReads) {
    for (std::size_t i = 0; i < count; ++i) out[i] = (i % 2 == 0) ? 0.75 : -0.75;
    return 0;
  }
  const TakeProps& take = accessor.takeState;
  Source* source = take.source;
  const double itemFrames = accessor.itemLength * rate;
  // "GetAudioAccessorSamples() stops writing to the buffer once it reaches the
  // item's end, everything from that point to sampleCount is garbage" (SWS,
  // BR_Loudness.cpp): the frames from the item's end on keep what the caller
  // had. The item's end is found with the loop's own slack below.
  int beforeEnd = frames;
  while (beforeEnd > 0 && !((start + (beforeEnd - 1.0) / rate) * rate < itemFrames - 1e-6))
    --beforeEnd;
  std::fill(out, out + static_cast<std::size_t>(beforeEnd) * channels, 0.0);
  const int sourceRate = source && source->rate > 0 ? source->rate : rate;
  const int sourceChannels = source && source->channels > 0 ? source->channels : channels;
  std::int64_t available = 0;
  if (source) {
    available = source->file ? source->file->Frames()
                             : static_cast<std::int64_t>(source->samples.size() / sourceChannels);
    if (source->lengthOverride >= 0.0) {
      available = std::min<std::int64_t>(
          available, static_cast<std::int64_t>(std::floor(source->lengthOverride * sourceRate)));
    }
  }

  // Tolerance of a millionth of a frame so that start + i / rate lands on
  // frame i despite rounding.
  constexpr double kSlack = 1e-6;
  bool inside = false;
  for (int i = 0; i < frames; ++i) {
    const double t = start + static_cast<double>(i) / rate;
    const double atRate = t * rate;
    if (!(atRate > -kSlack && atRate < itemFrames - kSlack)) continue;
    inside = true;
    const double sourceFrame = (take.startOffset + t * take.playrate) * sourceRate + kSlack;
    if (!std::isfinite(sourceFrame) || sourceFrame < 0.0 ||
        sourceFrame >= static_cast<double>(available)) {
      continue;
    }
    const float* samples = source->file
                               ? source->file->Frame(static_cast<std::int64_t>(sourceFrame))
                               : source->samples.data() +
                                     static_cast<std::size_t>(sourceFrame) * sourceChannels;
    // "Returns 0 if no audio, 1 if audio, -1 on error" (GetAudioAccessorSamples).
    if (!samples) return -1;
    for (int c = 0; c < channels && c < sourceChannels; ++c) {
      out[static_cast<std::size_t>(i) * channels + c] = samples[c];
    }
  }
  return inside ? 1 : 0;
}

}  // namespace hostsim::detail
