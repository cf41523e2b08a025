// The host functions: each records its call, checks its handles against the
// live objects (a stale or foreign one is a fault and gets a harmless default
// answer) and hands the work to the model.
#include "api.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hostsim/files.h"
#include "model.h"

namespace hostsim::api {

using namespace hostsim::detail;

namespace {

std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

const char* Text(const char* s) { return s ? s : "(null)"; }

// The host's ReaScript documentation of GetUserInputs: "Values are returned as
// a comma-separated string ... You can supply special extra information via
// additional caption fields: extrawidth=XXX to increase text field width,
// separator=X to use a different separator for returned fields". Its annotated
// edition adds that separator=\n is the usual choice (a one-line field holds
// anything but a line break), that the captions themselves are split at commas
// whatever the separator, and that the starting values in retvals_csv are
// split into the fields at the separator too. So with commas a one-field
// dialog shows only the starting text's first piece: the rest has no field.
char InputSeparator(const std::string& captions, int numInputs) {
  const std::vector<std::string> fields = SplitAt(captions, ',');
  const std::string option = "separator=";
  char separator = ',';
  for (std::size_t i = static_cast<std::size_t>(std::max(numInputs, 0)); i < fields.size(); ++i) {
    if (fields[i].compare(0, option.size(), option) == 0 && fields[i].size() > option.size())
      separator = fields[i][option.size()];
  }
  return separator;
}

State& Enter(const char* name, std::string detail = {}) {
  State& s = CurrentState();
  s.Log(name, std::move(detail));
  return s;
}

// A key the host does not know answers 0 and is marked in the call log.
void UnknownKey(State& s) { s.calls.back().detail += " (unknown key)"; }

bool KeyOk(State& s, const char* fn, const char* key) {
  if (key != nullptr) return true;
  s.Fault(std::string(fn) + ": null key");
  return false;
}

bool OutOk(State& s, const char* fn, const void* out) {
  if (out != nullptr) return true;
  s.Fault(std::string(fn) + ": null output pointer");
  return false;
}

// Property reads and writes by key share one shape for items, takes and tracks.
template <class Obj, class H>
double GetByKey(const char* fn, H* handle, const char* key, Obj* (State::*resolve)(const char*, H*),
                bool (State::*get)(const Obj*, const std::string&, double&) const) {
  State& s = Enter(fn, Text(key));
  Obj* object = (s.*resolve)(fn, handle);
  double value = 0.0;
  if (object && KeyOk(s, fn, key) && !(s.*get)(object, key, value)) UnknownKey(s);
  return value;
}

template <class Obj, class H>
bool SetByKey(const char* fn, H* handle, const char* key, double value,
              Obj* (State::*resolve)(const char*, H*),
              bool (State::*set)(Obj*, const std::string&, double)) {
  State& s = Enter(fn, Format("%s %.17g", Text(key), value));
  Obj* object = (s.*resolve)(fn, handle);
  if (!object || !KeyOk(s, fn, key)) return false;
  if ((s.*set)(object, key, value)) return true;
  UnknownKey(s);
  return false;
}

MediaItem* H(Item* item) { return Handle<Item, MediaItem>(item); }
MediaTrack* H(Track* track) { return Handle<Track, MediaTrack>(track); }
MediaItem_Take* H(Take* take) { return Handle<Take, MediaItem_Take>(take); }

void FillMarker(const Marker& m, bool* isrgn, double* pos, double* end, const char** name,
                int* number, int* color) {
  if (isrgn) *isrgn = m.isRegion;
  if (pos) *pos = m.position;
  if (end) *end = m.end;
  if (name) *name = m.name.c_str();
  if (number) *number = m.number;
  if (color) *color = m.color;
}

int EnumMarker(State& s, int idx, bool* isrgn, double* pos, double* end, const char** name,
               int* number, int* color) {
  if (idx < 0 || idx >= static_cast<int>(s.markers.size())) return 0;
  FillMarker(*s.markers[idx], isrgn, pos, end, name, number, color);
  return idx + 1;
}

}  // namespace

int AddProjectMarker2(ReaProject* proj, bool isrgn, double pos, double rgnend, const char* name,
                      int wantidx, int color) {
  State& s = Enter(__func__, Format("%s %g %g \"%s\" %d %d", isrgn ? "region" : "marker", pos,
                                    rgnend, Text(name), wantidx, color));
  if (!s.ProjectOk(__func__, proj)) return -1;
  return s.AddMarker(isrgn, pos, rgnend, name ? name : "", wantidx, color);
}

int AddRemoveReaScript(bool add, int sectionID, const char* scriptfn, bool commit) {
  State& s = Enter(__func__, Format("%s %d \"%s\"", add ? "add" : "remove", sectionID,
                                    Text(scriptfn)));
  if (!KeyOk(s, __func__, scriptfn)) return 0;
  int result = 0;
  if (add) {
    result = s.scriptRegistrationResult >= 0 ? s.scriptRegistrationResult : s.nextCommandId++;
    if (result != 0) s.scriptIds[result] = scriptfn;
  } else {
    for (auto it = s.scriptIds.begin(); it != s.scriptIds.end();) {
      if (it->second == scriptfn) {
        it = s.scriptIds.erase(it);
        result = 1;
      } else {
        ++it;
      }
    }
  }
  s.scripts.push_back({add, sectionID, scriptfn, commit, result});
  return result;
}

// Windows colour order.
int ColorToNative(int r, int g, int b) {
  Enter(__func__, Format("%d %d %d", r, g, b));
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

int CountMediaItems(ReaProject* proj) {
  State& s = Enter(__func__);
  if (!s.ProjectOk(__func__, proj)) return 0;
  return static_cast<int>(s.AllItems().size());
}

int CountProjectMarkers(ReaProject* proj, int* num_markersOut, int* num_regionsOut) {
  State& s = Enter(__func__);
  if (!s.ProjectOk(__func__, proj)) return 0;
  const int regions = static_cast<int>(
      std::count_if(s.markers.begin(), s.markers.end(), [](const auto& m) { return m->isRegion; }));
  const int total = static_cast<int>(s.markers.size());
  if (num_markersOut) *num_markersOut = total - regions;
  if (num_regionsOut) *num_regionsOut = regions;
  return total;
}

int CountSelectedMediaItems(ReaProject* proj) {
  State& s = Enter(__func__);
  if (!s.ProjectOk(__func__, proj)) return 0;
  return static_cast<int>(s.SelectedItems().size());
}

int CountSelectedTracks(ReaProject* proj) {
  State& s = Enter(__func__);
  if (!s.ProjectOk(__func__, proj)) return 0;
  return static_cast<int>(s.SelectedTracks().size());
}

int CountTakes(MediaItem* item) {
  State& s = Enter(__func__);
  Item* it = s.ItemOf(__func__, item);
  return it ? static_cast<int>(it->takes.size()) : 0;
}

int CountTrackMediaItems(MediaTrack* track) {
  State& s = Enter(__func__);
  Track* tr = s.TrackOf(__func__, track);
  return tr ? tr->items.size() : 0;
}

int CountTracks(ReaProject* proj) {
  State& s = Enter(__func__);
  if (!s.ProjectOk(__func__, proj)) return 0;
  return static_cast<int>(s.tracks.size());
}

AudioAccessor* CreateTakeAudioAccessor(MediaItem_Take* take) {
  State& s = Enter(__func__);
  Take* tk = s.TakeOf(__func__, take);
  if (!tk || !tk->p.source) return nullptr;
  return Handle<Accessor, AudioAccessor>(s.NewAccessor(tk));
}

bool DeleteProjectMarker(ReaProject* proj, int markrgnindexnumber, bool isrgn) {
  State& s = Enter(__func__, Format("%s %d", isrgn ? "region" : "marker", markrgnindexnumber));
  if (!s.ProjectOk(__func__, proj) || s.refuseMarkerDeletion) return false;
  Marker* marker = s.FindMarker(markrgnindexnumber, isrgn);
  if (!marker) return false;
  s.markers.erase(std::find_if(s.markers.begin(), s.markers.end(),
                               [&](const auto& m) { return m.get() == marker; }));
  return true;
}

bool DeleteTrackMediaItem(MediaTrack* tr, MediaItem* it) {
  State& s = Enter(__func__);
  Track* track = s.TrackOf(__func__, tr);
  Item* item = s.ItemOf(__func__, it);
  if (!track || !item || item->track != track) return false;
  return s.RemoveFromTrack(item);
}

void DestroyAudioAccessor(AudioAccessor* accessor) {
  State& s = Enter(__func__);
  Accessor* acc = s.AccessorOf(__func__, accessor);
  if (!acc) return;
  acc->alive = false;
  --s.liveAccessors;
}

int EnumProjectMarkers(int idx, bool* isrgnOut, double* posOut, double* rgnendOut,
                       const char** nameOut, int* markrgnindexnumberOut) {
  State& s = Enter(__func__, Format("%d", idx));
  return EnumMarker(s, idx, isrgnOut, posOut, rgnendOut, nameOut, markrgnindexnumberOut, nullptr);
}

int EnumProjectMarkers3(ReaProject* proj, int idx, bool* isrgnOut, double* posOut,
                        double* rgnendOut, const char** nameOut, int* markrgnindexnumberOut,
                        int* colorOut) {
  State& s = Enter(__func__, Format("%d", idx));
  if (!s.ProjectOk(__func__, proj)) return 0;
  return EnumMarker(s, idx, isrgnOut, posOut, rgnendOut, nameOut, markrgnindexnumberOut,
                    colorOut);
}

ReaProject* EnumProjects(int idx, char* projfnOutOptional, int projfnOutOptional_sz) {
  State& s = Enter(__func__, Format("%d", idx));
  if (idx != -1 && idx != 0) return nullptr;
  if (projfnOutOptional && projfnOutOptional_sz > 0) {
    std::snprintf(projfnOutOptional, projfnOutOptional_sz, "%s", s.projectPath.c_str());
  }
  return reinterpret_cast<ReaProject*>(&s.projectTag);
}

void* get_config_var(const char* name, int* szOut) {
  State& s = Enter(__func__, Text(name));
  if (!KeyOk(s, __func__, name)) return nullptr;
  ConfigVar* var = s.Config(s.config, name);
  if (szOut) *szOut = var ? var->size : 0;
  return var ? var->bytes.get() : nullptr;
}

MediaItem_Take* GetActiveTake(MediaItem* item) {
  State& s = Enter(__func__);
  Item* it = s.ItemOf(__func__, item);
  return it ? H(At(it->takes, it->active)) : nullptr;
}

int GetAudioAccessorSamples(AudioAccessor* accessor, int samplerate, int numchannels,
                            double starttime_sec, int numsamplesperchannel, double* samplebuffer) {
  State& s = Enter(__func__, Format("%d %d %.9g %d", samplerate, numchannels, starttime_sec,
                                    numsamplesperchannel));
  Accessor* acc = s.AccessorOf(__func__, accessor);
  if (!acc) return 0;
  if (!acc->take->alive) {
    s.Fault(std::string(__func__) + ": the accessor's take was deleted");
    return 0;
  }
  if (numsamplesperchannel > 0 && numchannels > 0 && !OutOk(s, __func__, samplebuffer)) return 0;
  return s.Read(*acc, samplerate, numchannels, starttime_sec, numsamplesperchannel, samplebuffer);
}

// Take accessors count time from the item's start.
double GetAudioAccessorStartTime(AudioAccessor* accessor) {
  State& s = Enter(__func__);
  s.AccessorOf(__func__, accessor);
  return 0.0;
}

double GetCursorPosition() { return Enter(__func__).cursor; }

// The last marker at or before the time, and the region that holds it
// (start <= time < end; of nested regions the one listed last).
void GetLastMarkerAndCurRegion(ReaProject* proj, double time, int* markeridxOut,
                               int* regionidxOut) {
  State& s = Enter(__func__, Format("%g", time));
  int marker = -1;
  int region = -1;
  if (s.ProjectOk(__func__, proj)) {
    for (int i = 0; i < static_cast<int>(s.markers.size()); ++i) {
      const Marker& m = *s.markers[i];
      if (!m.isRegion && m.position <= time) marker = i;
      if (m.isRegion && m.position <= time && time < m.end) region = i;
    }
  }
  if (markeridxOut) *markeridxOut = marker;
  if (regionidxOut) *regionidxOut = region;
}

HWND GetMainHwnd() { return Enter(__func__).mainHwnd; }

MediaItem* GetMediaItem(ReaProject* proj, int itemidx) {
  State& s = Enter(__func__, Format("%d", itemidx));
  if (!s.ProjectOk(__func__, proj)) return nullptr;
  return H(At(s.AllItems(), itemidx));
}

MediaTrack* GetMediaItem_Track(MediaItem* item) {
  State& s = Enter(__func__);
  Item* it = s.ItemOf(__func__, item);
  return it ? H(it->track) : nullptr;
}

double GetMediaItemInfo_Value(MediaItem* item, const char* parmname) {
  return GetByKey(__func__, item, parmname, &State::ItemOf, &State::GetItem);
}

PCM_source* GetMediaItemTake_Source(MediaItem_Take* take) {
  State& s = Enter(__func__);
  Take* tk = s.TakeOf(__func__, take);
  return tk ? Handle<Source, PCM_source>(tk->p.source) : nullptr;
}

double GetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* parmname) {
  return GetByKey(__func__, take, parmname, &State::TakeOf, &State::GetTake);
}

double GetMediaSourceLength(PCM_source* source, bool* lengthIsQNOut) {
  State& s = Enter(__func__);
  if (lengthIsQNOut) *lengthIsQNOut = false;
  Source* src = s.SourceOf(__func__, source);
  return src ? s.SourceLength(*src) : 0.0;
}

int GetMediaSourceNumChannels(PCM_source* source) {
  State& s = Enter(__func__);
  Source* src = s.SourceOf(__func__, source);
  return src ? src->channels : 0;
}

int GetMediaSourceSampleRate(PCM_source* source) {
  State& s = Enter(__func__);
  Source* src = s.SourceOf(__func__, source);
  return src ? src->rate : 0;
}

double GetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname) {
  return GetByKey(__func__, tr, parmname, &State::TrackOf, &State::GetTrack);
}

const char* GetOS() { return Enter(__func__).os.c_str(); }

int GetPlayState() { return Enter(__func__).playState; }

const char* GetResourcePath() { return Enter(__func__).resourcePath.c_str(); }

MediaItem* GetSelectedMediaItem(ReaProject* proj, int selitem) {
  State& s = Enter(__func__, Format("%d", selitem));
  if (!s.ProjectOk(__func__, proj)) return nullptr;
  return H(At(s.SelectedItems(), selitem));
}

MediaTrack* GetSelectedTrack(ReaProject* proj, int seltrackidx) {
  State& s = Enter(__func__, Format("%d", seltrackidx));
  if (!s.ProjectOk(__func__, proj)) return nullptr;
  return H(At(s.SelectedTracks(), seltrackidx));
}

void GetSet_ArrangeView2(ReaProject* proj, bool isSet, int screen_x_start, int screen_x_end,
                         double* start_timeInOut, double* end_timeInOut) {
  State& s = Enter(__func__, Format("%s %d %d", isSet ? "set" : "get", screen_x_start,
                                    screen_x_end));
  if (!s.ProjectOk(__func__, proj) || !OutOk(s, __func__, start_timeInOut) ||
      !OutOk(s, __func__, end_timeInOut)) {
    return;
  }
  if (isSet) {
    s.view = {*start_timeInOut, *end_timeInOut};
    s.calls.back().detail += Format(" %g %g", s.view.start, s.view.end);
  } else {
    *start_timeInOut = s.view.start;
    *end_timeInOut = s.view.end;
  }
}

void GetSet_LoopTimeRange(bool isSet, bool isLoop, double* startInOut, double* endInOut,
                          bool allowautoseek) {
  State& s = Enter(__func__, Format("%s %s%s", isSet ? "set" : "get",
                                    isLoop ? "loop" : "time selection",
                                    allowautoseek ? " autoseek" : ""));
  if (!OutOk(s, __func__, startInOut) || !OutOk(s, __func__, endInOut)) return;
  Range& range = isLoop ? s.loop : s.timeSelection;
  if (isSet) {
    range = {*startInOut, *endInOut};
    s.calls.back().detail += Format(" %g %g", range.start, range.end);
  } else {
    *startInOut = range.start;
    *endInOut = range.end;
  }
}

double GetSetProjectInfo(ReaProject* project, const char* desc, double value, bool is_set) {
  State& s = Enter(__func__, Format("%s %s %g", Text(desc), is_set ? "set" : "get", value));
  if (!s.ProjectOk(__func__, project) || !KeyOk(s, __func__, desc)) return 0.0;
  if (is_set) {
    s.projectInfo[desc] = value;
    return value;
  }
  auto found = s.projectInfo.find(desc);
  return found == s.projectInfo.end() ? 0.0 : found->second;
}

bool GetSetProjectInfo_String(ReaProject* project, const char* desc, char* valuestrNeedBig,
                              bool is_set) {
  State& s = Enter(__func__, Format("%s %s \"%s\"", Text(desc), is_set ? "set" : "get",
                                    is_set ? Text(valuestrNeedBig) : ""));
  if (!s.ProjectOk(__func__, project) || !KeyOk(s, __func__, desc) ||
      !OutOk(s, __func__, valuestrNeedBig)) {
    return false;
  }
  // The list of render targets follows from the settings; the help gives no
  // way to set it, so this host takes none.
  const bool targets = std::strcmp(desc, "RENDER_TARGETS") == 0;
  if (is_set) {
    if (targets) return false;
    s.projectInfoString[desc] = valuestrNeedBig;
  } else {
    const std::string value = s.ProjectInfoText(desc);
    std::memcpy(valuestrNeedBig, value.c_str(), value.size() + 1);
  }
  return true;
}

MediaItem_Take* GetTake(MediaItem* item, int takeidx) {
  State& s = Enter(__func__, Format("%d", takeidx));
  Item* it = s.ItemOf(__func__, item);
  return it ? H(At(it->takes, takeidx)) : nullptr;
}

// The module's own actions answer through its toggle callback, as in the host.
int GetToggleCommandState(int command_id) {
  State& s = Enter(__func__, Format("%d", command_id));
  for (ToggleProc proc : s.HeldValues<ToggleProc>("toggleaction")) {
    const int state = proc(command_id);
    if (state >= 0) return state;
  }
  auto found = s.toggleStates.find(command_id);
  return found == s.toggleStates.end() ? 0 : found->second;
}

MediaTrack* GetTrack(ReaProject* proj, int trackidx) {
  State& s = Enter(__func__, Format("%d", trackidx));
  if (!s.ProjectOk(__func__, proj)) return nullptr;
  return H(At(s.tracks, trackidx));
}

MediaItem* GetTrackMediaItem(MediaTrack* tr, int itemidx) {
  State& s = Enter(__func__, Format("%d", itemidx));
  Track* track = s.TrackOf(__func__, tr);
  return track ? H(track->items.At(itemidx)) : nullptr;
}

bool GetUserInputs(const char* title, int num_inputs, const char* captions_csv,
                   char* retvals_csv, int retvals_csv_sz) {
  State& s = Enter(__func__, Text(title));
  if (!OutOk(s, __func__, retvals_csv)) return false;
  UserInputsCall call;
  call.title = Text(title);
  call.numInputs = num_inputs;
  call.captions = Text(captions_csv);
  call.initial = std::string(retvals_csv, strnlen(retvals_csv, std::max(retvals_csv_sz, 0)));
  call.bufferSize = retvals_csv_sz;
  call.separator = InputSeparator(call.captions, num_inputs);
  call.fields = SplitAt(call.initial, call.separator);
  call.fields.resize(static_cast<std::size_t>(std::max(num_inputs, 0)));
  if (!s.inputAnswers.empty()) {
    State::InputAnswer answer = s.inputAnswers.front();
    s.inputAnswers.pop_front();
    if (answer.confirm && retvals_csv_sz > 0) {
      call.confirmed = true;
      std::vector<std::string> typed = call.fields;
      for (std::size_t i = 0; i < typed.size() && i < answer.fields.size(); ++i)
        typed[i] = answer.fields[i];
      std::string joined;
      for (std::size_t i = 0; i < typed.size(); ++i)
        joined += (i > 0 ? std::string(1, call.separator) : std::string()) + typed[i];
      call.answer = joined.substr(0, retvals_csv_sz - 1);
      std::memcpy(retvals_csv, call.answer.c_str(), call.answer.size() + 1);
    }
  }
  s.userInputs.push_back(call);
  return call.confirmed;
}

void InsertTrackAtIndex(int idx, bool wantDefaults) {
  State& s = Enter(__func__, Format("%d%s", idx, wantDefaults ? " defaults" : ""));
  s.NewTrack(idx);
}

bool IsMediaItemSelected(MediaItem* item) {
  State& s = Enter(__func__);
  Item* it = s.ItemOf(__func__, item);
  return it && it->p.selected;
}

// As in the host, the module's command hooks see every action first: its
// "hookcommand2" hooks, then its "hookcommand" hooks, which run "prior to every
// action in the main section" (reaper_plugin.h); an action they decline runs
// the script, the handler a test gave it, or the host's own action where one
// is modelled (actions.cpp).
void Main_OnCommand(int command, int flag) {
  State& s = Enter(__func__, Format("%d %d", command, flag));
  CommandCall call;
  call.id = command;
  call.flag = flag;
  for (Item* item : s.SelectedItems()) call.selectedItems.push_back(s.Info(item));
  for (Track* track : s.SelectedTracks()) call.selectedTracks.push_back(s.TrackIndex(track));
  s.commands.push_back(std::move(call));

  if (ClaimedByHookCommand2(s, command) || ClaimedByHookCommand(s, command, flag)) return;
  RunUnclaimedAction(s, command);
}

bool MoveMediaItemToTrack(MediaItem* item, MediaTrack* desttr) {
  State& s = Enter(__func__);
  Item* it = s.ItemOf(__func__, item);
  Track* dest = s.TrackOf(__func__, desttr);
  if (!it || !dest) return false;
  s.MoveToTrack(it, dest);
  return true;
}

void PreventUIRefresh(int prevent_count) {
  State& s = Enter(__func__, Format("%d", prevent_count));
  s.uiRefresh += prevent_count;
  if (s.uiRefresh < 0) {
    s.Fault(Format("%s(%d): the count went below zero", __func__, prevent_count));
    s.uiRefresh = 0;
  }
}

// Only this function takes a real project handle, the one EnumProjects(-1) gives.
void* projectconfig_var_addr(ReaProject* proj, int idx) {
  State& s = Enter(__func__, Format("%d", idx));
  if (proj != reinterpret_cast<ReaProject*>(&s.projectTag)) {
    s.Fault(Format("%s: wants the project handle from EnumProjects(-1), got %p", __func__,
                   static_cast<void*>(proj)));
    return nullptr;
  }
  for (auto& [name, var] : s.projectConfig) {
    if (var.offset == idx) return var.bytes.get();
  }
  return nullptr;
}

int projectconfig_var_getoffs(const char* name, int* szOut) {
  State& s = Enter(__func__, Text(name));
  if (!KeyOk(s, __func__, name)) return 0;
  ConfigVar* var = s.Config(s.projectConfig, name);
  if (szOut) *szOut = var ? var->size : 0;
  return var ? var->offset : 0;
}

bool ReorderSelectedTracks(int beforeTrackIdx, int makePrevFolder) {
  State& s = Enter(__func__, Format("%d %d", beforeTrackIdx, makePrevFolder));
  return s.ReorderSelectedTracks(beforeTrackIdx);
}

void SelectAllMediaItems(ReaProject* proj, bool selected) {
  State& s = Enter(__func__, selected ? "true" : "false");
  if (!s.ProjectOk(__func__, proj)) return;
  for (Item* item : s.AllItems()) s.SelectItem(item, selected);
}

void SetActiveTake(MediaItem_Take* take) {
  State& s = Enter(__func__);
  Take* tk = s.TakeOf(__func__, take);
  if (!tk) return;
  const auto& takes = tk->item->takes;
  tk->item->active = static_cast<int>(std::find(takes.begin(), takes.end(), tk) - takes.begin());
}

void SetEditCurPos(double time, bool moveview, bool seekplay) {
  State& s = Enter(__func__, Format("%g%s%s", time, moveview ? " moveview" : "",
                                    seekplay ? " seekplay" : ""));
  s.cursor = time;
}

bool SetMediaItemInfo_Value(MediaItem* item, const char* parmname, double newvalue) {
  return SetByKey(__func__, item, parmname, newvalue, &State::ItemOf, &State::SetItem);
}

bool SetMediaItemPosition(MediaItem* item, double position, bool refreshUI) {
  State& s = Enter(__func__, Format("%.17g%s", position, refreshUI ? " refresh" : ""));
  Item* it = s.ItemOf(__func__, item);
  return it && s.SetItem(it, "D_POSITION", position);
}

void SetMediaItemSelected(MediaItem* item, bool selected) {
  State& s = Enter(__func__, selected ? "true" : "false");
  if (Item* it = s.ItemOf(__func__, item)) s.SelectItem(it, selected);
}

bool SetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* parmname, double newvalue) {
  return SetByKey(__func__, take, parmname, newvalue, &State::TakeOf, &State::SetTake);
}

bool SetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname, double newvalue) {
  return SetByKey(__func__, tr, parmname, newvalue, &State::TrackOf, &State::SetTrack);
}

void SetOnlyTrackSelected(MediaTrack* track) {
  State& s = Enter(__func__);
  Track* only = s.TrackOf(__func__, track);
  if (!only) return;
  for (Track* tr : s.tracks) tr->p.selected = tr == only;
}

// "Note: this function can't clear a marker's name (an empty string will leave
// the name unchanged), see SetProjectMarker4." (SetProjectMarker3, ReaScript API
// help)
bool SetProjectMarker3(ReaProject* proj, int markrgnindexnumber, bool isrgn, double pos,
                       double rgnend, const char* name, int color) {
  State& s = Enter(__func__, Format("%s %d %g %g \"%s\" %d", isrgn ? "region" : "marker",
                                    markrgnindexnumber, pos, rgnend, Text(name), color));
  if (!s.ProjectOk(__func__, proj)) return false;
  Marker* marker = s.MoveMarker(markrgnindexnumber, isrgn, pos, rgnend, name);
  if (!marker) return false;
  marker->color = color;
  return true;
}

// "color should be 0 to not change, or ColorToNative(r,g,b)|0x1000000,
// flags&1 to clear name" (SetProjectMarker4, ReaScript API help). Without
// flags&1 a name is handled as SetProjectMarker3 handles it, whose note sends
// the caller here to clear one. The help names no other flag and does not say
// which wins when flags&1 comes with a name: both are faults (not modelled).
bool SetProjectMarker4(ReaProject* proj, int markrgnindexnumber, bool isrgn, double pos,
                       double rgnend, const char* name, int color, int flags) {
  State& s = Enter(__func__, Format("%s %d %g %g \"%s\" %d %d", isrgn ? "region" : "marker",
                                    markrgnindexnumber, pos, rgnend, Text(name), color, flags));
  if (!s.ProjectOk(__func__, proj)) return false;
  const bool clearName = (flags & 1) != 0;
  if ((flags & ~1) != 0) {
    s.Fault(Format("%s(flags %d): flags other than &1 are not modelled", __func__, flags));
    return false;
  }
  if (clearName && name && *name) {
    s.Fault(Format("%s(\"%s\", flags&1): a name with flags&1 is not modelled", __func__,
                   name));
    return false;
  }
  Marker* marker = s.MoveMarker(markrgnindexnumber, isrgn, pos, rgnend, name);
  if (!marker) return false;
  if (clearName) marker->name.clear();
  if (color != 0) marker->color = color;
  return true;
}

void SetTrackSelected(MediaTrack* track, bool selected) {
  State& s = Enter(__func__, selected ? "true" : "false");
  if (Track* tr = s.TrackOf(__func__, track)) tr->p.selected = selected;
}

int ShowMessageBox(const char* msg, const char* title, int type) {
  State& s = Enter(__func__, Format("\"%s\" \"%s\" %d", Text(msg), Text(title), type));
  int answer = type == 4 ? 7 : 1;
  if (!s.messageAnswers.empty()) {
    answer = s.messageAnswers.front();
    s.messageAnswers.pop_front();
  }
  s.messageBoxes.push_back({Text(msg), Text(title), type, answer});
  return answer;
}

MediaItem* SplitMediaItem(MediaItem* item, double position) {
  State& s = Enter(__func__, Format("%.17g", position));
  Item* it = s.ItemOf(__func__, item);
  return it ? H(s.Split(it, position)) : nullptr;
}

void TrackList_AdjustWindows(bool isMinor) { Enter(__func__, isMinor ? "true" : "false"); }

void Undo_BeginBlock2(ReaProject* proj) {
  State& s = Enter(__func__);
  s.ProjectOk(__func__, proj);
  s.BeginUndo();
}

const char* Undo_CanUndo2(ReaProject* proj) {
  State& s = Enter(__func__);
  if (!s.ProjectOk(__func__, proj) || s.undo.empty()) return nullptr;
  s.canUndoName = s.undo.back().name;
  return s.canUndoName.c_str();
}

int Undo_DoUndo2(ReaProject* proj) {
  State& s = Enter(__func__);
  if (!s.ProjectOk(__func__, proj)) return 0;
  return s.DoUndo() ? 1 : 0;
}

void Undo_EndBlock2(ReaProject* proj, const char* descchange, int extraflags) {
  State& s = Enter(__func__, Format("\"%s\" %d", Text(descchange), extraflags));
  s.ProjectOk(__func__, proj);
  if (!s.EndUndo(descchange ? descchange : "", extraflags)) {
    s.Fault(Format("%s(\"%s\"): no undo block is open", __func__, Text(descchange)));
  }
}

void UpdateArrange() { Enter(__func__); }

void UpdateTimeline() { Enter(__func__); }

bool ValidatePtr(void* pointer, const char* ctypename) {
  State& s = Enter(__func__, Text(ctypename));
  if (!ctypename) return false;
  const std::string type = ctypename;
  if (type == "ReaProject*") return pointer == &s.projectTag;
  static const std::map<std::string, Kind> kKinds = {
      {"MediaTrack*", Kind::Track},     {"MediaItem*", Kind::Item},
      {"MediaItem_Take*", Kind::Take},  {"PCM_source*", Kind::Source},
      {"AudioAccessor*", Kind::Accessor},
  };
  auto found = kKinds.find(type);
  return found != kKinds.end() && s.Live(pointer, found->second);
}

}  // namespace hostsim::api

namespace hostsim::detail {

bool ClaimedByHookCommand2(State& s, int command) {
  for (HookProc hook : s.HeldValues<HookProc>("hookcommand2")) {
    if (hook(nullptr, command, 0, 0, 0, s.mainHwnd)) return true;
  }
  return false;
}

bool ClaimedByHookCommand(State& s, int command, int flag) {
  for (CommandHookProc hook : s.HeldValues<CommandHookProc>("hookcommand")) {
    if (hook(command, flag)) return true;
  }
  return false;
}

void RunUnclaimedAction(State& s, int command) {
  auto script = s.scriptIds.find(command);
  if (script != s.scriptIds.end()) {
    const std::string path = script->second;
    if (auto handler = s.scriptHandler) {
      handler(*s.host, path);
    } else {
#if HOSTSIM_LUA
      RunLuaScript(s, path);
#else
      // The host reads the script by the UTF-8 path it was given; without an
      // engine that read is all that can be checked.
      std::string code;
      const bool readable = hostsim::ReadWholeFile(path, code);
      s.scriptRuns.push_back({path, false, false,
                              readable ? "no script engine in this build"
                                       : "cannot open the script file"});
#endif
    }
    return;
  }
  // The host's render actions: "File: Render project, using the most recent
  // render settings" (41824) and the same with the render dialog closing by
  // itself (42230).
  // A render the user cancels writes nothing.
  if (command == 41824 || command == 42230) {
    RenderCall render = s.RenderOf(command);
    if (!s.rendersCancelled) {
      for (const std::string& file : s.RenderTargets()) {
        if (WriteWholeFile(s.LocalFile(file), "")) render.files.push_back(file);
      }
    }
    s.renders.push_back(std::move(render));
  }
  // A test's handler plays the action in the host's place.
  auto found = s.handlers.find(command);
  if (found != s.handlers.end()) {
    auto handler = found->second;
    handler(*s.host);
    return;
  }
  s.RunHostAction(command);
}

}  // namespace hostsim::detail

namespace hostsim {

void* GetFunc(const char* name) {
#define HOSTSIM_MAP_ENTRY(ret, fn, params) {#fn, reinterpret_cast<void*>(&api::fn)},
  static const std::map<std::string, void*> kFunctions = {LUMORA_FUNCOES_HOST(HOSTSIM_MAP_ENTRY)};
#undef HOSTSIM_MAP_ENTRY
  if (name == nullptr) return nullptr;
  detail::State& s = detail::CurrentState();
  if (s.lacking.count(name) != 0) return nullptr;
  auto found = kFunctions.find(name);
  return found == kFunctions.end() ? nullptr : found->second;
}

}  // namespace hostsim
