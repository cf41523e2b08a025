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

namespace {

// Tolerance of a millionth of a frame so that start + i / rate lands on
// frame i despite rounding.
constexpr double kSlack = 1e-6;
// Times beyond this many frames (26,000 years at 1 MHz) are taken as lying
// beyond every item and source; below it, sums of two such counts stay far
// inside 64 bits.
constexpr double kMostFrames = 1152921504606846976.0;  // 2^60

template <class Sample>
void CopyFrame(const Sample* from, int fromChannels, double* to, int channels) {
  for (int c = 0; c < channels; ++c) to[c] = c < fromChannels ? from[c] : 0.0;
}

// A time in frames: seconds * rate == whole + fraction, 0 <= fraction <= 1,
// exact but for the last rounding of the fraction, so what frame a time names
// does not depend on how large the time is.
struct FramePosition {
  std::int64_t whole = 0;
  double fraction = 0.0;
};

// Dekker's split: a == hi + lo, each with half of a's significand, so that a
// product of two halves is exact.
void Split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

// False for a time that is no number; a time beyond kMostFrames frames
// either way comes back as that many frames.
bool ToFrames(double seconds, int rate, FramePosition& out) {
  const double product = seconds * rate;
  if (std::isnan(product)) return false;
  if (!(std::fabs(product) < kMostFrames)) {
    const auto most = static_cast<std::int64_t>(kMostFrames);
    out = {product > 0 ? most : -most, 0.0};
    return true;
  }
  // The product's rounding error, exactly (Dekker's two-product).
  double sh, sl, rh, rl;
  Split(seconds, sh, sl);
  Split(static_cast<double>(rate), rh, rl);
  const double error = ((sh * rh - product) + sh * rl + sl * rh) + sl * rl;
  const double whole = std::floor(product);
  double fraction = (product - whole) + error;  // product - whole is exact
  out.whole = static_cast<std::int64_t>(whole);
  if (fraction < 0.0) {
    fraction += 1.0;
    --out.whole;
  } else if (fraction >= 1.0) {
    fraction -= 1.0;
    ++out.whole;
  }
  out.fraction = fraction;
  return true;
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
  auto zero = [&](std::int64_t from, std::int64_t to) {
    std::fill(out + static_cast<std::size_t>(from) * channels,
              out + static_cast<std::size_t>(to) * channels, 0.0);
  };

  // Frame i of the request lies at start * rate + i frames into the item; it
  // is inside the item when that is more than -kSlack and less than the
  // item's length in frames less kSlack. Worked out in whole frames, so that
  // the item's edges fall on the same frames at any distance from its start.
  FramePosition at, length;
  if (!ToFrames(start, rate, at)) {
    zero(0, frames);
    return 0;
  }
  const bool knownLength = ToFrames(accessor.itemLength, rate, length);
  // Inside the item: whole + i + (fraction + kSlack) > 0, which holds from
  // i = -whole on, and from one frame earlier when the fraction and the
  // slack reach a frame; clamped to the request.
  auto clampToRequest = [&](std::int64_t i, std::int64_t lo) {
    return static_cast<int>(std::clamp<std::int64_t>(i, lo, frames));
  };
  const int first = clampToRequest(-at.whole - (at.fraction + kSlack > 1.0 ? 1 : 0), 0);
  // Before the end: i - (length.whole - whole) < length.fraction - fraction
  // - kSlack, a number between -2 and 1, so i stays below its ceiling.
  int end = first;
  if (knownLength) {
    const double below = length.fraction - at.fraction - kSlack;
    end = clampToRequest(length.whole - at.whole + static_cast<std::int64_t>(std::ceil(below)),
                         first);
  }
  // Before the item: silence. From the item's end on nothing is written:
  // "GetAudioAccessorSamples() stops writing to the buffer once it reaches the
  // item's end, everything from that point to sampleCount is garbage" (SWS,
  // BR_Loudness.cpp), so those frames keep what the caller had. Everything
  // after this writes frames [first, end) only.
  zero(0, first);
  if (first == end) return 0;

  // At rate 1 and the source's own rate, frame i of the request is source
  // frame base + i, base being where the request's start lands, worked out in
  // whole frames: however far into the source, no frame is skipped or read
  // twice. Any other rate maps each frame on its own.
  const bool sameSpeed = take.playrate == 1.0 && sourceRate == rate;
  std::int64_t base = 0;
  if (sameSpeed) {
    FramePosition offset;
    if (!ToFrames(take.startOffset, sourceRate, offset)) {
      zero(first, end);
      return 1;
    }
    base = at.whole + offset.whole +
           static_cast<std::int64_t>(std::floor(at.fraction + offset.fraction + kSlack));
  }
  auto sourceFrame = [&](int i) {
    const double itemTime = start + static_cast<double>(i) / rate;
    return (take.startOffset + itemTime * take.playrate) * sourceRate + kSlack;
  };

  // The file's samples straight into the caller's buffer: frames [from, to)
  // of the request are the source's frames base + from on.
  if (source && source->file && !frameByFrame && sameSpeed && source->rate == rate &&
      source->channels == channels) {
    const std::int64_t from = std::clamp<std::int64_t>(-base, first, end);
    const std::int64_t to = std::clamp<std::int64_t>(available - base, from, end);
    zero(first, from);
    // "Returns 0 if no audio, 1 if audio, -1 on error" (GetAudioAccessorSamples).
    if (from < to && !source->file->Read(base + from, to - from,
                                         out + static_cast<std::size_t>(from) * channels)) {
      return -1;
    }
    zero(to, end);
    return 1;
  }

  for (int i = first; i < end; ++i) {
    double* frame = out + static_cast<std::size_t>(i) * channels;
    std::int64_t index = base + i;
    if (!sameSpeed) {
      const double position = sourceFrame(i);
      index = std::isfinite(position) && position >= 0.0 &&
                      position < static_cast<double>(available)
                  ? static_cast<std::int64_t>(position)
                  : -1;
    }
    if (index < 0 || index >= available) {
      std::fill(frame, frame + channels, 0.0);
      continue;
    }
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
