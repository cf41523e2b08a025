// Media sources and take audio accessors: how long a source is, and how an
// accessor reads a take's audio in item-relative time through the take's
// start offset and rate. The file-backed source is in wav_source.cpp.
#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

namespace {

// Tolerance of a millionth of a frame so that start + i / rate lands on
// frame i despite rounding.
constexpr double kSlack = 1e-6;

// The first i in [lo, hi) where `holds` is true, for a test that is false and
// then true as i grows; hi when it never holds.
template <class Test>
int FirstWhere(int lo, int hi, const Test& holds) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (holds(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

template <class Sample>
void CopyFrame(const Sample* from, int fromChannels, double* to, int channels) {
  for (int c = 0; c < channels; ++c) to[c] = c < fromChannels ? from[c] : 0.0;
}

}  // namespace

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

  // Both tests below only change once as i grows, so the frames inside the
  // item are one span [first, end), and, at rate 1, so are those inside the source.
  auto itemTime = [&](int i) { return start + static_cast<double>(i) / rate; };
  auto sourceFrame = [&](int i) {
    return (take.startOffset + itemTime(i) * take.playrate) * sourceRate + kSlack;
  };
  const int first = FirstWhere(0, frames, [&](int i) { return itemTime(i) * rate > -kSlack; });
  const int end = FirstWhere(first, frames, [&](int i) {
    return !(itemTime(i) * rate < itemFrames - kSlack);
  });
  auto zero = [&](int from, int to) {
    std::fill(out + static_cast<std::size_t>(from) * channels,
              out + static_cast<std::size_t>(to) * channels, 0.0);
  };
  // Before the item: silence. From the item's end on nothing is written:
  // "GetAudioAccessorSamples() stops writing to the buffer once it reaches the
  // item's end, everything from that point to sampleCount is garbage" (SWS,
  // BR_Loudness.cpp), so those frames keep what the caller had. Everything
  // after this writes frames [first, end) only.
  zero(0, first);
  if (first == end) return 0;

  // The file's samples straight into the caller's buffer when frame i of the
  // request is source frame base + i: same rate and channels, rate 1, and far
  // enough from a frame's edge that rounding cannot move any frame of the span
  // (twice the error of six roundings, each half an epsilon of the largest
  // magnitude involved).
  if (source && source->file && !frameByFrame && take.playrate == 1.0 && source->rate == rate &&
      source->channels == channels) {
    const int from = FirstWhere(first, end, [&](int i) { return sourceFrame(i) >= 0.0; });
    const int to = FirstWhere(from, end, [&](int i) {
      return !(sourceFrame(i) < static_cast<double>(available));
    });
    const double at = from < to ? sourceFrame(from) : 0.0;
    const double magnitude =
        (std::fabs(take.startOffset) + std::fabs(start) + static_cast<double>(frames) / rate) *
            sourceRate + 1.0;
    const double margin = 6.0 * magnitude * std::numeric_limits<double>::epsilon();
    const double fraction = at - std::floor(at);
    const auto base = static_cast<std::int64_t>(at);
    if (from == to || (fraction >= margin && fraction <= 1.0 - margin &&
                       static_cast<std::int64_t>(sourceFrame(to - 1)) == base + (to - 1 - from))) {
      zero(first, from);
      // "Returns 0 if no audio, 1 if audio, -1 on error" (GetAudioAccessorSamples).
      if (from < to && !source->file->Read(base, to - from,
                                           out + static_cast<std::size_t>(from) * channels)) {
        return -1;
      }
      zero(to, end);
      return 1;
    }
  }

  for (int i = first; i < end; ++i) {
    double* frame = out + static_cast<std::size_t>(i) * channels;
    const double at = sourceFrame(i);
    if (!std::isfinite(at) || at < 0.0 || at >= static_cast<double>(available)) {
      std::fill(frame, frame + channels, 0.0);
      continue;
    }
    const auto index = static_cast<std::int64_t>(at);
    if (source->file) {
      const double* samples = source->file->Frame(index);
      if (!samples) return -1;
      CopyFrame(samples, sourceChannels, frame, channels);
    } else {
      CopyFrame(source->samples.data() + static_cast<std::size_t>(index) * sourceChannels,
                sourceChannels, frame, channels);
    }
  }
  return 1;
}

}  // namespace hostsim::detail
