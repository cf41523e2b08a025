// The simulated host: an in-memory project that answers the 77 host functions
// the module binds, as the real host does for everything the module relies on,
// plus the conveniences tests use to build projects, script dialogs and read
// back what happened.
//
// Strict by default: a stale or foreign handle, an unbalanced undo block or
// UI-refresh count, or a leaked audio accessor becomes a fault naming the
// function and the handle. Faults are recorded and handed to the fault handler
// (by default printed to stderr); the test fixture turns them into failures.
// A null handle is a fault too; ValidatePtr never faults.
//
// Host behaviour as modelled here:
// - A track keeps its items sorted by position (NaN last, equal positions in
//   their previous order), at once after any move. Selected items and
//   GetMediaItem run in track order, then item order.
// - SplitMediaItem cuts only strictly inside; the handle keeps the left part
//   and its fade-in; the right part gets the fade-out, copies of the takes with
//   start offsets advanced by (t - start) x playrate, and starts unselected.
// - Undo: one step per outermost block, holding the project (tracks, items,
//   takes, selection, markers) as it was before; after Undo_DoUndo2 every item
//   and take is a new object, tracks that existed keep their handles.
// - Take accessors: time 0 is the item's start; source time = start offset +
//   t x playrate; silence before the item and outside the source; from the
//   item's end on the caller's buffer is left as it was; GetAudioAccessorSamples
//   answers 1 when the span touches the item, else 0. A source reporting rate or
//   channels 0 is read at the rate and channel count asked for. A source made
//   from a WAV file keeps the file on disk and reads it as accessors ask; a
//   read the file cannot serve answers -1 ("Returns 0 if no audio, 1 if audio,
//   -1 on error").
// - Markers and regions number themselves apart from 1 and enumerate in
//   position order; GetLastMarkerAndCurRegion's region holds start <= t < end.
//   SetProjectMarker3 with an empty name keeps the name; SetProjectMarker4
//   clears it with flags&1 and keeps the colour when handed 0 (other flags,
//   and a name with flags&1, are faults: not modelled).
// - Command hooks: an action run by a key or from the action list is offered
//   to the module's "hookcommand2" hooks, then to its "hookcommand" hooks; a
//   step of a user's custom action only to its "hookcommand" hooks. The first
//   hook that answers true claims the action: no hook after it is asked, and
//   the action itself does not run.
// - Main_OnCommand offers the action to the command hooks as a key does, then
//   runs a script registered with AddRemoveReaScript, a test's handler, or
//   one of the host's actions modelled on its listed name, each one undo step:
//   40362 "Item: Glue items, ignoring time selection" replaces each selected
//   item by a new selected item of the audio it played (one take at rate 1.0
//   from offset 0); 41588 "Item: Glue items" glues only the part of each
//   selected item inside the time selection when there is one; several
//   selected items on one track are a fault (not modelled). 40006 "Item:
//   Remove items" removes the selected items; 40697 "Remove items/tracks/
//   envelope points (depending on focus)" the selected items or the selected
//   tracks as the cursor context says, and nothing when it is unknown.
// - Script engine (native builds, HOSTSIM_LUA): a registered script runs as
//   Lua 5.4 inside Main_OnCommand, to its end, unless a test's OnScriptRun
//   handler plays the engine instead. Host functions are fields of the table
//   `reaper`, out-pointers become extra results. With an OS text beginning
//   "Win" the script sees the host's Windows separator: package.config begins
//   with a backslash and io.open, os.rename and os.remove take backslash
//   paths, and os.rename does not replace an existing file. A test can make
//   a file that another program holds refuse io.open and os.rename, and make
//   the close of a file written at a path fail as on a disk that fills at the
//   last flush (RefuseScriptFileOpen). os.getenv reads
//   the process environment. `reaper` holds only functions the host documents
//   for Lua: there is no `sleep` (that is EEL's), and `time_precise` reads a
//   simulated clock that moves on by ClockStep seconds at each reading. A
//   script that stops with an error is recorded in ScriptRuns, as the host
//   would show it; it is no fault. The win64 build has no engine: it reads the
//   script by its path and records that it was not run, or that the file
//   could not be opened.
// - An extension's API function is in `reaper` only when it is registered with
//   "API_", "APIdef_" and "APIvararg_"; a script calls it through the vararg
//   pointer with the arguments marshalled by the definition's types (the SDK's
//   notes on "APIvararg_"). Bool, int and double arguments and results are
//   modelled; a missing or mistyped argument stops the script with an error.
// - Paths: the resource folder and every path handed over are UTF-8 text, and
//   the host opens them as such (files.h).
// - The render actions 42230 and 41824 record in Renders what the bounds flag
//   names: 0 "RENDER_STARTPOS".."RENDER_ENDPOS", 1 from 0 to the project's
//   end, 2 the time selection, 3 every region, 4 every selected item; 5
//   (selected regions) records no range, as regions carry no selection here.
//   They write (empty) the files that "RENDER_TARGETS" names, unless a test
//   says that the user cancels: then they write none. The list holds one file
//   per region when every region is rendered, else one, in "RENDER_FILE",
//   named by "RENDER_PATTERN" ("$region" standing for the region's name) with
//   ".wav", joined to the folder by a separator unless the folder ends in one
//   (a drive root); none without a "RENDER_FILE". The list is joined by ";"
//   with no escape, a name's own ";" standing as it is. The list cannot be set.
// - Registrations: the host holds what Register accepted, with its pointer,
//   until the same name with the "-" prefix and the same pointer withdraws it
//   (reaper_plugin.h: "on plug-in unload ... rec->Register("-pcmsink",&myreg)";
//   "the "-" prefix is supported for most registration types"). Only what it
//   holds is called: "hookcommand2" and "hookcommand" hooks, "toggleaction"
//   callbacks, "accelerator" records, "atexit" callbacks, and the API
//   functions scripts see. "command_id" is a lookup and holds nothing; a host
//   out of actions answers it 0 for a name it has not numbered ("returns 0 if
//   unsupported/out of actions").
// - Load and quit: an entry point that answers anything but 1 is unloaded at
//   once ("return 1 if you are compatible (anything else will result in
//   plugin being unloaded)"). Quitting runs the "atexit" callbacks ("prior to
//   main window being destroyed"), destroys the main window (on Windows the
//   system destroys the windows it owns with it, each with WM_DESTROY and no
//   WM_CLOSE), then calls the entry point with a null record ("time to
//   unload"). A module unloaded either way that leaves anything registered
//   is a fault: the host would call into freed code.
// - Keys: "accelerator" records are asked in registration order, and the
//   first that does not answer 0 decides where a key message goes (RouteKey).
// - Toggle states not set answer 0; unknown property keys answer 0 (false on
//   set) and are marked "(unknown key)" in the call log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/funcoes_host.h"
#include "hostsim/wav.h"

namespace hostsim {

namespace detail {
struct State;
}

class Host;

// ---------------------------------------------------------------------------
// Plain value pictures of the project, for assertions.

struct TakeInfo {
  MediaItem_Take* handle = nullptr;
  PCM_source* source = nullptr;
  double startOffset = 0.0;  // "D_STARTOFFS", source seconds
  double playrate = 1.0;     // "D_PLAYRATE"
  double volume = 1.0;       // "D_VOL"
};

struct ItemInfo {
  MediaItem* handle = nullptr;
  MediaTrack* track = nullptr;
  int trackIndex = -1;  // 0-based
  double position = 0.0;
  double length = 0.0;
  bool mute = false;
  bool selected = false;
  int color = 0;  // "I_CUSTOMCOLOR"
  double fadeInLength = 0.0;
  double fadeOutLength = 0.0;
  double fadeInAuto = 0.0;   // "D_FADEINLEN_AUTO"
  double fadeOutAuto = 0.0;  // "D_FADEOUTLEN_AUTO"
  double fadeInDir = 0.0;
  double fadeOutDir = 0.0;
  std::vector<TakeInfo> takes;
  int activeTake = -1;  // index into takes, -1 without takes

  double End() const { return position + length; }
  // The active take, or null when the item has none.
  const TakeInfo* Active() const {
    return activeTake >= 0 && activeTake < static_cast<int>(takes.size()) ? &takes[activeTake]
                                                                         : nullptr;
  }
};

struct TrackInfo {
  MediaTrack* handle = nullptr;
  int index = -1;  // 0-based; "IP_TRACKNUMBER" is index + 1
  bool selected = false;
  double recArm = 0.0;          // "I_RECARM"
  double fxEnabled = 1.0;       // "I_FXEN"
  double heightOverride = 0.0;  // "I_HEIGHTOVERRIDE"
  int color = 0;                // "I_CUSTOMCOLOR"
  bool mute = false;            // "B_MUTE"
  int itemCount = 0;
};

struct MarkerInfo {
  bool isRegion = false;
  double position = 0.0;
  double end = 0.0;  // regions only
  std::string name;
  int number = 0;  // the marker's or region's own number
  int color = 0;
};

struct Range {
  double start = 0.0;
  double end = 0.0;
};

// ---------------------------------------------------------------------------
// Records of what the module did.

struct MessageBoxCall {
  std::string text;
  std::string caption;
  int type = 0;
  int answer = 0;
};

struct UserInputsCall {
  std::string title;
  int numInputs = 0;
  std::string captions;
  std::string initial;  // the buffer's text when the dialog opened
  char separator = ',';  // between the fields, in the starting text and in the answer
  std::vector<std::string> fields;  // what each field showed when the dialog opened
  int bufferSize = 0;
  bool confirmed = false;
  std::string answer;  // what the dialog wrote back (confirmed only)
};

struct CommandCall {
  int id = 0;
  int flag = 0;
  std::vector<ItemInfo> selectedItems;  // the item selection when the action ran
  std::vector<int> selectedTracks;      // 0-based indexes
};

struct Registration {
  std::string key;
  void* value = nullptr;
  // "command_id": the id text; "APIdef_...": the four fields joined by '\0'.
  std::string text;
  int result = 0;
};

// Where a key message goes after the "accelerator" records have answered.
enum class KeyRoute {
  Unclaimed,      // every record answered 0: the host's usual processing
  Eaten,          // a record ate it
  Window,         // passed on to the window it was meant for
  MainShortcuts,  // handed to the main window's shortcuts
};

struct ScriptCall {
  bool add = false;
  int section = 0;
  std::string path;
  bool commit = false;
  int result = 0;
};

struct ScriptRun {
  std::string path;    // as registered
  bool ran = false;    // an engine loaded and started it
  bool ended = false;  // it ran to its end without an error
  std::string error;   // the engine's message when it did not
};

// An API function as the host's scripts reach it.
struct ScriptFunction {
  std::string name;
  std::string returnType;             // the definition's first field
  std::vector<std::string> argTypes;  // its second, split at commas
  void* vararg = nullptr;             // void* (*)(void** arglist, int numparms)
};

// What one of the host's render actions would have rendered, as the project's
// render settings stood when it ran.
struct RenderCall {
  int action = 0;             // 42230 or 41824
  double boundsFlag = 0.0;    // "RENDER_BOUNDSFLAG"
  std::vector<Range> ranges;  // the time ranges that flag names, in render order
  std::string pattern;        // "RENDER_PATTERN"
  std::string file;           // "RENDER_FILE"
  std::vector<std::string> files;  // what it wrote of "RENDER_TARGETS"; none when cancelled
};

struct CallRecord {
  std::string name;    // the host function
  std::string detail;  // key, value or flags where that helps an assertion
};

// ---------------------------------------------------------------------------
// Fluent builders over live objects. They change the model directly: nothing
// they do is recorded as a host call.

class TrackRef;

class ItemRef {
 public:
  ItemRef(Host& host, MediaItem* item) : host_(&host), item_(item) {}
  MediaItem* handle() const { return item_; }
  operator MediaItem*() const { return item_; }

  // The active take's source; adds a take first when the item has none.
  ItemRef& Source(PCM_source* source);
  ItemRef& Source(int rate, int channels, std::vector<float> interleaved);
  // Appends a take (without a source when null) and makes it active.
  ItemRef& Take(PCM_source* source = nullptr);
  ItemRef& StartOffset(double seconds);  // active take
  ItemRef& Playrate(double rate);        // active take
  ItemRef& Selected(bool selected = true);
  ItemRef& Mute(bool mute = true);
  ItemRef& Color(int color);
  // Any item key the host knows ("D_FADEINLEN_AUTO", ...).
  ItemRef& Set(const char* key, double value);

  // Another item on the same track.
  ItemRef Item(double position, double length);
  TrackRef Track() const;
  MediaItem_Take* ActiveTake() const;

 private:
  Host* host_;
  MediaItem* item_;
};

class TrackRef {
 public:
  TrackRef(Host& host, MediaTrack* track) : host_(&host), track_(track) {}
  MediaTrack* handle() const { return track_; }
  operator MediaTrack*() const { return track_; }

  ItemRef Item(double position, double length);
  TrackRef& Selected(bool selected = true);
  // Any track key the host knows ("I_RECARM", "I_FXEN", ...).
  TrackRef& Set(const char* key, double value);

 private:
  Host* host_;
  MediaTrack* track_;
};

// ---------------------------------------------------------------------------

// A module's entry point (reaper_plugin.h: ReaperPluginEntry).
using EntryPoint = int (*)(HINSTANCE instance, plugin_info* record);

class Host {
 public:
  // The newest live host is the current one; GetFunc and every host function
  // act on it. Handles of a destroyed host never match a later host's objects.
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  static Host& Current();

  // --- Load record and registrations -------------------------------------
  plugin_info* Record();
  void SetCallerVersion(int version);
  void Lack(const char* name);  // GetFunc answers null for it
  void SetRegisterResult(const std::string& key, int result);
  // The host has no room for another action: "command_id" answers 0 for a
  // name it has not numbered yet and numbers none ("returns 0 if
  // unsupported/out of actions"); a name it numbered before keeps its number.
  void RunOutOfActions();
  // Every call to Register in order, withdrawals ("-" prefix) too.
  const std::vector<Registration>& Registrations() const;
  const Registration* Registered(const std::string& key) const;  // the last one, or null
  int CommandIdFor(const std::string& idText) const;             // 0 when never registered
  // What the host holds now: every registration it accepted and that was not
  // withdrawn, in registration order.
  std::vector<Registration> Held() const;
  // Loads a module as the host does: its entry point with the load record.
  // One that answers anything but 1 is unloaded there and then, without a
  // second call; whatever it left registered is a fault.
  int Load(EntryPoint entry, HINSTANCE instance = nullptr);
  // The host quits: "atexit" callbacks, the main window destroyed, then the
  // module's entry point with a null record; whatever the module then left
  // registered is a fault.
  void Quit(EntryPoint entry, HINSTANCE instance = nullptr);

  // --- Building the project -----------------------------------------------
  TrackRef AddTrack();
  TrackRef Track(int index);
  ItemRef Item(MediaItem* item);
  PCM_source* MakeSource(int rate, int channels, std::vector<float> interleaved);
  PCM_source* MakeSource(int rate, int channels, std::int64_t frames,
                         const std::function<float(std::int64_t frame, int channel)>& fill);
  // A source that reads the WAV file as accessors ask, as the host's file
  // sources do, instead of holding its samples (see hostsim/wav.h).
  PCM_source* MakeSource(std::unique_ptr<WavFile> file);
  // Overrides the length the source reports (by default frames / rate, 0 at
  // rate 0); samples beyond the data read as silence.
  void SetSourceLength(PCM_source* source, double seconds);
  void DeleteItem(MediaItem* item);
  void SelectOnlyItems(const std::vector<MediaItem*>& items);
  int AddMarker(double position, const std::string& name = "", int number = -1, int color = 0);
  int AddRegion(double start, double end, const std::string& name = "", int number = -1,
                int color = 0);

  void SetCursor(double seconds);
  // Where the user last clicked, as GetCursorContext answers it: 0 track
  // panels, 1 items, 2 envelopes; anything else (the default, -1) unknown.
  // A click on an extension's window does not change it.
  void SetCursorContext(int context);
  void SetTimeSelection(double start, double end);
  void SetLoop(double start, double end);
  void SetView(double start, double end);
  void SetPlayState(int state);
  void SetToggleState(int commandId, int state);  // unset commands answer 0
  // A configuration variable of `size` bytes holding `value` (little-endian,
  // cut to size); size 0 removes it. "promptendrec" exists by default (4 bytes, 1).
  void SetConfigVar(const std::string& name, int size, std::int64_t value);
  std::int64_t ConfigVar(const std::string& name) const;
  // Project configuration variables; "projrenderresample" exists by default (4 bytes, 3).
  void SetProjectConfigVar(const std::string& name, int size, std::int64_t value);
  std::int64_t ProjectConfigVar(const std::string& name) const;
  void SetProjectPath(const std::string& path);
  void SetResourcePath(const std::string& path);
  void SetOS(const std::string& os);
  void SetMainHwnd(HWND hwnd);
  void SetProjectInfo(const std::string& key, double value);
  void SetProjectInfoString(const std::string& key, const std::string& value);
  double ProjectInfo(const std::string& key) const;
  std::string ProjectInfoString(const std::string& key) const;
  void RefuseMarkerDeletion(bool refuse);
  // Reads fail: GetAudioAccessorSamples answers 0 and leaves a loud pattern in
  // the buffer, so a caller that uses it anyway is caught.
  void FailAccessorReads(bool fail);
  // Accessors read every request frame by frame, as they do whenever a
  // request does not map onto consecutive frames of a file, so the two ways
  // can be compared.
  void ReadFrameByFrame(bool always);
  // Runs `change` as a host action would: one undo step named `name`, merged
  // into an enclosing block when one is open.
  void UndoStep(const std::string& name, const std::function<void()>& change);

  // --- Reading the project ------------------------------------------------
  int TrackCount() const;
  TrackInfo TrackAt(int index) const;
  std::vector<TrackInfo> Tracks() const;
  std::vector<ItemInfo> Items(int trackIndex) const;  // in the track's order
  std::vector<ItemInfo> AllItems() const;             // track order, then item order
  std::vector<ItemInfo> SelectedItems() const;        // the host's selection order
  ItemInfo ItemOf(MediaItem* item) const;
  bool IsLive(const void* handle) const;
  std::vector<MarkerInfo> Markers() const;  // enumeration (position) order
  double Cursor() const;
  Range TimeSelection() const;
  Range Loop() const;
  Range View() const;
  int PlayState() const;
  std::vector<std::string> UndoSteps() const;  // oldest first
  int UndoDepth() const;
  int UIRefreshCount() const;
  int LiveAccessors() const;
  int AccessorsCreated() const;

  // --- Dialogs, actions and records ----------------------------------------
  // Answers are used in order; unscripted message boxes answer 1 (OK) for
  // type 0 and 7 (No) for type 4, unscripted input dialogs are cancelled.
  void AnswerMessageBox(int answer);
  // The user types `firstField` into the first field (or one text per field),
  // then presses OK or Cancel; fields given no text keep what they showed.
  void AnswerUserInputs(bool confirm, const std::string& firstField = "");
  void AnswerUserInputs(bool confirm, std::vector<std::string> fields);
  // The user presses OK without typing: every field keeps what it showed.
  void AcceptUserInputs();
  const std::vector<MessageBoxCall>& MessageBoxes() const;
  const std::vector<UserInputsCall>& UserInputs() const;
  const std::vector<CommandCall>& Commands() const;
  std::vector<int> CommandIds() const;
  // Runs inside Main_OnCommand for that id, after the module's command hooks declined it.
  void OnCommand(int id, std::function<void(Host&)> handler);
  const std::vector<ScriptCall>& Scripts() const;
  // Runs inside Main_OnCommand for an id that AddRemoveReaScript handed out.
  void OnScriptRun(std::function<void(Host&, const std::string& path)> handler);
  void SetScriptRegistrationResult(int result);  // 0 refuses; default: ids from the counter
  // Every registered script the engine was asked to run, in order.
  const std::vector<ScriptRun>& ScriptRuns() const;
  static bool HasScriptEngine();
  // The script engine's io.open refuses `path` (a path of this machine) for
  // modes beginning with one of the letters in `modes`, `times` times (-1:
  // always), with "Permission denied" and code 13, as for a file that another
  // program holds.
  // The letter 'm' refuses os.rename from or onto `path` in the same way.
  // The letter 'c' makes file:close() of a file opened at `path` for writing
  // fail as on a disk that fills at the last flush: it answers nil, "No space
  // left on device" and code 28, and what was written through it is lost
  // (the file is left empty).
  void RefuseScriptFileOpen(const std::string& path, const std::string& modes, int times = -1);
  // The functions registered with "API_", "APIdef_" and "APIvararg_", each
  // accepted (result not 0), by name: what the script engine puts in `reaper`.
  std::vector<ScriptFunction> ScriptFunctions() const;
  // Calls one as a script does: through its vararg pointer, the arguments
  // marshalled by its definition's types. Bools and ints are given as whole
  // numbers; the result comes back as a number (a bool as 0 or 1, void as 0).
  // A function out of scripts' reach or arguments that do not fit are a fault.
  double CallScriptFunction(const std::string& name, const std::vector<double>& args);
  // Seconds the clock of reaper.time_precise moves on at each reading.
  static constexpr double ClockStep = 0.004;
  const std::vector<RenderCall>& Renders() const;
  // The user cancels every render from now on: the render actions write no file.
  void CancelRenders(bool cancel = true);
  std::vector<std::string> Calls() const;        // host function names in order
  const std::vector<CallRecord>& CallLog() const;
  int CountCalls(const std::string& name) const;
  void ClearCalls();
  // A program that slices a long recording needs no record of every call; it
  // would grow with the number of pieces. On by default.
  void KeepCallLog(bool keep);

  // The module's own callbacks, reached the way the host reaches them.
  // An action run by its key or from the action list, as far as the command
  // hooks: true when one claimed it.
  bool RunAction(int commandId);
  // A custom action of the user's, its steps run in order: for each step,
  // whether a "hookcommand" hook claimed it.
  std::vector<bool> RunCustomAction(const std::vector<int>& steps);
  int ToggleActionState(int commandId);
  // A key message for `window`, offered to the "accelerator" records as the
  // host's keyboard processing offers it.
  KeyRoute RouteKey(HWND window, UINT message, WPARAM key, LPARAM flags = 0);
  int AcceleratorCount() const;  // records registered and not withdrawn

  // --- Faults -------------------------------------------------------------
  const std::vector<std::string>& Faults() const;
  void ClearFaults();
  void SetFaultHandler(std::function<void(const std::string&)> handler);
  void Fault(const std::string& message);

  // Runs one call into the module, then checks that undo blocks and
  // PreventUIRefresh are balanced and no accessor is left alive.
  template <class F>
  auto Call(const char* what, F&& f) {
    const Balance before = Snapshot();
    if constexpr (std::is_void_v<decltype(f())>) {
      std::forward<F>(f)();
      Check(what, before);
    } else {
      auto result = std::forward<F>(f)();
      Check(what, before);
      return result;
    }
  }

  detail::State& state() { return *s_; }
  const detail::State& state() const { return *s_; }

 private:
  struct Balance {
    int undoDepth;
    int uiRefresh;
    int accessors;
    int accessorsCreated;
  };
  Balance Snapshot() const;
  void Check(const char* what, const Balance& before);

  std::unique_ptr<detail::State> s_;
};

// The load record's function lookup, answered from the current host.
void* GetFunc(const char* name);

#ifdef _WIN32
// The host's message loop, run for `ms` milliseconds (at least one sweep of
// the queue), so the module's windows get their timers and repaints as they
// would inside the host.
void PumpMessages(int ms);
#endif

}  // namespace hostsim
