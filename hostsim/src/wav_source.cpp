// Sources backed by a WAV file. The host's SDK describes a media source as an
// object over its file (PCM_source: GetFileName; "SetAvailable(false): close
// files"), which reads the samples a caller asks for from that open file; so
// a source of any length costs the window of frames being read, not the file.
#include "model.h"

namespace hostsim {

namespace detail {

std::int64_t SourceFrames(const Source& source) {
  if (source.file) return source.file->Frames();
  if (source.channels <= 0) return 0;
  return static_cast<std::int64_t>(source.samples.size() / source.channels);
}

}  // namespace detail

PCM_source* Host::MakeSource(std::unique_ptr<WavFile> file) {
  if (!file) {
    Fault("Host::MakeSource: no file");
    return nullptr;
  }
  detail::Source* source = s_->NewSource(file->SampleRate(), file->Channels(), {});
  source->file = std::move(file);
  return detail::Handle<detail::Source, PCM_source>(source);
}

}  // namespace hostsim
