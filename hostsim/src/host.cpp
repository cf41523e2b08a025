// The test conveniences over the model: the load record, builders, readers,
// scripted dialogs, records and the balance check around calls into the module.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "hostsim/hostsim.h"
#include "hostsim/files.h"
#include "model.h"

namespace hostsim {

using namespace detail;

namespace {

// Hosts nest like scopes: the newest is current, and when it goes the one
// before it is current again.
std::vector<Host*>& Hosts() {
  static std::vector<Host*> hosts;
  return hosts;
}
Host* current = nullptr;

MediaItem* H(Item* item) { return Handle<Item, MediaItem>(item); }
MediaTrack* H(Track* track) { return Handle<Track, MediaTrack>(track); }

// "APIdef_" values are four texts, each ended by a NUL.
std::string ApiDefinition(const char* value) {
  std::string text;
  const char* field = value;
  for (int i = 0; i < 4; ++i) {
    const std::size_t length = std::strlen(field);
    if (i > 0) text.push_back('\0');
    text.append(field, length);
    field += length + 1;
  }
  return text;
}

// The host's registration function (reaper_plugin.h, reaper_plugin_info_t::
// Register). What it accepts it holds, pointer and all, until the same name
// with the "-" prefix and the same pointer withdraws it ("on plug-in unload
// ... rec->Register("-pcmsink",&myreg)"; "the "-" prefix is supported for
// most registration types"). "command_id" only hands out a number for a name
// and holds nothing; a host out of actions numbers no new name and answers 0
// ("returns 0 if unsupported/out of actions"), while a name it numbered before
// is still looked up ("Registers/looks up a command ID for an action"). Every
// call, withdrawals too, is kept in order for tests.
int Register(const char* name, void* infostruct) {
  State& s = CurrentState();
  Registration entry;
  entry.key = name ? name : "";
  entry.value = infostruct;
  const std::string& key = entry.key;
  const bool withdrawal = !key.empty() && key[0] == '-';
  if (key == "command_id" && infostruct) {
    entry.text = static_cast<const char*>(infostruct);
    auto found = s.commandIds.find(entry.text);
    if (found != s.commandIds.end()) {
      entry.result = found->second;
    } else if (!s.outOfActions) {
      entry.result = s.nextCommandId++;
      s.commandIds.emplace(entry.text, entry.result);
    }
  } else if (withdrawal) {
    // One registration of that name and pointer goes; a pointer the host
    // does not hold under that name withdraws nothing.
    entry.result = 1;
    const std::string registered = key.substr(1);
    auto& held = s.held;
    auto found = std::find_if(held.begin(), held.end(), [&](const Registration& r) {
      return r.key == registered && r.value == infostruct;
    });
    if (found != held.end()) held.erase(found);
  } else {
    if (key.rfind("APIdef_", 0) == 0 && infostruct) {
      entry.text = ApiDefinition(static_cast<const char*>(infostruct));
    }
    entry.result = 1;
    // "accelerator" gives the record a place in the keyboard processing
    // queue (reaper_plugin.h, accelerator_register_t). A record whose
    // isLocal is false is "no longer supported".
    auto* record = static_cast<accelerator_register*>(infostruct);
    if (key == "accelerator" && record && !record->isLocal) {
      s.Fault("Register(\"accelerator\"): isLocal must be true");
      entry.result = 0;
    }
  }
  auto configured = s.registerResults.find(key);
  if (configured != s.registerResults.end()) entry.result = configured->second;
  // "returns 1 if registered successfully": one the host refused it does not hold.
  if (!withdrawal && key != "command_id" && entry.result != 0 && infostruct) {
    s.held.push_back(entry);
  }
  s.registrations.push_back(entry);
  return entry.result;
}

}  // namespace

State& detail::CurrentState() {
  if (current == nullptr) {
    std::fprintf(stderr, "hostsim: a host function was called with no Host alive\n");
    std::abort();
  }
  return current->state();
}

// ---------------------------------------------------------------------------
// Builders

namespace {

// The item's active take, added first when the item has none.
detail::Take* ActiveOrNewTake(State& s, detail::Item* item) {
  if (item->takes.empty()) {
    s.NewTake(item, TakeProps{});
    item->active = 0;
  }
  return item->takes[item->active];
}

detail::Source* SourceObject(PCM_source* source) {
  return static_cast<detail::Source*>(static_cast<void*>(source));
}

}  // namespace

ItemRef& ItemRef::Source(PCM_source* source) {
  State& s = host_->state();
  detail::Item* item = s.ItemOf("ItemRef::Source", item_);
  if (item && (source == nullptr || s.SourceOf("ItemRef::Source", source))) {
    ActiveOrNewTake(s, item)->p.source = SourceObject(source);
  }
  return *this;
}

ItemRef& ItemRef::Source(int rate, int channels, std::vector<float> interleaved) {
  return Source(host_->MakeSource(rate, channels, std::move(interleaved)));
}

ItemRef& ItemRef::Take(PCM_source* source) {
  State& s = host_->state();
  detail::Item* item = s.ItemOf("ItemRef::Take", item_);
  if (item && (source == nullptr || s.SourceOf("ItemRef::Take", source))) {
    TakeProps props;
    props.source = SourceObject(source);
    s.NewTake(item, props);
    item->active = static_cast<int>(item->takes.size()) - 1;
  }
  return *this;
}

ItemRef& ItemRef::StartOffset(double seconds) {
  State& s = host_->state();
  if (detail::Item* item = s.ItemOf("ItemRef::StartOffset", item_)) {
    ActiveOrNewTake(s, item)->p.startOffset = seconds;
  }
  return *this;
}

ItemRef& ItemRef::Playrate(double rate) {
  State& s = host_->state();
  if (detail::Item* item = s.ItemOf("ItemRef::Playrate", item_)) {
    ActiveOrNewTake(s, item)->p.playrate = rate;
  }
  return *this;
}

ItemRef& ItemRef::Selected(bool selected) { return Set("B_UISEL", selected ? 1.0 : 0.0); }
ItemRef& ItemRef::Mute(bool mute) { return Set("B_MUTE", mute ? 1.0 : 0.0); }
ItemRef& ItemRef::Color(int color) { return Set("I_CUSTOMCOLOR", color); }

ItemRef& ItemRef::Set(const char* key, double value) {
  State& s = host_->state();
  detail::Item* item = s.ItemOf("ItemRef::Set", item_);
  if (item && !s.SetItem(item, key, value)) {
    s.Fault(std::string("ItemRef::Set: unknown key ") + key);
  }
  return *this;
}

ItemRef ItemRef::Item(double position, double length) { return Track().Item(position, length); }

TrackRef ItemRef::Track() const {
  detail::Item* item = host_->state().ItemOf("ItemRef::Track", item_);
  return TrackRef(*host_, item ? H(item->track) : nullptr);
}

MediaItem_Take* ItemRef::ActiveTake() const {
  detail::Item* item = host_->state().ItemOf("ItemRef::ActiveTake", item_);
  if (!item || item->active < 0) return nullptr;
  return Handle<detail::Take, MediaItem_Take>(item->takes[item->active]);
}

ItemRef TrackRef::Item(double position, double length) {
  State& s = host_->state();
  detail::Track* track = s.TrackOf("TrackRef::Item", track_);
  if (!track) return ItemRef(*host_, nullptr);
  ItemProps props;
  props.position = position;
  props.length = length;
  return ItemRef(*host_, H(s.NewItem(track, props)));
}

TrackRef& TrackRef::Selected(bool selected) { return Set("I_SELECTED", selected ? 1.0 : 0.0); }

TrackRef& TrackRef::Set(const char* key, double value) {
  State& s = host_->state();
  detail::Track* track = s.TrackOf("TrackRef::Set", track_);
  if (track && !s.SetTrack(track, key, value)) {
    s.Fault(std::string("TrackRef::Set: unknown key ") + key);
  }
  return *this;
}

// ---------------------------------------------------------------------------
// Host

Host::Host() : s_(std::make_unique<State>(*this)) {
  s_->record.caller_version = kVersaoInterfaceHost;
  s_->record.hwnd_main = nullptr;
  s_->record.Register = &Register;
  s_->record.GetFunc = &GetFunc;
  Hosts().push_back(this);
  current = this;
}

Host::~Host() {
  auto& hosts = Hosts();
  hosts.erase(std::find(hosts.begin(), hosts.end(), this));
  current = hosts.empty() ? nullptr : hosts.back();
}

Host& Host::Current() {
  CurrentState();
  return *current;
}

plugin_info* Host::Record() {
  s_->record.hwnd_main = s_->mainHwnd;
  return &s_->record;
}

void Host::SetCallerVersion(int version) { s_->record.caller_version = version; }
void Host::Lack(const char* name) { s_->lacking.insert(name); }
void Host::SetRegisterResult(const std::string& key, int result) {
  s_->registerResults[key] = result;
}
void Host::RunOutOfActions() { s_->outOfActions = true; }
const std::vector<Registration>& Host::Registrations() const { return s_->registrations; }

const Registration* Host::Registered(const std::string& key) const {
  for (auto it = s_->registrations.rbegin(); it != s_->registrations.rend(); ++it) {
    if (it->key == key) return &*it;
  }
  return nullptr;
}

std::vector<Registration> Host::Held() const { return s_->held; }

namespace {

// Each registration the host still holds from an unloaded module points into
// code that is gone.
void FaultLeftRegistered(State& s, const char* when) {
  for (const Registration& r : s.held) {
    s.Fault(std::string(when) + ": \"" + r.key + "\" is still registered");
  }
}

}  // namespace

int Host::Load(EntryPoint entry, HINSTANCE instance) {
  const int result = Call("ReaperPluginEntry", [&] { return entry(instance, Record()); });
  if (result != 1) FaultLeftRegistered(*s_, "refused load");
  return result;
}

void Host::Quit(EntryPoint entry, HINSTANCE instance) {
  using AtExit = void (*)();
  for (AtExit callback : s_->HeldValues<AtExit>("atexit")) Call("atexit", callback);
#ifdef _WIN32
  // Only a real window: tests that need none hand the host a tag instead.
  if (s_->mainHwnd && IsWindow(s_->mainHwnd)) {
    DestroyWindow(s_->mainHwnd);
    PumpMessages(0);
  }
#endif
  Call("ReaperPluginEntry", [&] { return entry(instance, nullptr); });
  FaultLeftRegistered(*s_, "unload");
}

int Host::CommandIdFor(const std::string& idText) const {
  auto found = s_->commandIds.find(idText);
  return found == s_->commandIds.end() ? 0 : found->second;
}

TrackRef Host::AddTrack() {
  return TrackRef(*this, H(s_->NewTrack(static_cast<int>(s_->tracks.size()))));
}

TrackRef Host::Track(int index) {
  if (index < 0 || index >= static_cast<int>(s_->tracks.size())) {
    Fault("Host::Track: no track " + std::to_string(index));
    return TrackRef(*this, nullptr);
  }
  return TrackRef(*this, H(s_->tracks[index]));
}

ItemRef Host::Item(MediaItem* item) { return ItemRef(*this, item); }

PCM_source* Host::MakeSource(int rate, int channels, std::vector<float> interleaved) {
  return Handle<detail::Source, PCM_source>(s_->NewSource(rate, channels, std::move(interleaved)));
}

PCM_source* Host::MakeSource(int rate, int channels, std::int64_t frames,
                             const std::function<float(std::int64_t, int)>& fill) {
  const int stride = std::max(channels, 1);
  std::vector<float> samples(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)) * stride);
  for (std::int64_t f = 0; f < frames; ++f) {
    for (int c = 0; c < stride; ++c) samples[static_cast<std::size_t>(f) * stride + c] = fill(f, c);
  }
  return MakeSource(rate, channels, std::move(samples));
}

void Host::SetSourceLength(PCM_source* source, double seconds) {
  if (detail::Source* src = s_->SourceOf("Host::SetSourceLength", source)) {
    src->lengthOverride = seconds;
  }
}

void Host::DeleteItem(MediaItem* item) {
  if (detail::Item* it = s_->ItemOf("Host::DeleteItem", item)) s_->RemoveFromTrack(it);
}

void Host::SelectOnlyItems(const std::vector<MediaItem*>& items) {
  for (detail::Item* item : s_->AllItems()) s_->SelectItem(item, false);
  for (MediaItem* handle : items) {
    detail::Item* item = s_->ItemOf("Host::SelectOnlyItems", handle);
    if (item) s_->SelectItem(item, true);
  }
}

int Host::AddMarker(double position, const std::string& name, int number, int color) {
  return s_->AddMarker(false, position, position, name, number, color);
}

int Host::AddRegion(double start, double end, const std::string& name, int number, int color) {
  return s_->AddMarker(true, start, end, name, number, color);
}

void Host::SetCursor(double seconds) { s_->cursor = seconds; }
void Host::SetCursorContext(int context) { s_->cursorContext = context; }
void Host::SetTimeSelection(double start, double end) { s_->timeSelection = {start, end}; }
void Host::SetLoop(double start, double end) { s_->loop = {start, end}; }
void Host::SetView(double start, double end) { s_->view = {start, end}; }
void Host::SetPlayState(int state) { s_->playState = state; }
void Host::SetToggleState(int commandId, int state) { s_->toggleStates[commandId] = state; }

void Host::SetConfigVar(const std::string& name, int size, std::int64_t value) {
  s_->SetVar(s_->config, name, size, value, false);
}
std::int64_t Host::ConfigVar(const std::string& name) const {
  return s_->VarValue(s_->config, name);
}
void Host::SetProjectConfigVar(const std::string& name, int size, std::int64_t value) {
  s_->SetVar(s_->projectConfig, name, size, value, true);
}
std::int64_t Host::ProjectConfigVar(const std::string& name) const {
  return s_->VarValue(s_->projectConfig, name);
}

void Host::SetProjectPath(const std::string& path) { s_->projectPath = path; }
// Any folder a user may have, accents included, as long as it is UTF-8: the
// host hands every path over in UTF-8 (see files.h), so other bytes would be
// a folder no host reports.
void Host::SetResourcePath(const std::string& path) {
  if (!IsUtf8(path)) Fault("Host::SetResourcePath: the folder is not UTF-8 text");
  s_->resourcePath = path;
}
void Host::SetOS(const std::string& os) { s_->os = os; }
void Host::SetMainHwnd(HWND hwnd) { s_->mainHwnd = hwnd; }
void Host::SetProjectInfo(const std::string& key, double value) { s_->projectInfo[key] = value; }
void Host::SetProjectInfoString(const std::string& key, const std::string& value) {
  s_->projectInfoString[key] = value;
}

double Host::ProjectInfo(const std::string& key) const {
  auto found = s_->projectInfo.find(key);
  return found == s_->projectInfo.end() ? 0.0 : found->second;
}

std::string Host::ProjectInfoString(const std::string& key) const {
  auto found = s_->projectInfoString.find(key);
  return found == s_->projectInfoString.end() ? std::string() : found->second;
}

void Host::RefuseMarkerDeletion(bool refuse) { s_->refuseMarkerDeletion = refuse; }
void Host::FailAccessorReads(bool fail) { s_->failReads = fail; }
void Host::ReadFrameByFrame(bool always) { s_->frameByFrame = always; }

void Host::UndoStep(const std::string& name, const std::function<void()>& change) {
  s_->BeginUndo();
  change();
  s_->EndUndo(name, -1);
}

// --- readers ---

int Host::TrackCount() const { return static_cast<int>(s_->tracks.size()); }

TrackInfo Host::TrackAt(int index) const {
  if (index < 0 || index >= TrackCount()) {
    s_->Fault("Host::TrackAt: no track " + std::to_string(index));
    return {};
  }
  return s_->Info(s_->tracks[index]);
}

std::vector<TrackInfo> Host::Tracks() const {
  std::vector<TrackInfo> all;
  for (const detail::Track* track : s_->tracks) all.push_back(s_->Info(track));
  return all;
}

std::vector<ItemInfo> Host::Items(int trackIndex) const {
  std::vector<ItemInfo> items;
  if (trackIndex < 0 || trackIndex >= TrackCount()) {
    s_->Fault("Host::Items: no track " + std::to_string(trackIndex));
    return items;
  }
  for (const detail::Item* item : s_->tracks[trackIndex]->items) items.push_back(s_->Info(item));
  return items;
}

std::vector<ItemInfo> Host::AllItems() const {
  std::vector<ItemInfo> items;
  for (const detail::Item* item : s_->AllItems()) items.push_back(s_->Info(item));
  return items;
}

std::vector<ItemInfo> Host::SelectedItems() const {
  std::vector<ItemInfo> items;
  for (const detail::Item* item : s_->SelectedItems()) items.push_back(s_->Info(item));
  return items;
}

ItemInfo Host::ItemOf(MediaItem* item) const {
  const detail::Item* it = s_->ItemOf("Host::ItemOf", item);
  return it ? s_->Info(it) : ItemInfo{};
}

bool Host::IsLive(const void* handle) const {
  auto found = s_->objects.find(handle);
  return found != s_->objects.end() && s_->Live(handle, found->second);
}

std::vector<MarkerInfo> Host::Markers() const {
  std::vector<MarkerInfo> all;
  for (const auto& m : s_->markers) {
    all.push_back({m->isRegion, m->position, m->end, m->name, m->number, m->color});
  }
  return all;
}

double Host::Cursor() const { return s_->cursor; }
Range Host::TimeSelection() const { return s_->timeSelection; }
Range Host::Loop() const { return s_->loop; }
Range Host::View() const { return s_->view; }
int Host::PlayState() const { return s_->playState; }

std::vector<std::string> Host::UndoSteps() const {
  std::vector<std::string> names;
  for (const UndoEntry& entry : s_->undo) names.push_back(entry.name);
  return names;
}

int Host::UndoDepth() const { return s_->undoDepth; }
int Host::UIRefreshCount() const { return s_->uiRefresh; }
int Host::LiveAccessors() const { return s_->liveAccessors; }
int Host::AccessorsCreated() const { return s_->accessorsCreated; }

// --- dialogs, actions and records ---

void Host::AnswerMessageBox(int answer) { s_->messageAnswers.push_back(answer); }
void Host::AnswerUserInputs(bool confirm, const std::string& firstField) {
  AnswerUserInputs(confirm, std::vector<std::string>{firstField});
}
void Host::AnswerUserInputs(bool confirm, std::vector<std::string> fields) {
  s_->inputAnswers.push_back({confirm, std::move(fields)});
}
void Host::AcceptUserInputs() { AnswerUserInputs(true, std::vector<std::string>{}); }
const std::vector<MessageBoxCall>& Host::MessageBoxes() const { return s_->messageBoxes; }
const std::vector<UserInputsCall>& Host::UserInputs() const { return s_->userInputs; }
const std::vector<CommandCall>& Host::Commands() const { return s_->commands; }

std::vector<int> Host::CommandIds() const {
  std::vector<int> ids;
  for (const CommandCall& call : s_->commands) ids.push_back(call.id);
  return ids;
}

void Host::OnCommand(int id, std::function<void(Host&)> handler) {
  s_->handlers[id] = std::move(handler);
}

const std::vector<ScriptCall>& Host::Scripts() const { return s_->scripts; }

void Host::OnScriptRun(std::function<void(Host&, const std::string&)> handler) {
  s_->scriptHandler = std::move(handler);
}

void Host::SetScriptRegistrationResult(int result) { s_->scriptRegistrationResult = result; }

const std::vector<ScriptRun>& Host::ScriptRuns() const { return s_->scriptRuns; }

bool Host::HasScriptEngine() { return HOSTSIM_LUA != 0; }

void Host::RefuseScriptFileOpen(const std::string& path, const std::string& modes, int times) {
  s_->scriptFileRefusals.push_back({path, modes, times});
}

const std::vector<RenderCall>& Host::Renders() const { return s_->renders; }
void Host::CancelRenders(bool cancel) { s_->rendersCancelled = cancel; }

std::vector<std::string> Host::Calls() const {
  std::vector<std::string> names;
  for (const CallRecord& call : s_->calls) names.push_back(call.name);
  return names;
}

const std::vector<CallRecord>& Host::CallLog() const { return s_->calls; }

int Host::CountCalls(const std::string& name) const {
  return static_cast<int>(std::count_if(s_->calls.begin(), s_->calls.end(),
                                        [&](const CallRecord& c) { return c.name == name; }));
}

void Host::ClearCalls() { s_->calls.clear(); }

void Host::KeepCallLog(bool keep) {
  s_->keepCalls = keep;
  if (!keep) s_->calls.clear();
}

// A key or the action list: "hookcommand2" runs "prior to every action
// triggered by a key/MIDI event", and "hookcommand" "prior to every action in
// the main section" (reaper_plugin.h), unless a hook before it claimed the
// action ("preventing further hooks or actions from running"). SWS leaves its
// main-section actions to its "hookcommand" hook by declining them in its
// "hookcommand2" hook (sws_extension.cpp, hookCommandProc2: "job for
// hookCommandProc?").
bool Host::RunAction(int commandId) {
  return Call("command hooks", [&] {
    return detail::ClaimedByHookCommand2(*s_, commandId) ||
           detail::ClaimedByHookCommand(*s_, commandId, 0);
  });
}

// A step of a user's custom action reaches "hookcommand" hooks and not
// "hookcommand2" ones: OSARA (jcsteh/osara, src/reaper_osara.cpp) registers
// both because "actions triggered by user-defined actions don't trigger
// hookcommand2, but they do trigger hookcommand". What a step carries in the
// hook's flag is not documented: it is given 0. A step no hook claims runs as
// the action would run alone.
std::vector<bool> Host::RunCustomAction(const std::vector<int>& steps) {
  return Call("custom action", [&] {
    std::vector<bool> claimed;
    for (int step : steps) {
      claimed.push_back(detail::ClaimedByHookCommand(*s_, step, 0));
      if (!claimed.back()) detail::RunUnclaimedAction(*s_, step);
    }
    return claimed;
  });
}

int Host::ToggleActionState(int commandId) {
  return Call("toggleaction", [&] {
    for (ToggleProc proc : s_->HeldValues<ToggleProc>("toggleaction")) {
      const int state = proc(commandId);
      if (state >= 0) return state;
    }
    return -1;
  });
}

// The records answer in the order they were registered, and the first that
// claims the message decides where it goes (reaper_plugin.h,
// accelerator_register_t: 0 "not our window", 1 "eat the keystroke", -1 "pass
// it on to the window", -666 "force it to the main window's accel table (with
// the exception of ESC)"; -667 the same "even if in a text field", -20 the
// window "even if it is WM_SYSKEY*"). Where an ESC handed over with -666 goes
// is not documented: it is modelled as passed on to the window. A message no
// record claims takes the host's usual way, which is outside this model.
KeyRoute Host::RouteKey(HWND window, UINT message, WPARAM key, LPARAM flags) {
  return Call("translateAccel", [&] {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = key;
    msg.lParam = flags;
    constexpr WPARAM kEscape = 0x1B;
    for (auto* record : s_->HeldValues<accelerator_register*>("accelerator")) {
      switch (record->translateAccel(&msg, record)) {
        case 0:
          continue;
        case 1:
          return KeyRoute::Eaten;
        case -666:
        case -667:
          return key == kEscape ? KeyRoute::Window : KeyRoute::MainShortcuts;
        case -1:
        case -20:
          return KeyRoute::Window;
        default:
          s_->Fault("translateAccel: an answer reaper_plugin.h does not name");
          return KeyRoute::Unclaimed;
      }
    }
    return KeyRoute::Unclaimed;
  });
}

int Host::AcceleratorCount() const {
  return static_cast<int>(s_->HeldValues<accelerator_register*>("accelerator").size());
}

// --- faults and balance ---

const std::vector<std::string>& Host::Faults() const { return s_->faults; }
void Host::ClearFaults() { s_->faults.clear(); }
void Host::SetFaultHandler(std::function<void(const std::string&)> handler) {
  s_->faultHandler = std::move(handler);
}
void Host::Fault(const std::string& message) { s_->Fault(message); }

Host::Balance Host::Snapshot() const {
  return {s_->undoDepth, s_->uiRefresh, s_->liveAccessors, s_->accessorsCreated};
}

// A violation is reported once and then set right, so one fault does not
// drag every later check down with it.
void Host::Check(const char* what, const Balance& before) {
  State& s = *s_;
  if (s.undoDepth != before.undoDepth) {
    Fault(std::string(what) + ": undo blocks unbalanced (" + std::to_string(s.undoDepth) +
          " open, expected " + std::to_string(before.undoDepth) + ")");
    while (s.undoDepth > before.undoDepth) s.EndUndo("(left open)", -1);
    s.undoDepth = before.undoDepth;
  }
  if (s.uiRefresh != before.uiRefresh) {
    Fault(std::string(what) + ": PreventUIRefresh unbalanced (count " +
          std::to_string(s.uiRefresh) + ", expected " + std::to_string(before.uiRefresh) + ")");
    s.uiRefresh = before.uiRefresh;
  }
  if (s.liveAccessors != before.accessors) {
    Fault(std::string(what) + ": " + std::to_string(s.liveAccessors - before.accessors) +
          " audio accessor(s) left alive");
    for (std::size_t i = before.accessorsCreated; i < s.accessorArena.size(); ++i) {
      if (s.accessorArena[i]->alive) {
        s.accessorArena[i]->alive = false;
        --s.liveAccessors;
      }
    }
  }
}

}  // namespace hostsim

#ifdef _WIN32
void hostsim::PumpMessages(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (ms > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}
#endif
