// The host's own actions that the module runs by number, modelled on what the
// host's action list names them (the REAPER 5.941 list kept with the
// Ultraschall API, ACTIONS_List_of_Reaper_Actions_including_undocumented_ones.txt).
// The list gives names only, so each model does the least its name states,
// and each leaves one undo step named as the list names the action.
#include "model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace hostsim::detail {

namespace {

constexpr int kGlueItems = 41588;
constexpr int kGlueIgnoringTimeSelection = 40362;
constexpr int kRemoveItems = 40006;
constexpr int kRemoveDependingOnFocus = 40697;

// GetCursorContext: "0 if track panels, 1 if items, 2 if envelopes, otherwise
// unknown" (ReaScript API help).
constexpr int kContextTracks = 0;
constexpr int kContextItems = 1;

const char* NameOf(int command) {
  switch (command) {
    case kGlueItems:
      return "Item: Glue items";
    case kGlueIgnoringTimeSelection:
      return "Item: Glue items, ignoring time selection";
    case kRemoveItems:
      return "Item: Remove items";
    case kRemoveDependingOnFocus:
      return "Remove items/tracks/envelope points (depending on focus)";
    default:
      return nullptr;
  }
}

}  // namespace

// The glued item replaces the item on its track: a new item, selected, whose
// one take plays from the start of a new source holding the audio the item
// played, at rate 1.0. Public scripts rely on the glued item being the
// selection the action leaves. An item without a source, of a source that
// reports no rate, or whose audio cannot be read is left as it was: the list
// says nothing of those.
void State::GlueItem(Item* item) {
  Take* take = At(item->takes, item->active);
  if (!take || !take->p.source || take->p.source->rate <= 0) return;
  const int rate = take->p.source->rate;
  const int channels = take->p.source->channels > 0 ? take->p.source->channels : 1;
  const double wanted = item->p.length * rate;
  if (!(wanted >= 0.5 && wanted < 1e9)) return;
  const int frames = static_cast<int>(std::llround(wanted));

  Accessor reader;
  reader.take = take;
  reader.takeState = take->p;
  reader.itemLength = item->p.length;
  std::vector<double> audio(static_cast<std::size_t>(frames) * channels, 0.0);
  if (Read(reader, rate, channels, 0.0, frames, audio.data()) < 0) return;

  ItemProps props;
  props.position = item->p.position;
  props.length = item->p.length;
  props.selected = true;
  Track* track = item->track;
  RemoveFromTrack(item);
  Item* glued = NewItem(track, props);
  TakeProps played;
  played.source = NewSource(rate, channels, std::vector<float>(audio.begin(), audio.end()));
  NewTake(glued, played);
  glued->active = 0;
}

// "Item: Glue items" glues, when there is a time selection, only the part of
// each selected item inside it: the item is cut at the selection's edges, the
// part inside is glued, the parts outside stay unselected beside it, and an
// item wholly outside is left alone. How several selected items of one track
// are glued together the list does not say; that is a fault here, so a test
// that needs it plays the action with its own handler.
void State::Glue(bool withinTimeSelection) {
  const std::vector<Item*> selected = SelectedItems();
  std::map<const Track*, int> perTrack;
  for (const Item* item : selected) {
    if (++perTrack[item->track] == 2) {
      Fault("Main_OnCommand: the glue of several selected items on one track is not modelled");
      return;
    }
  }
  const Range range = timeSelection;
  const bool inside = withinTimeSelection && range.start < range.end;
  for (Item* item : selected) {
    if (inside) {
      const double start = item->p.position;
      const double end = start + item->p.length;
      if (!(start < range.end && end > range.start)) continue;
      Split(item, range.end);
      if (Item* middle = Split(item, range.start)) {
        SelectItem(item, false);
        item = middle;
      }
    }
    GlueItem(item);
  }
}

void State::RemoveSelectedItems() {
  const std::vector<Item*> selected = SelectedItems();
  for (Item* item : selected) RemoveFromTrack(item);
}

// A removed track takes its items with it.
void State::RemoveSelectedTracks() {
  for (Track* track : SelectedTracks()) {
    KillTrack(track);
    tracks.erase(std::find(tracks.begin(), tracks.end(), track));
  }
  ItemsChanged();
}

// The focus 40697 depends on is the cursor context; with envelopes (none are
// modelled) or an unknown context it removes nothing here. The list's
// "no prompting" variant (40184) suggests 40697 may ask before removing
// tracks; that question is not modelled.
bool State::RunHostAction(int command) {
  const char* name = NameOf(command);
  if (!name) return false;
  const bool removes = cursorContext == kContextItems || cursorContext == kContextTracks;
  if (command == kRemoveDependingOnFocus && !removes) return true;
  BeginUndo();
  switch (command) {
    case kGlueItems:
      Glue(true);
      break;
    case kGlueIgnoringTimeSelection:
      Glue(false);
      break;
    case kRemoveItems:
      RemoveSelectedItems();
      break;
    case kRemoveDependingOnFocus:
      if (cursorContext == kContextItems) RemoveSelectedItems();
      if (cursorContext == kContextTracks) RemoveSelectedTracks();
      break;
  }
  EndUndo(name, -1);
  return true;
}

}  // namespace hostsim::detail
