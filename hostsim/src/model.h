// The simulated host's in-memory project and the behaviour of the real host
// that the module relies on: item order, selection order, splitting, undo
// history, markers and regions, audio accessors. The host functions (api.cpp)
// are a thin layer over this; the test conveniences (host.cpp) another.
// The model's definitions go one file per concern: model.cpp (the state,
// faults, handles, configuration variables), items.cpp (tracks, items, takes,
// selection, properties), undo.cpp, markers.cpp, and sources.cpp with
// wav_source.cpp (sources, accessors, reading samples).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "hostsim/hostsim.h"
#include "hostsim/wav.h"

namespace hostsim::detail {

enum class Kind { Track, Item, Take, Source, Accessor };

// Every object below lives in the State's arena until the Host is destroyed,
// so the address of a deleted object is never handed out again and a stale
// handle can always be told from a live one.

struct Source {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;     // interleaved frames, for a source held in memory
  std::unique_ptr<WavFile> file;  // or the file it reads on demand (wav_source.cpp)
  double lengthOverride = -1.0;
};

// The frames a source holds, in memory or in its file.
std::int64_t SourceFrames(const Source& source);

struct TakeProps {
  Source* source = nullptr;
  double startOffset = 0.0;
  double playrate = 1.0;
  double volume = 1.0;
};

struct Item;

struct Take {
  TakeProps p;
  Item* item = nullptr;
  bool alive = true;
};

struct ItemProps {
  double position = 0.0;
  double length = 0.0;
  bool mute = false;
  bool selected = false;  // changed through State::SelectItem
  int color = 0;
  double fadeInLength = 0.0;
  double fadeOutLength = 0.0;
  double fadeInAuto = 0.0;
  double fadeOutAuto = 0.0;
  double fadeInDir = 0.0;
  double fadeOutDir = 0.0;
};

struct Track;

struct Item {
  ItemProps p;
  Track* track = nullptr;
  std::vector<Take*> takes;
  int active = -1;
  bool alive = true;
  Item* prev = nullptr;  // neighbours in the track's order, while the item is on it
  Item* next = nullptr;
};

// A track's items in position order (NaN last), equal positions in the order
// they had. The items link to each other, so that a cut, a deletion or a small
// move costs the same however many items the track holds; the list by index is
// built only when asked for, once after each change.
class ItemList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Item*;
    using difference_type = std::ptrdiff_t;
    using pointer = Item* const*;
    using reference = Item* const&;

    iterator() = default;
    explicit iterator(Item* at) : at_(at) {}
    reference operator*() const { return at_; }
    iterator& operator++() {
      at_ = at_->next;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }
    bool operator!=(const iterator& other) const { return at_ != other.at_; }

   private:
    Item* at_ = nullptr;
  };

  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(nullptr); }
  int size() const { return size_; }
  Item* At(int index) const;  // null outside the list

  // After every item that does not sort after it, as a stable sort of the
  // list with the item appended would place it.
  void Insert(Item* item);
  // The same place, found forward from `from`, an item of this list that
  // sorts no later than `item`: a split's new right part lands next to its left.
  void InsertAfter(Item* from, Item* item);
  void Erase(Item* item);
  // Puts an item whose position changed where a stable sort would; false when
  // it stays where it was.
  bool Reposition(Item* item);
  // Forgets the items without touching them.
  void Clear();

 private:
  void Link(Item* after, Item* item);  // after null: at the front

  Item* first_ = nullptr;
  Item* last_ = nullptr;
  int size_ = 0;
  mutable std::vector<Item*> byIndex_;
  mutable bool byIndexValid_ = true;
};

struct TrackProps {
  bool selected = false;
  double recArm = 0.0;
  double fxEnabled = 1.0;
  double heightOverride = 0.0;
  int color = 0;
  bool mute = false;
};

struct Track {
  TrackProps p;
  ItemList items;
  bool alive = true;
};

struct Marker {
  bool isRegion = false;
  double position = 0.0;
  double end = 0.0;
  std::string name;
  int number = 0;
  int color = 0;
};

// A take accessor sees the take as it was when the accessor was made.
struct Accessor {
  Take* take = nullptr;
  TakeProps takeState;
  double itemLength = 0.0;
  bool alive = true;
};

// The project as an undo step keeps it: values only, no item objects.
struct Snapshot {
  struct ItemState {
    ItemProps p;
    std::vector<TakeProps> takes;
    int active = -1;
  };
  struct TrackState {
    Track* track = nullptr;
    TrackProps p;
    std::vector<ItemState> items;
  };
  std::vector<TrackState> tracks;
  std::vector<Marker> markers;
};

struct UndoEntry {
  std::string name;
  int flags = 0;
  Snapshot before;
};

struct ConfigVar {
  std::unique_ptr<unsigned char[]> bytes;  // exactly `size` bytes, so overruns are caught
  int size = 0;
  int offset = 0;
};

using HookProc = bool (*)(KbdSectionInfo*, int, int, int, int, HWND);
using CommandHookProc = bool (*)(int, int);
using ToggleProc = int (*)(int);

struct State {
  explicit State(Host& owner);
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  Host* host;

  // --- arena ---
  std::vector<std::unique_ptr<Track>> trackArena;
  std::vector<std::unique_ptr<Item>> itemArena;
  std::vector<std::unique_ptr<Take>> takeArena;
  std::vector<std::unique_ptr<Source>> sourceArena;
  std::vector<std::unique_ptr<Accessor>> accessorArena;
  std::unordered_map<const void*, Kind> objects;
  char projectTag = 0;  // its address is the project handle

  // --- project ---
  std::vector<Track*> tracks;
  // Every item and the selected ones, in track order, then item order: built
  // when asked for and dropped at any change that can alter them, so that a
  // walk by index costs one build, not one per step.
  mutable std::vector<Item*> allItems;
  mutable bool allItemsValid = false;
  mutable std::vector<Item*> selectedItems;
  mutable bool selectedItemsValid = false;
  std::vector<std::unique_ptr<Marker>> markers;  // position order
  double cursor = 0.0;
  int cursorContext = -1;  // GetCursorContext's value; -1: unknown
  Range timeSelection;
  Range loop;
  Range view{0.0, 10.0};
  int playState = 0;
  std::map<int, int> toggleStates;
  std::map<std::string, ConfigVar> config;
  std::map<std::string, ConfigVar> projectConfig;
  int nextProjectConfigOffset = 0x10;
  std::map<std::string, double> projectInfo;
  std::map<std::string, std::string> projectInfoString;
  std::string projectPath;
  std::string resourcePath = "hostsim_no_resource_dir";
  std::string os = "Win64";
  HWND mainHwnd = nullptr;
  bool refuseMarkerDeletion = false;
  bool failReads = false;
  bool frameByFrame = false;  // accessors never take the contiguous path (sources.cpp)

  // --- undo and refresh ---
  int undoDepth = 0;
  Snapshot pendingBefore;
  std::vector<UndoEntry> undo;
  std::string canUndoName;
  int uiRefresh = 0;
  int liveAccessors = 0;
  int accessorsCreated = 0;

  // --- load record ---
  plugin_info record{};
  std::set<std::string> lacking;
  std::map<std::string, int> registerResults;
  std::vector<Registration> registrations;  // every call, withdrawals too
  // What the host holds: accepted and not withdrawn, in registration order.
  std::vector<Registration> held;
  std::map<std::string, int> commandIds;
  int nextCommandId = 55000;
  bool outOfActions = false;  // "command_id" numbers no new name

  // The values held under `key`, in registration order, as type T.
  template <class T>
  std::vector<T> HeldValues(const std::string& key) const {
    std::vector<T> values;
    for (const Registration& r : held) {
      if (r.key != key) continue;
      if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
        values.push_back(reinterpret_cast<T>(r.value));
      } else {
        values.push_back(static_cast<T>(r.value));
      }
    }
    return values;
  }

  // --- dialogs, actions, records ---
  std::deque<int> messageAnswers;
  struct InputAnswer {
    bool confirm = false;
    std::vector<std::string> fields;  // the first fields' typed text; the rest keep theirs
  };
  std::deque<InputAnswer> inputAnswers;
  std::vector<MessageBoxCall> messageBoxes;
  std::vector<UserInputsCall> userInputs;
  std::vector<CommandCall> commands;
  std::map<int, std::function<void(Host&)>> handlers;
  std::vector<ScriptCall> scripts;
  std::map<int, std::string> scriptIds;
  std::function<void(Host&, const std::string&)> scriptHandler;
  int scriptRegistrationResult = -1;  // -1: ids from the counter
  std::vector<ScriptRun> scriptRuns;
  struct FileRefusal {
    std::string path;
    std::string modes;
    int times = -1;
  };
  std::vector<FileRefusal> scriptFileRefusals;
  double clock = 1000.0;  // what reaper.time_precise reads next
  std::vector<RenderCall> renders;
  bool rendersCancelled = false;
  std::vector<CallRecord> calls;
  bool keepCalls = true;
  std::vector<std::string> faults;
  std::function<void(const std::string&)> faultHandler;

  // --- faults and handles ---
  void Fault(const std::string& message);
  void Log(const char* name, std::string detail = {});
  bool ProjectOk(const char* fn, ReaProject* proj);
  Track* TrackOf(const char* fn, MediaTrack* handle);
  Item* ItemOf(const char* fn, MediaItem* handle);
  Take* TakeOf(const char* fn, MediaItem_Take* handle);
  Source* SourceOf(const char* fn, PCM_source* handle);
  Accessor* AccessorOf(const char* fn, AudioAccessor* handle);
  bool Live(const void* handle, Kind kind) const;

  // --- objects ---
  Track* NewTrack(int index);
  // Searching its place forward from `from` when given (an item of the track
  // that sorts no later), else back from the track's end.
  Item* NewItem(Track* track, const ItemProps& props, Item* from = nullptr);
  Take* NewTake(Item* item, const TakeProps& props);
  Source* NewSource(int rate, int channels, std::vector<float> samples);
  Accessor* NewAccessor(Take* take);
  void KillItem(Item* item);
  // The track and its items go stale; dropping it from `tracks` is the caller's.
  void KillTrack(Track* track);

  // --- project behaviour ---
  int TrackIndex(const Track* track) const;
  // Items or tracks came, went or changed order.
  void ItemsChanged();
  // The only way to change an item's selection, so the selected list stays
  // current; the list of all items stays valid across it.
  void SelectItem(Item* item, bool selected);
  const std::vector<Item*>& AllItems() const;
  const std::vector<Item*>& SelectedItems() const;
  std::vector<Track*> SelectedTracks() const;
  Item* Split(Item* item, double time);
  bool RemoveFromTrack(Item* item);
  void MoveToTrack(Item* item, Track* dest);
  bool ReorderSelectedTracks(int beforeIndex);
  RenderCall RenderOf(int action) const;
  std::vector<std::string> RenderTargets() const;
  // The OS text names Windows ("Win32", "Win64"): paths use backslashes.
  bool WindowsHost() const { return os.rfind("Win", 0) == 0; }
  // A path the host names, as a file of this machine: a Windows host's paths
  // hold backslashes, which the native build's file system does not take.
  std::string LocalFile(std::string path) const;
  // A text property: "RENDER_TARGETS" as the settings give it, else as stored.
  std::string ProjectInfoText(const std::string& key) const;

  // --- the host's own actions (actions.cpp) ---
  // False for an action the simulated host does not model.
  bool RunHostAction(int command);
  void Glue(bool withinTimeSelection);
  void GlueItem(Item* item);
  void RemoveSelectedItems();
  void RemoveSelectedTracks();

  // --- properties by key; false for a key the host does not know ---
  bool GetItem(const Item* item, const std::string& key, double& value) const;
  bool SetItem(Item* item, const std::string& key, double value);
  bool GetTake(const Take* take, const std::string& key, double& value) const;
  bool SetTake(Take* take, const std::string& key, double value);
  bool GetTrack(const Track* track, const std::string& key, double& value) const;
  bool SetTrack(Track* track, const std::string& key, double value);

  // --- markers and regions ---
  int AddMarker(bool isRegion, double position, double end, const std::string& name, int wantNumber,
                int color);
  Marker* FindMarker(int number, bool isRegion);
  // A marker or region given new bounds, and a new name unless the name is
  // empty; nullptr when there is none of that number and kind.
  Marker* MoveMarker(int number, bool isRegion, double pos, double regionEnd, const char* name);
  void SortMarkers();

  // --- undo ---
  Snapshot Capture() const;
  void Restore(const Snapshot& snapshot);
  void BeginUndo();
  bool EndUndo(const std::string& name, int flags);
  bool DoUndo();

  // --- audio ---
  double SourceLength(const Source& source) const;
  int Read(Accessor& accessor, int rate, int channels, double start, int frames, double* out);

  // --- pictures ---
  ItemInfo Info(const Item* item) const;
  TrackInfo Info(const Track* track) const;
  ConfigVar* Config(std::map<std::string, ConfigVar>& vars, const std::string& name);
  void SetVar(std::map<std::string, ConfigVar>& vars, const std::string& name, int size,
              std::int64_t value, bool project);
  std::int64_t VarValue(const std::map<std::string, ConfigVar>& vars,
                        const std::string& name) const;
};

template <class T, class H>
H* Handle(T* object) {
  return reinterpret_cast<H*>(const_cast<std::remove_const_t<T>*>(object));
}

template <class T>
T* Adopt(State& s, std::vector<std::unique_ptr<T>>& arena, Kind kind) {
  arena.push_back(std::make_unique<T>());
  T* object = arena.back().get();
  s.objects[object] = kind;
  return object;
}

// The element at `index`; null outside the list, as the host's lookups by index answer.
template <class T>
T* At(const std::vector<T*>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

// Runs a registered script file to its end and records the run (lua_engine.cpp).
void RunLuaScript(State& s, const std::string& path);

// The module's command hooks, asked in registration order before an action
// runs; true when one claimed it, which keeps the hooks after it and the action
// itself from running (reaper_plugin.h: "should return true if it processed
// the command (prevent further hooks or the action from running)").
bool ClaimedByHookCommand2(State& s, int command);
bool ClaimedByHookCommand(State& s, int command, int flag);
// An action of the main section that no hook claimed: a registered script, a
// test's handler or the host's own action where one is modelled (api.cpp).
void RunUnclaimedAction(State& s, int command);

// Position order that stays a strict weak order with NaN positions: NaN sorts last.
bool PositionLess(double a, double b);

// The pieces of `text` between separators: one empty piece for empty text, as
// the host's comma-separated lists count fields.
std::vector<std::string> SplitAt(const std::string& text, char separator);

State& CurrentState();

}  // namespace hostsim::detail
