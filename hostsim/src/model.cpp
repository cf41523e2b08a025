#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace hostsim::detail {

namespace {

std::string Describe(const void* handle, const char* type) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %p", type, handle);
  return text;
}

// The host stores many properties as integers; a double that fits no integer
// (NaN, huge) must not reach a plain conversion.
int ToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

template <class T>
T* Resolve(State& s, const char* fn, const void* handle, Kind kind, const char* type) {
  if (handle == nullptr) {
    s.Fault(std::string(fn) + ": null " + type);
    return nullptr;
  }
  auto found = s.objects.find(handle);
  if (found == s.objects.end() || found->second != kind) {
    s.Fault(std::string(fn) + ": foreign " + Describe(handle, type));
    return nullptr;
  }
  T* object = static_cast<T*>(const_cast<void*>(handle));
  if (!object->alive) {
    s.Fault(std::string(fn) + ": stale " + Describe(handle, type));
    return nullptr;
  }
  return object;
}

template <class T>
T* Adopt(State& s, std::vector<std::unique_ptr<T>>& arena, Kind kind) {
  arena.push_back(std::make_unique<T>());
  T* object = arena.back().get();
  s.objects[object] = kind;
  return object;
}

}  // namespace

bool PositionLess(double a, double b) {
  if (std::isnan(b)) return !std::isnan(a);
  if (std::isnan(a)) return false;
  return a < b;
}

State::State(Host& owner) : host(&owner) {
  SetVar(config, "promptendrec", 4, 1, false);
  SetVar(projectConfig, "projrenderresample", 4, 3, true);
}

// The objects of a finished host stay allocated, emptied, for the rest of the
// process: a handle the module kept from an earlier test then never matches an
// object of a later host by accident, and is reported as foreign.
State::~State() {
  struct Graveyard {
    std::vector<std::unique_ptr<Track>> tracks;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<Take>> takes;
    std::vector<std::unique_ptr<Source>> sources;
    std::vector<std::unique_ptr<Accessor>> accessors;
  };
  static Graveyard graveyard;
  for (auto& track : trackArena) track->items.Clear();
  for (auto& item : itemArena) item->takes = {};
  for (auto& source : sourceArena) {
    source->samples = {};
    source->file.reset();
  }
  auto bury = [](auto& from, auto& to) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  };
  bury(trackArena, graveyard.tracks);
  bury(itemArena, graveyard.items);
  bury(takeArena, graveyard.takes);
  bury(sourceArena, graveyard.sources);
  bury(accessorArena, graveyard.accessors);
}

// ---------------------------------------------------------------------------
// Faults and handles

void State::Fault(const std::string& message) {
  faults.push_back(message);
  if (faultHandler) {
    faultHandler(message);
  } else {
    std::fprintf(stderr, "hostsim fault: %s\n", message.c_str());
  }
}

void State::Log(const char* name, std::string detail) {
  calls.push_back({name, std::move(detail)});
}

bool State::ProjectOk(const char* fn, ReaProject* proj) {
  if (proj == nullptr || proj == reinterpret_cast<ReaProject*>(&projectTag)) return true;
  Fault(std::string(fn) + ": foreign " + Describe(proj, "ReaProject*"));
  return false;
}

Track* State::TrackOf(const char* fn, MediaTrack* handle) {
  return Resolve<Track>(*this, fn, handle, Kind::Track, "MediaTrack*");
}
Item* State::ItemOf(const char* fn, MediaItem* handle) {
  return Resolve<Item>(*this, fn, handle, Kind::Item, "MediaItem*");
}
Take* State::TakeOf(const char* fn, MediaItem_Take* handle) {
  return Resolve<Take>(*this, fn, handle, Kind::Take, "MediaItem_Take*");
}
Source* State::SourceOf(const char* fn, PCM_source* handle) {
  if (handle == nullptr) {
    Fault(std::string(fn) + ": null PCM_source*");
    return nullptr;
  }
  auto found = objects.find(handle);
  if (found == objects.end() || found->second != Kind::Source) {
    Fault(std::string(fn) + ": foreign " + Describe(handle, "PCM_source*"));
    return nullptr;
  }
  return static_cast<Source*>(static_cast<void*>(handle));
}
Accessor* State::AccessorOf(const char* fn, AudioAccessor* handle) {
  return Resolve<Accessor>(*this, fn, handle, Kind::Accessor, "AudioAccessor*");
}

bool State::Live(const void* handle, Kind kind) const {
  auto found = objects.find(handle);
  if (found == objects.end() || found->second != kind) return false;
  void* object = const_cast<void*>(handle);
  switch (kind) {
    case Kind::Track: return static_cast<Track*>(object)->alive;
    case Kind::Item: return static_cast<Item*>(object)->alive;
    case Kind::Take: return static_cast<Take*>(object)->alive;
    case Kind::Accessor: return static_cast<Accessor*>(object)->alive;
    case Kind::Source: return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// A track's item list

Item* ItemList::At(int index) const {
  if (index < 0 || index >= size_) return nullptr;
  if (!byIndexValid_) {
    byIndex_.assign(begin(), end());
    byIndexValid_ = true;
  }
  return byIndex_[static_cast<std::size_t>(index)];
}

void ItemList::Link(Item* after, Item* item) {
  item->prev = after;
  item->next = after ? after->next : first_;
  (item->next ? item->next->prev : last_) = item;
  (after ? after->next : first_) = item;
  ++size_;
  byIndexValid_ = false;
}

void ItemList::Erase(Item* item) {
  (item->prev ? item->prev->next : first_) = item->next;
  (item->next ? item->next->prev : last_) = item->prev;
  item->prev = item->next = nullptr;
  --size_;
  byIndexValid_ = false;
}

void ItemList::Insert(Item* item) {
  Item* after = last_;
  while (after && PositionLess(item->p.position, after->p.position)) after = after->prev;
  Link(after, item);
}

void ItemList::InsertAfter(Item* from, Item* item) {
  Item* after = from;
  while (after->next && !PositionLess(item->p.position, after->next->p.position)) {
    after = after->next;
  }
  Link(after, item);
}

// The rest of the list is in order, and the item's old place among its new
// equals is what a stable sort keeps: moving later, it goes before the equals
// it used to precede; moving earlier, after the equals it used to follow.
bool ItemList::Reposition(Item* item) {
  const double position = item->p.position;
  if (item->next && PositionLess(item->next->p.position, position)) {
    Item* after = item->next;
    while (after->next && PositionLess(after->next->p.position, position)) after = after->next;
    Erase(item);
    Link(after, item);
    return true;
  }
  if (item->prev && PositionLess(position, item->prev->p.position)) {
    Item* before = item->prev;
    while (before->prev && PositionLess(position, before->prev->p.position)) before = before->prev;
    Erase(item);
    Link(before->prev, item);
    return true;
  }
  return false;
}

void ItemList::Clear() {
  first_ = last_ = nullptr;
  size_ = 0;
  byIndex_ = {};
  byIndexValid_ = true;
}

// ---------------------------------------------------------------------------
// Objects

Track* State::NewTrack(int index) {
  Track* track = Adopt(*this, trackArena, Kind::Track);
  index = std::clamp(index, 0, static_cast<int>(tracks.size()));
  tracks.insert(tracks.begin() + index, track);
  ItemsChanged();
  return track;
}

Item* State::NewItem(Track* track, const ItemProps& props, Item* from) {
  Item* item = Adopt(*this, itemArena, Kind::Item);
  item->p = props;
  item->track = track;
  if (from) {
    track->items.InsertAfter(from, item);
  } else {
    track->items.Insert(item);
  }
  ItemsChanged();
  return item;
}

Take* State::NewTake(Item* item, const TakeProps& props) {
  Take* take = Adopt(*this, takeArena, Kind::Take);
  take->p = props;
  take->item = item;
  item->takes.push_back(take);
  return take;
}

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

void State::KillItem(Item* item) {
  item->alive = false;
  for (Take* take : item->takes) take->alive = false;
}

// ---------------------------------------------------------------------------
// Project behaviour

int State::TrackIndex(const Track* track) const {
  auto found = std::find(tracks.begin(), tracks.end(), track);
  return found == tracks.end() ? -1 : static_cast<int>(found - tracks.begin());
}

void State::ItemsChanged() {
  allItemsValid = false;
  selectedItemsValid = false;
}

void State::SelectItem(Item* item, bool selected) {
  if (item->p.selected == selected) return;
  item->p.selected = selected;
  selectedItemsValid = false;
}

const std::vector<Item*>& State::AllItems() const {
  if (!allItemsValid) {
    allItems.clear();
    for (Track* track : tracks) {
      allItems.insert(allItems.end(), track->items.begin(), track->items.end());
    }
    allItemsValid = true;
  }
  return allItems;
}

// Selected items come in track order, then in each track's item order.
const std::vector<Item*>& State::SelectedItems() const {
  if (!selectedItemsValid) {
    selectedItems.clear();
    for (Track* track : tracks) {
      for (Item* item : track->items) {
        if (item->p.selected) selectedItems.push_back(item);
      }
    }
    selectedItemsValid = true;
  }
  return selectedItems;
}

std::vector<Track*> State::SelectedTracks() const {
  std::vector<Track*> selected;
  for (Track* track : tracks) {
    if (track->p.selected) selected.push_back(track);
  }
  return selected;
}

// Cuts only strictly inside the item. The handle keeps the left part with its
// fade-in; the new right part gets the fade-out, copies of the takes with their
// start offsets advanced by the cut's distance at each take's rate, and starts
// unselected (callers that want it selected say so).
Item* State::Split(Item* item, double time) {
  const double start = item->p.position;
  const double end = start + item->p.length;
  if (!(start < time && time < end)) return nullptr;

  ItemProps right = item->p;
  right.position = time;
  right.length = end - time;
  right.selected = false;
  right.fadeInLength = 0.0;
  right.fadeInAuto = 0.0;
  item->p.length = time - start;
  item->p.fadeOutLength = 0.0;
  item->p.fadeOutAuto = 0.0;

  Item* piece = NewItem(item->track, right, item);
  for (const Take* take : item->takes) {
    TakeProps props = take->p;
    props.startOffset += (time - start) * take->p.playrate;
    NewTake(piece, props);
  }
  piece->active = item->active;
  return piece;
}

// A live item is always on its track's list.
bool State::RemoveFromTrack(Item* item) {
  if (!item->alive) return false;
  item->track->items.Erase(item);
  KillItem(item);
  ItemsChanged();
  return true;
}

void State::MoveToTrack(Item* item, Track* dest) {
  if (item->track == dest) return;
  item->track->items.Erase(item);
  item->track = dest;
  dest->items.Insert(item);
  ItemsChanged();
}

// The selected tracks, in their order, go right before the track at
// beforeIndex; when that one is selected itself, before the next unselected
// track after it, or to the end.
bool State::ReorderSelectedTracks(int beforeIndex) {
  std::vector<Track*> moving = SelectedTracks();
  if (moving.empty()) return false;
  const int count = static_cast<int>(tracks.size());
  int anchorIndex = std::clamp(beforeIndex, 0, count);
  while (anchorIndex < count && tracks[anchorIndex]->p.selected) ++anchorIndex;
  Track* anchor = anchorIndex < count ? tracks[anchorIndex] : nullptr;

  std::vector<Track*> rest;
  for (Track* track : tracks) {
    if (!track->p.selected) rest.push_back(track);
  }
  auto at = anchor ? std::find(rest.begin(), rest.end(), anchor) : rest.end();
  rest.insert(at, moving.begin(), moving.end());
  tracks = std::move(rest);
  ItemsChanged();
  return true;
}

// What a render would cover, by "RENDER_BOUNDSFLAG" as the host's ReaScript
// API documentation gives it under GetSetProjectInfo: 0 custom time bounds
// ("RENDER_STARTPOS" to "RENDER_ENDPOS"), 1 entire project, 2 time selection,
// 3 all project regions, 4 selected media items, 5 selected project regions.
// The entire project runs from 0 to the project's length, which the same
// documentation (GetProjectLength) gives as the latest end of the items,
// markers and regions.
RenderCall State::RenderOf(int action) const {
  const auto info = [&](const char* key) {
    auto found = projectInfo.find(key);
    return found == projectInfo.end() ? 0.0 : found->second;
  };
  const auto text = [&](const char* key) {
    auto found = projectInfoString.find(key);
    return found == projectInfoString.end() ? std::string() : found->second;
  };
  RenderCall call;
  call.action = action;
  call.boundsFlag = info("RENDER_BOUNDSFLAG");
  call.pattern = text("RENDER_PATTERN");
  call.file = text("RENDER_FILE");
  switch (static_cast<int>(call.boundsFlag)) {
    case 0:
      call.ranges.push_back({info("RENDER_STARTPOS"), info("RENDER_ENDPOS")});
      break;
    case 1: {
      double end = 0.0;
      for (const Item* item : AllItems()) end = std::max(end, item->p.position + item->p.length);
      for (const auto& m : markers) end = std::max(end, m->isRegion ? m->end : m->position);
      call.ranges.push_back({0.0, end});
      break;
    }
    case 2:
      call.ranges.push_back(timeSelection);
      break;
    case 3:
      for (const auto& m : markers) {
        if (m->isRegion) call.ranges.push_back({m->position, m->end});
      }
      break;
    case 4:
      for (const Item* item : SelectedItems()) {
        call.ranges.push_back({item->p.position, item->p.position + item->p.length});
      }
      break;
    default:
      break;
  }
  return call;
}

// ---------------------------------------------------------------------------
// Properties

bool State::GetItem(const Item* item, const std::string& key, double& value) const {
  const ItemProps& p = item->p;
  if (key == "D_POSITION") value = p.position;
  else if (key == "D_LENGTH") value = p.length;
  else if (key == "B_MUTE") value = p.mute ? 1.0 : 0.0;
  else if (key == "B_UISEL") value = p.selected ? 1.0 : 0.0;
  else if (key == "I_CUSTOMCOLOR") value = p.color;
  else if (key == "D_FADEINLEN") value = p.fadeInLength;
  else if (key == "D_FADEOUTLEN") value = p.fadeOutLength;
  else if (key == "D_FADEINLEN_AUTO") value = p.fadeInAuto;
  else if (key == "D_FADEOUTLEN_AUTO") value = p.fadeOutAuto;
  else if (key == "D_FADEINDIR") value = p.fadeInDir;
  else if (key == "D_FADEOUTDIR") value = p.fadeOutDir;
  else if (key == "I_CURTAKE") value = item->active;
  else return false;
  return true;
}

bool State::SetItem(Item* item, const std::string& key, double value) {
  ItemProps& p = item->p;
  if (key == "D_POSITION") {
    p.position = value;
    if (item->track->items.Reposition(item)) ItemsChanged();
  } else if (key == "D_LENGTH") p.length = value;
  else if (key == "B_MUTE") p.mute = value != 0.0;
  else if (key == "B_UISEL") SelectItem(item, value != 0.0);
  else if (key == "I_CUSTOMCOLOR") p.color = ToInt(value);
  else if (key == "D_FADEINLEN") p.fadeInLength = value;
  else if (key == "D_FADEOUTLEN") p.fadeOutLength = value;
  else if (key == "D_FADEINLEN_AUTO") p.fadeInAuto = value;
  else if (key == "D_FADEOUTLEN_AUTO") p.fadeOutAuto = value;
  else if (key == "D_FADEINDIR") p.fadeInDir = value;
  else if (key == "D_FADEOUTDIR") p.fadeOutDir = value;
  else if (key == "I_CURTAKE") {
    const int index = ToInt(value);
    if (index < 0 || index >= static_cast<int>(item->takes.size())) return false;
    item->active = index;
  } else return false;
  return true;
}

bool State::GetTake(const Take* take, const std::string& key, double& value) const {
  if (key == "D_STARTOFFS") value = take->p.startOffset;
  else if (key == "D_PLAYRATE") value = take->p.playrate;
  else if (key == "D_VOL") value = take->p.volume;
  else if (key == "IP_TAKENUMBER") {
    const auto& takes = take->item->takes;
    value = static_cast<double>(std::find(takes.begin(), takes.end(), take) - takes.begin());
  } else return false;
  return true;
}

bool State::SetTake(Take* take, const std::string& key, double value) {
  if (key == "D_STARTOFFS") take->p.startOffset = value;
  else if (key == "D_PLAYRATE") take->p.playrate = value;
  else if (key == "D_VOL") take->p.volume = value;
  else return false;
  return true;
}

bool State::GetTrack(const Track* track, const std::string& key, double& value) const {
  const TrackProps& p = track->p;
  if (key == "IP_TRACKNUMBER") value = TrackIndex(track) + 1;
  else if (key == "I_SELECTED") value = p.selected ? 1.0 : 0.0;
  else if (key == "I_RECARM") value = p.recArm;
  else if (key == "I_FXEN") value = p.fxEnabled;
  else if (key == "I_HEIGHTOVERRIDE") value = p.heightOverride;
  else if (key == "I_CUSTOMCOLOR") value = p.color;
  else if (key == "B_MUTE") value = p.mute ? 1.0 : 0.0;
  else return false;
  return true;
}

bool State::SetTrack(Track* track, const std::string& key, double value) {
  TrackProps& p = track->p;
  if (key == "I_SELECTED") p.selected = ToInt(value) != 0;
  else if (key == "I_RECARM") p.recArm = ToInt(value);
  else if (key == "I_FXEN") p.fxEnabled = ToInt(value);
  else if (key == "I_HEIGHTOVERRIDE") p.heightOverride = ToInt(value);
  else if (key == "I_CUSTOMCOLOR") p.color = ToInt(value);
  else if (key == "B_MUTE") p.mute = value != 0.0;
  else return false;
  return true;
}

// ---------------------------------------------------------------------------
// Markers and regions: markers and regions number themselves apart, from 1.

int State::AddMarker(bool isRegion, double position, double end, const std::string& name,
                     int wantNumber, int color) {
  int number = wantNumber;
  if (number < 1 || FindMarker(number, isRegion) != nullptr) {
    number = 1;
    while (FindMarker(number, isRegion) != nullptr) ++number;
  }
  auto marker = std::make_unique<Marker>();
  marker->isRegion = isRegion;
  marker->position = position;
  marker->end = isRegion ? end : position;
  marker->name = name;
  marker->number = number;
  marker->color = color;
  markers.push_back(std::move(marker));
  SortMarkers();
  return number;
}

Marker* State::FindMarker(int number, bool isRegion) {
  for (auto& marker : markers) {
    if (marker->number == number && marker->isRegion == isRegion) return marker.get();
  }
  return nullptr;
}

void State::SortMarkers() {
  std::stable_sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) {
    return PositionLess(a->position, b->position);
  });
}

// ---------------------------------------------------------------------------
// Undo

Snapshot State::Capture() const {
  Snapshot snapshot;
  for (Track* track : tracks) {
    Snapshot::TrackState state;
    state.track = track;
    state.p = track->p;
    for (const Item* item : track->items) {
      Snapshot::ItemState itemState;
      itemState.p = item->p;
      itemState.active = item->active;
      for (const Take* take : item->takes) itemState.takes.push_back(take->p);
      state.items.push_back(std::move(itemState));
    }
    snapshot.tracks.push_back(std::move(state));
  }
  for (const auto& marker : markers) snapshot.markers.push_back(*marker);
  return snapshot;
}

// As the real host does, every item comes back as a new object, so an item
// handle kept across an undo is stale; the tracks of the snapshot keep their
// handles, tracks made after it go away.
void State::Restore(const Snapshot& snapshot) {
  for (Track* track : tracks) {
    for (Item* item : track->items) KillItem(item);
    track->items.Clear();
    track->alive = false;
  }
  tracks.clear();
  ItemsChanged();
  for (const Snapshot::TrackState& state : snapshot.tracks) {
    Track* track = state.track;
    track->alive = true;
    track->p = state.p;
    tracks.push_back(track);
    for (const Snapshot::ItemState& itemState : state.items) {
      Item* item = NewItem(track, itemState.p);
      for (const TakeProps& take : itemState.takes) NewTake(item, take);
      item->active = itemState.active;
    }
  }
  markers.clear();
  for (const Marker& marker : snapshot.markers) markers.push_back(std::make_unique<Marker>(marker));
}

void State::BeginUndo() {
  if (undoDepth == 0) pendingBefore = Capture();
  ++undoDepth;
}

bool State::EndUndo(const std::string& name, int flags) {
  if (undoDepth == 0) return false;
  if (--undoDepth == 0) undo.push_back({name, flags, std::move(pendingBefore)});
  return true;
}

bool State::DoUndo() {
  if (undo.empty()) return false;
  UndoEntry entry = std::move(undo.back());
  undo.pop_back();
  Restore(entry.before);
  return true;
}

// ---------------------------------------------------------------------------
// Audio

double State::SourceLength(const Source& source) const {
  if (source.lengthOverride >= 0.0) return source.lengthOverride;
  if (source.rate <= 0 || source.channels <= 0) return 0.0;
  return static_cast<double>(SourceFrames(source)) / source.rate;
}

// Item-relative time: time 0 is the item's start, mapped into the source
// through the take's start offset and rate. Silence outside the item and
// outside the source. A source that reports rate or channels 0 is read as if
// its data had the rate and channel count asked for.
int State::Read(Accessor& accessor, int rate, int channels, double start, int frames,
                double* out) {
  if (rate <= 0 || channels <= 0 || frames <= 0) return 0;
  const std::size_t count = static_cast<std::size_t>(frames) * channels;
  if (failReads) {
    for (std::size_t i = 0; i < count; ++i) out[i] = (i % 2 == 0) ? 0.75 : -0.75;
    return 0;
  }
  std::fill(out, out + count, 0.0);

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

// ---------------------------------------------------------------------------
// Pictures and configuration variables

ItemInfo State::Info(const Item* item) const {
  ItemInfo info;
  info.handle = Handle<const Item, MediaItem>(item);
  info.track = Handle<Track, MediaTrack>(item->track);
  info.trackIndex = TrackIndex(item->track);
  const ItemProps& p = item->p;
  info.position = p.position;
  info.length = p.length;
  info.mute = p.mute;
  info.selected = p.selected;
  info.color = p.color;
  info.fadeInLength = p.fadeInLength;
  info.fadeOutLength = p.fadeOutLength;
  info.fadeInAuto = p.fadeInAuto;
  info.fadeOutAuto = p.fadeOutAuto;
  info.fadeInDir = p.fadeInDir;
  info.fadeOutDir = p.fadeOutDir;
  for (const Take* take : item->takes) {
    info.takes.push_back({Handle<const Take, MediaItem_Take>(take),
                          Handle<Source, PCM_source>(take->p.source), take->p.startOffset,
                          take->p.playrate, take->p.volume});
  }
  info.activeTake = item->active;
  return info;
}

TrackInfo State::Info(const Track* track) const {
  TrackInfo info;
  info.handle = Handle<const Track, MediaTrack>(track);
  info.index = TrackIndex(track);
  info.selected = track->p.selected;
  info.recArm = track->p.recArm;
  info.fxEnabled = track->p.fxEnabled;
  info.heightOverride = track->p.heightOverride;
  info.color = track->p.color;
  info.mute = track->p.mute;
  info.itemCount = track->items.size();
  return info;
}

ConfigVar* State::Config(std::map<std::string, ConfigVar>& vars, const std::string& name) {
  auto found = vars.find(name);
  return found == vars.end() ? nullptr : &found->second;
}

void State::SetVar(std::map<std::string, ConfigVar>& vars, const std::string& name, int size,
                   std::int64_t value, bool project) {
  if (size <= 0) {
    vars.erase(name);
    return;
  }
  ConfigVar& var = vars[name];
  var.bytes = std::make_unique<unsigned char[]>(size);
  var.size = size;
  const auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < size && i < 8; ++i) var.bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  if (project && var.offset == 0) {
    var.offset = nextProjectConfigOffset;
    nextProjectConfigOffset += 0x10;
  }
}

std::int64_t State::VarValue(const std::map<std::string, ConfigVar>& vars,
                             const std::string& name) const {
  auto found = vars.find(name);
  if (found == vars.end()) return 0;
  const ConfigVar& var = found->second;
  const int width = std::min(var.size, 8);
  std::uint64_t bits = 0;
  for (int i = 0; i < width; ++i) bits |= static_cast<std::uint64_t>(var.bytes[i]) << (8 * i);
  if (width < 8 && (bits >> (8 * width - 1)) != 0) bits |= ~std::uint64_t{0} << (8 * width);
  return static_cast<std::int64_t>(bits);
}

}  // namespace hostsim::detail
