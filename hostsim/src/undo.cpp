// The host's undo history: only the outermost of nested undo blocks makes a
// step, and undoing it brings the project back as it was before the step.
#include "model.h"

#include <memory>
#include <utility>

namespace hostsim::detail {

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
  for (Track* track : tracks) KillTrack(track);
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

}  // namespace hostsim::detail
