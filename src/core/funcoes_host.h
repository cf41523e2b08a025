// The host's handle types and the list of the 77 host functions the module
// binds by name, with their exact C shapes. The list is written once here and
// expanded wherever a declaration, a slot or a lookup entry is needed, so the
// slot table and the simulated host can never disagree on a signature.
#pragma once

#include "platform/win32_tipos.h"

// Incomplete types: the module holds and passes pointers to them but cannot know their size or
// members, so code that dereferences one fails to compile. They reach the module as results of the
// host functions in the list below and go back to the host the same way.
struct ReaProject;
// Tracks come from GetTrack, GetSelectedTrack or GetMediaItem_Track, and their numeric fields are
// read and written by parameter name through GetMediaTrackInfo_Value and SetMediaTrackInfo_Value.
struct MediaTrack;
// Items come by index from GetMediaItem, GetSelectedMediaItem or GetTrackMediaItem, or as the
// result of SplitMediaItem; their fields go by name through GetMediaItemInfo_Value and
// SetMediaItemInfo_Value.
struct MediaItem;
// A take is reached from its item, through GetActiveTake or GetTake by index, and is the starting
// point for GetMediaItemTake_Source and CreateTakeAudioAccessor.
struct MediaItem_Take;
// The source behind a take, from GetMediaItemTake_Source; its length, channel count and sample
// rate are asked of it through the three GetMediaSource functions.
struct PCM_source;
// Made by CreateTakeAudioAccessor from a take and handed back through DestroyAudioAccessor;
// between the two, GetAudioAccessorSamples fills a caller's buffer of doubles from it.
struct AudioAccessor;
// Declared for the first parameter of the hookcommand2 callback; HookCommand2Proc leaves it
// unnamed and decides by the command number alone.
struct KbdSectionInfo;

// X(return type, name, parameter list), in the host table's order
// (case-insensitive alphabetical order of the names).
#define LUMORA_FUNCOES_HOST(X)                                                                     \
  X(int, AddProjectMarker2,                                                                        \
    (ReaProject * proj, bool isrgn, double pos, double rgnend, const char* name, int wantidx,      \
     int color))                                                                                   \
  X(int, AddRemoveReaScript, (bool add, int sectionID, const char* scriptfn, bool commit))         \
  X(int, ColorToNative, (int r, int g, int b))                                                     \
  X(int, CountMediaItems, (ReaProject * proj))                                                     \
  X(int, CountProjectMarkers, (ReaProject * proj, int* num_markersOut, int* num_regionsOut))       \
  X(int, CountSelectedMediaItems, (ReaProject * proj))                                             \
  X(int, CountSelectedTracks, (ReaProject * proj))                                                 \
  X(int, CountTakes, (MediaItem * item))                                                           \
  X(int, CountTrackMediaItems, (MediaTrack * track))                                               \
  X(int, CountTracks, (ReaProject * proj))                                                         \
  X(AudioAccessor*, CreateTakeAudioAccessor, (MediaItem_Take * take))                              \
  X(bool, DeleteProjectMarker, (ReaProject * proj, int markrgnindexnumber, bool isrgn))            \
  X(bool, DeleteTrackMediaItem, (MediaTrack * tr, MediaItem * it))                                 \
  X(void, DestroyAudioAccessor, (AudioAccessor * accessor))                                        \
  X(int, EnumProjectMarkers,                                                                       \
    (int idx, bool* isrgnOut, double* posOut, double* rgnendOut, const char** nameOut,             \
     int* markrgnindexnumberOut))                                                                  \
  X(int, EnumProjectMarkers3,                                                                      \
    (ReaProject * proj, int idx, bool* isrgnOut, double* posOut, double* rgnendOut,                \
     const char** nameOut, int* markrgnindexnumberOut, int* colorOut))                             \
  X(ReaProject*, EnumProjects, (int idx, char* projfnOutOptional, int projfnOutOptional_sz))       \
  X(void*, get_config_var, (const char* name, int* szOut))                                         \
  X(MediaItem_Take*, GetActiveTake, (MediaItem * item))                                            \
  X(int, GetAudioAccessorSamples,                                                                  \
    (AudioAccessor * accessor, int samplerate, int numchannels, double starttime_sec,              \
     int numsamplesperchannel, double* samplebuffer))                                              \
  X(double, GetAudioAccessorStartTime, (AudioAccessor * accessor))                                 \
  X(double, GetCursorPosition, ())                                                                 \
  X(void, GetLastMarkerAndCurRegion,                                                               \
    (ReaProject * proj, double time, int* markeridxOut, int* regionidxOut))                        \
  X(HWND, GetMainHwnd, ())                                                                         \
  X(MediaItem*, GetMediaItem, (ReaProject * proj, int itemidx))                                    \
  X(MediaTrack*, GetMediaItem_Track, (MediaItem * item))                                           \
  X(double, GetMediaItemInfo_Value, (MediaItem * item, const char* parmname))                      \
  X(PCM_source*, GetMediaItemTake_Source, (MediaItem_Take * take))                                 \
  X(double, GetMediaItemTakeInfo_Value, (MediaItem_Take * take, const char* parmname))             \
  X(double, GetMediaSourceLength, (PCM_source * source, bool* lengthIsQNOut))                      \
  X(int, GetMediaSourceNumChannels, (PCM_source * source))                                         \
  X(int, GetMediaSourceSampleRate, (PCM_source * source))                                          \
  X(double, GetMediaTrackInfo_Value, (MediaTrack * tr, const char* parmname))                      \
  X(const char*, GetOS, ())                                                                        \
  X(int, GetPlayState, ())                                                                         \
  X(const char*, GetResourcePath, ())                                                              \
  X(MediaItem*, GetSelectedMediaItem, (ReaProject * proj, int selitem))                            \
  X(MediaTrack*, GetSelectedTrack, (ReaProject * proj, int seltrackidx))                           \
  X(void, GetSet_ArrangeView2,                                                                     \
    (ReaProject * proj, bool isSet, int screen_x_start, int screen_x_end,                          \
     double* start_timeInOut, double* end_timeInOut))                                              \
  X(void, GetSet_LoopTimeRange,                                                                    \
    (bool isSet, bool isLoop, double* startInOut, double* endInOut, bool allowautoseek))           \
  X(double, GetSetProjectInfo, (ReaProject * project, const char* desc, double value, bool is_set)) \
  X(bool, GetSetProjectInfo_String,                                                                \
    (ReaProject * project, const char* desc, char* valuestrNeedBig, bool is_set))                  \
  X(MediaItem_Take*, GetTake, (MediaItem * item, int takeidx))                                     \
  X(int, GetToggleCommandState, (int command_id))                                                  \
  X(MediaTrack*, GetTrack, (ReaProject * proj, int trackidx))                                      \
  X(MediaItem*, GetTrackMediaItem, (MediaTrack * tr, int itemidx))                                 \
  X(bool, GetUserInputs,                                                                           \
    (const char* title, int num_inputs, const char* captions_csv, char* retvals_csv,               \
     int retvals_csv_sz))                                                                          \
  X(void, InsertTrackAtIndex, (int idx, bool wantDefaults))                                        \
  X(bool, IsMediaItemSelected, (MediaItem * item))                                                 \
  X(void, Main_OnCommand, (int command, int flag))                                                 \
  X(bool, MoveMediaItemToTrack, (MediaItem * item, MediaTrack * desttr))                           \
  X(void, PreventUIRefresh, (int prevent_count))                                                   \
  X(void*, projectconfig_var_addr, (ReaProject * proj, int idx))                                   \
  X(int, projectconfig_var_getoffs, (const char* name, int* szOut))                                \
  X(bool, ReorderSelectedTracks, (int beforeTrackIdx, int makePrevFolder))                         \
  X(void, SelectAllMediaItems, (ReaProject * proj, bool selected))                                 \
  X(void, SetActiveTake, (MediaItem_Take * take))                                                  \
  X(void, SetEditCurPos, (double time, bool moveview, bool seekplay))                              \
  X(bool, SetMediaItemInfo_Value, (MediaItem * item, const char* parmname, double newvalue))       \
  X(bool, SetMediaItemPosition, (MediaItem * item, double position, bool refreshUI))               \
  X(void, SetMediaItemSelected, (MediaItem * item, bool selected))                                 \
  X(bool, SetMediaItemTakeInfo_Value,                                                              \
    (MediaItem_Take * take, const char* parmname, double newvalue))                                \
  X(bool, SetMediaTrackInfo_Value, (MediaTrack * tr, const char* parmname, double newvalue))       \
  X(void, SetOnlyTrackSelected, (MediaTrack * track))                                              \
  X(bool, SetProjectMarker3,                                                                       \
    (ReaProject * proj, int markrgnindexnumber, bool isrgn, double pos, double rgnend,             \
     const char* name, int color))                                                                 \
  X(bool, SetProjectMarker4,                                                                       \
    (ReaProject * proj, int markrgnindexnumber, bool isrgn, double pos, double rgnend,             \
     const char* name, int color, int flags))                                                      \
  X(void, SetTrackSelected, (MediaTrack * track, bool selected))                                   \
  X(int, ShowMessageBox, (const char* msg, const char* title, int type))                           \
  X(MediaItem*, SplitMediaItem, (MediaItem * item, double position))                              \
  X(void, TrackList_AdjustWindows, (bool isMinor))                                                 \
  X(void, Undo_BeginBlock2, (ReaProject * proj))                                                   \
  X(const char*, Undo_CanUndo2, (ReaProject * proj))                                               \
  X(int, Undo_DoUndo2, (ReaProject * proj))                                                        \
  X(void, Undo_EndBlock2, (ReaProject * proj, const char* descchange, int extraflags))             \
  X(void, UpdateArrange, ())                                                                       \
  X(void, UpdateTimeline, ())                                                                      \
  X(bool, ValidatePtr, (void* pointer, const char* ctypename))

// The host's load record, handed to the entry point.
struct plugin_info {
  // Read first: the entry point relies on Register and GetFunc only after this has matched
  // kVersaoInterfaceHost, and returns 0 otherwise.
  int caller_version;
  HWND hwnd_main;
  // Takes a name and a pointer the host keeps. The entry point calls it in the order of its list
  // and keeps it for unload, when the record is null, to withdraw each name again with a leading
  // "-" and the same pointer. For "command_id" its int answer becomes the command number, 0 when
  // none was given; for the first six registrations the answers are only written to the log.
  int (*Register)(const char* name, void* infostruct);
  // Passed as the lookup to CarregarApiHost, which calls it with each name of the table in order,
  // even after a null answer. One null answer makes the entry point return 0; Lumora_AbrirPainel
  // called afterwards then does nothing, since ApiHostCompleta stays false.
  void* (*GetFunc)(const char* name);
};

// Key-binding record registered under "gaccel".
struct accel_register {
  // A Win32 ACCEL of flags, key and command. The entry point starts with command 0 and writes the
  // low 16 bits of the "command_id" answer into cmd before this record is handed over, as it
  // follows "command_id" in the list; with an answer of 0 the record is not registered at all.
  ACCEL accel;
  // Text for the binding; the host keeps the pointer, so the text must outlive the registration,
  // which the string literal the entry point uses does.
  const char* desc;
};

// A place in the host's keyboard processing, registered under "accelerator"
// and withdrawn under "-accelerator" (reaper_plugin.h, accelerator_register_t).
// translateAccel answers 0 for a window that is not the extension's, 1 to eat
// the key, -1 to pass it on to the window, -666 to hand it to the main
// window's shortcuts (ESC excepted). isLocal must be true.
struct accelerator_register {
  // The panel's callback answers -666 when the message's window belongs to the panel, as
  // JanelaDoPainel decides, and 0 for a null message or any other window.
  int (*translateAccel)(MSG* msg, accelerator_register* ctx);
  bool isLocal;
  // Free context for the callback; the panel's record leaves it null and its callback does not
  // read it. The host holds the record's address, so the record must neither move nor end while
  // registered: the panel's is a namespace-scope object, withdrawn at unload with that same
  // address.
  void* user;
};

// Compared with caller_version for exact equality: a host reporting any other value, larger or
// smaller, gets 0 from the entry point before a single function is looked up or anything is
// registered.
constexpr int kVersaoInterfaceHost = 0x20E;
