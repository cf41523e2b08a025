// The project and its items as the host keeps them: tracks, each with its
// items in position order; takes; the selection in track order, then item
// order; splits, moves and track reordering; what a render covers; and the
// item, take and track properties the host reads and writes by key.
#include "model.h"

#include <algorithm>
#include <string>

namespace hostsim::detail {

namespace {

// The host stores many properties as integers; a double that fits no integer
// (NaN, huge) must not reach a plain conversion.
int ToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace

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

void State::KillItem(Item* item) {
  item->alive = false;
  for (Take* take : item->takes) take->alive = false;
}

void State::KillTrack(Track* track) {
  for (Item* item : track->items) KillItem(item);
  track->items.Clear();
  track->alive = false;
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
  RenderCall call;
  call.action = action;
  call.boundsFlag = info("RENDER_BOUNDSFLAG");
  call.pattern = ProjectInfoText("RENDER_PATTERN");
  call.file = ProjectInfoText("RENDER_FILE");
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

// "RENDER_TARGETS : semicolon separated list of files that would be written if
// the project is rendered using the most recent render settings"
// (GetSetProjectInfo_String, ReaScript API help). The files lie in
// "RENDER_FILE" ("render directory") and take their names from
// "RENDER_PATTERN" ("render file name (may contain wildcards)"). The help
// gives neither the wildcards' expansion nor the extension, so this host
// models the least: one file per region when the bounds flag renders every
// region, "$region" standing for the region's name, else one file named by
// the pattern; each ends in ".wav"; without a directory no file is named.
// The help names no escape, so a name's own ";" stands in the list as it is.
// Nor does it say how the directory and the name are joined; this host joins
// them as Windows path joining does: "If path1 ... does not end with a valid
// separator character as defined in DirectorySeparatorChar,
// AltDirectorySeparatorChar, ... DirectorySeparatorChar is appended to path1
// before concatenation" (System.IO.Path.Combine). A directory at a drive
// root, D:\ as a moved desktop may be, gives the file D:\name.wav.
std::vector<std::string> State::RenderTargets() const {
  std::vector<std::string> targets;
  const std::string folder = ProjectInfoText("RENDER_FILE");
  if (folder.empty()) return targets;
  const std::string pattern = ProjectInfoText("RENDER_PATTERN");
  const std::string separators = WindowsHost() ? "\\/" : "/";
  const std::string separator =
      separators.find(folder.back()) != std::string::npos ? "" : separators.substr(0, 1);
  std::vector<std::string> names;
  auto flag = projectInfo.find("RENDER_BOUNDSFLAG");
  if (flag != projectInfo.end() && flag->second == 3.0) {
    for (const auto& m : markers) {
      if (!m->isRegion) continue;
      std::string name = pattern;
      for (std::size_t at = name.find("$region"); at != std::string::npos;
           at = name.find("$region", at + m->name.size())) {
        name.replace(at, 7, m->name);
      }
      names.push_back(name);
    }
  } else {
    names.push_back(pattern);
  }
  for (const std::string& name : names) {
    const std::string file = folder + separator + name + ".wav";
    if (std::find(targets.begin(), targets.end(), file) == targets.end()) targets.push_back(file);
  }
  return targets;
}

std::string State::LocalFile(std::string path) const {
#ifndef _WIN32
  if (WindowsHost()) std::replace(path.begin(), path.end(), '\\', '/');
#endif
  return path;
}

std::string State::ProjectInfoText(const std::string& key) const {
  if (key == "RENDER_TARGETS") {
    std::string list;
    for (const std::string& file : RenderTargets()) list += (list.empty() ? "" : ";") + file;
    return list;
  }
  auto found = projectInfoString.find(key);
  return found == projectInfoString.end() ? std::string() : found->second;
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
// Pictures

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

}  // namespace hostsim::detail
