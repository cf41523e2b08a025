// The host's script engine: runs a registered script file as Lua 5.4 inside
// Main_OnCommand, with the host functions a script calls as fields of the
// table `reaper`. Every such call goes through the same host functions the
// module calls, so it is recorded and checked in the same way.
//
// Lua reports errors with longjmp, which skips C++ destructors: the functions
// below that Lua calls keep no object with a destructor alive across a call
// that can raise an error, and take their scratch memory from Lua.
#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "api.h"
#include "model.h"
#include "vararg.h"

namespace hostsim::detail {

namespace {

constexpr int kPermissionDenied = 13;
constexpr int kNoSpace = 28;  // ENOSPC
// Registry key of the table of files open for writing: file -> local path.
constexpr const char* kWriting = "hostsim.writing";

State& S() { return CurrentState(); }

// A project argument: 0 or nil is the current project, as in the host.
ReaProject* ProjectArg(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return nullptr;
  if (lua_islightuserdata(L, index)) return static_cast<ReaProject*>(lua_touserdata(L, index));
  if (lua_isinteger(L, index) && lua_tointeger(L, index) == 0) return nullptr;
  luaL_argerror(L, index, "project expected (0 or a project)");
  return nullptr;
}

void* HandleArg(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return nullptr;
  luaL_checktype(L, index, LUA_TLIGHTUSERDATA);
  return lua_touserdata(L, index);
}

void PushHandle(lua_State* L, void* handle) {
  if (handle) {
    lua_pushlightuserdata(L, handle);
  } else {
    lua_pushnil(L);
  }
}

int IntArg(lua_State* L, int index) { return static_cast<int>(luaL_checkinteger(L, index)); }

// A writable copy of a text argument, owned by Lua, `room` bytes at least.
char* TextBuffer(lua_State* L, const char* text, std::size_t length, std::size_t room) {
  const std::size_t size = std::max(length + 1, room);
  char* buffer = static_cast<char*>(lua_newuserdatauv(L, size, 0));
  std::memset(buffer, 0, size);
  std::memcpy(buffer, text, length);
  return buffer;
}

int CountProjectMarkersL(lua_State* L) {
  ReaProject* proj = ProjectArg(L, 1);
  int markers = 0;
  int regions = 0;
  const int total = api::CountProjectMarkers(proj, &markers, &regions);
  lua_pushinteger(L, total);
  lua_pushinteger(L, markers);
  lua_pushinteger(L, regions);
  return 3;
}

int GetSetLoopTimeRangeL(lua_State* L) {
  const bool isSet = lua_toboolean(L, 1);
  const bool isLoop = lua_toboolean(L, 2);
  double start = luaL_checknumber(L, 3);
  double end = luaL_checknumber(L, 4);
  const bool autoseek = lua_toboolean(L, 5);
  api::GetSet_LoopTimeRange(isSet, isLoop, &start, &end, autoseek);
  lua_pushnumber(L, start);
  lua_pushnumber(L, end);
  return 2;
}

int GetOSL(lua_State* L) {
  lua_pushstring(L, api::GetOS());
  return 1;
}

int GetSetProjectInfoL(lua_State* L) {
  ReaProject* proj = ProjectArg(L, 1);
  const char* key = luaL_checkstring(L, 2);
  const double value = luaL_checknumber(L, 3);
  const bool isSet = lua_toboolean(L, 4);
  lua_pushnumber(L, api::GetSetProjectInfo(proj, key, value, isSet));
  return 1;
}

// The host wants a big buffer for a read; it is sized here from what the
// project holds, so no read can run past it.
int GetSetProjectInfoStringL(lua_State* L) {
  ReaProject* proj = ProjectArg(L, 1);
  const char* key = luaL_checkstring(L, 2);
  std::size_t length = 0;
  const char* value = luaL_optlstring(L, 3, "", &length);
  const bool isSet = lua_toboolean(L, 4);
  std::size_t room = 4096;
  if (!isSet) {
    room = std::max(room, S().ProjectInfoText(key).size() + 1);
  }
  char* buffer = TextBuffer(L, value, length, room);
  const bool ok = api::GetSetProjectInfo_String(proj, key, buffer, isSet);
  lua_pushboolean(L, ok);
  lua_pushstring(L, buffer);
  return 2;
}

// "Gets a precise system timestamp in seconds" (time_precise in the host's
// ReaScript API, offered to Lua). A simulated clock that moves on at each
// reading, so a script's wait loop ends at once and the call log shows how
// long the script waited by its own clock.
int TimePreciseL(lua_State* L) {
  State& s = S();
  const double now = s.clock;
  s.clock += Host::ClockStep;
  char detail[32];
  std::snprintf(detail, sizeof detail, "%.17g", now);
  s.Log("time_precise", detail);
  lua_pushnumber(L, now);
  return 1;
}

// "returns path where ini files are stored, other things are in
// subdirectories" (GetResourcePath, ReaScript API help).
int GetResourcePathL(lua_State* L) {
  lua_pushstring(L, api::GetResourcePath());
  return 1;
}

int CountMediaItemsL(lua_State* L) {
  lua_pushinteger(L, api::CountMediaItems(ProjectArg(L, 1)));
  return 1;
}

int GetMediaItemL(lua_State* L) {
  ReaProject* proj = ProjectArg(L, 1);
  const int index = IntArg(L, 2);
  PushHandle(L, api::GetMediaItem(proj, index));
  return 1;
}

int GetMediaItemInfoValueL(lua_State* L) {
  auto* item = static_cast<MediaItem*>(HandleArg(L, 1));
  const char* key = luaL_checkstring(L, 2);
  lua_pushnumber(L, api::GetMediaItemInfo_Value(item, key));
  return 1;
}

int MainOnCommandL(lua_State* L) {
  const int command = IntArg(L, 1);
  const int flag = static_cast<int>(luaL_optinteger(L, 2, 0));
  api::Main_OnCommand(command, flag);
  return 0;
}

int ShowMessageBoxL(lua_State* L) {
  const char* text = luaL_checkstring(L, 1);
  const char* caption = luaL_checkstring(L, 2);
  const int type = IntArg(L, 3);
  lua_pushinteger(L, api::ShowMessageBox(text, caption, type));
  return 1;
}

bool Refused(State& s, const char* path, const char* mode) {
  for (State::FileRefusal& refusal : s.scriptFileRefusals) {
    if (refusal.times == 0 || refusal.path != path) continue;
    if (mode[0] == '\0' || refusal.modes.find(mode[0]) == std::string::npos) continue;
    if (refusal.times > 0) --refusal.times;
    return true;
  }
  return false;
}

// A path of this machine: a Windows host's script writes backslashes.
const char* LocalArg(lua_State* L, int index) {
  const char* path = luaL_checkstring(L, index);
  return S().WindowsHost() ? luaL_gsub(L, path, "\\", "/") : path;
}

void LogFileCall(const char* name, const char* path, const char* what) {
  std::string detail = path;
  detail += ' ';
  detail += what;
  S().Log(name, std::move(detail));
}

// Lua's own failure triple: nil, "<path>: <message>", code.
int PushFailure(lua_State* L, const char* path, const char* message, int code) {
  lua_pushnil(L);
  lua_pushfstring(L, "%s: %s", path, message);
  lua_pushinteger(L, code);
  return 3;
}

// Calls the library function kept as upvalue 1 with one or two texts.
int CallOriginal(lua_State* L, const char* first, const char* second = nullptr) {
  const int base = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushstring(L, first);
  if (second) lua_pushstring(L, second);
  lua_call(L, second ? 2 : 1, LUA_MULTRET);
  return lua_gettop(L) - base;
}

// io.open as a Windows host's script sees it: backslash paths, and files
// that a test made another program hold.
int OpenL(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  const char* local = LocalArg(L, 1);
  const bool refused = Refused(S(), local, mode);
  LogFileCall("io.open", local, refused ? "refused" : mode);
  if (refused) return PushFailure(L, path, "Permission denied", kPermissionDenied);
  const int results = CallOriginal(L, local, mode);
  if (std::strpbrk(mode, "wa+") != nullptr && !lua_isnil(L, -results)) {
    lua_getfield(L, LUA_REGISTRYINDEX, kWriting);
    lua_pushvalue(L, -results - 1);
    lua_pushstring(L, local);
    lua_settable(L, -3);
    lua_pop(L, 1);
  }
  return results;
}

// file:close() as on a disk that a test fills at the last flush: the C
// runtime's fclose "returns EOF" when the flush of the buffered data fails
// (C standard, fclose), and Lua's close then answers nil, a message and the
// code. How much of the file reaches the disk then is the system's; this
// host keeps none of it.
int CloseL(lua_State* L) {
  lua_settop(L, 1);
  lua_getfield(L, LUA_REGISTRYINDEX, kWriting);
  lua_pushvalue(L, 1);
  lua_gettable(L, -2);
  const char* local = lua_tostring(L, -1);  // kept alive on the stack
  const bool full = local != nullptr && Refused(S(), local, "c");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  if (!full) {
    const int base = lua_gettop(L) - 2;
    lua_call(L, 1, LUA_MULTRET);
    return lua_gettop(L) - base;
  }
  lua_call(L, 1, 0);
  if (std::FILE* emptied = std::fopen(local, "w")) std::fclose(emptied);
  LogFileCall("file:close", local, "disk full");
  return PushFailure(L, local, "No space left on device", kNoSpace);
}

bool Exists(const char* path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// os.rename as the C runtime's rename does it (Lua's manual: os.rename calls
// C's rename). On Windows that rename never replaces a file: "The new name
// must not be the name of an existing file or directory", failing with
// EACCES. A file a test made another program hold is neither moved nor
// replaced.
int RenameL(lua_State* L) {
  const char* from = luaL_checkstring(L, 1);
  const char* localFrom = LocalArg(L, 1);
  const char* localTo = LocalArg(L, 2);
  const bool refused = Refused(S(), localFrom, "m") || Refused(S(), localTo, "m") ||
                       (S().WindowsHost() && Exists(localTo));
  LogFileCall("os.rename", localFrom, refused ? "refused" : localTo);
  if (refused) return PushFailure(L, from, "Permission denied", kPermissionDenied);
  return CallOriginal(L, localFrom, localTo);
}

int RemoveL(lua_State* L) {
  const char* local = LocalArg(L, 1);
  LogFileCall("os.remove", local, "");
  return CallOriginal(L, local);
}

// Puts `wrapper` in place of library.name, with the original as its upvalue.
void Wrap(lua_State* L, const char* library, const char* name, lua_CFunction wrapper) {
  lua_getglobal(L, library);
  lua_getfield(L, -1, name);
  lua_pushcclosure(L, wrapper, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

const luaL_Reg kReaper[] = {
    {"CountProjectMarkers", CountProjectMarkersL},
    {"GetSet_LoopTimeRange", GetSetLoopTimeRangeL},
    {"GetOS", GetOSL},
    {"GetSetProjectInfo", GetSetProjectInfoL},
    {"GetSetProjectInfo_String", GetSetProjectInfoStringL},
    {"GetResourcePath", GetResourcePathL},
    {"time_precise", TimePreciseL},
    {"CountMediaItems", CountMediaItemsL},
    {"GetMediaItem", GetMediaItemL},
    {"GetMediaItemInfo_Value", GetMediaItemInfoValueL},
    {"Main_OnCommand", MainOnCommandL},
    {"ShowMessageBox", ShowMessageBoxL},
    {nullptr, nullptr},
};

// An extension's API function, called from a script as the host calls it:
// through its vararg pointer (vararg.cpp). Upvalues: that pointer, and the
// type codes of its definition, the result's first. The documentation does not
// say how the host converts a missing or mistyped argument, so this host
// refuses one with an error rather than guess.
int ScriptFunctionL(lua_State* L) {
  void* vararg = lua_touserdata(L, lua_upvalueindex(1));
  std::size_t length = 0;
  const char* codes = lua_tolstring(L, lua_upvalueindex(2), &length);
  const int count = static_cast<int>(length) - 1;
  lua_settop(L, count);  // extra arguments are dropped, missing ones are nil
  // Arguments, the convention's doubles and the argument list, owned by Lua.
  const std::size_t room = sizeof(double) * (2 * count + 1) + sizeof(void*) * (count + 1);
  auto* args = static_cast<double*>(lua_newuserdatauv(L, room, 0));
  for (int i = 0; i < count; ++i) {
    const int index = i + 1;
    switch (codes[i + 1]) {
      case 'd':
        args[i] = luaL_checknumber(L, index);
        break;
      case 'b':
        luaL_checktype(L, index, LUA_TBOOLEAN);
        args[i] = lua_toboolean(L, index) ? 1.0 : 0.0;
        break;
      case 'i': {
        const lua_Integer value = luaL_checkinteger(L, index);
        luaL_argcheck(L, value >= INT_MIN && value <= INT_MAX, index, "out of the int range");
        args[i] = static_cast<double>(value);
        break;
      }
      default:
        return luaL_error(L, "argument %d: a type the simulated host does not model", index);
    }
  }
  if (codes[0] == '?') return luaL_error(L, "a result type the simulated host does not model");
  double* doubles = args + count;
  void** arglist = reinterpret_cast<void**>(doubles + count + 1);
  const double result = CallVararg(vararg, codes[0], codes + 1, count, args, doubles, arglist);
  switch (codes[0]) {
    case 'd': lua_pushnumber(L, result); return 1;
    case 'b': lua_pushboolean(L, result != 0.0); return 1;
    case 'i': lua_pushinteger(L, static_cast<lua_Integer>(result)); return 1;
    default: return 0;
  }
}

// Adds the extension functions reachable from scripts to the table on top.
void AddScriptFunctions(lua_State* L, const std::vector<ScriptFunction>& functions) {
  for (const ScriptFunction& f : functions) {
    lua_pushlightuserdata(L, f.vararg);
    luaL_Buffer codes;
    luaL_buffinit(L, &codes);
    luaL_addchar(&codes, VarargCode(f.returnType));
    for (const std::string& type : f.argTypes) luaL_addchar(&codes, VarargCode(type));
    luaL_pushresult(&codes);
    lua_pushcclosure(L, ScriptFunctionL, 2);
    lua_setfield(L, -2, f.name.c_str());
  }
}

// Runs protected, so running out of memory while setting up is an error of
// the run, not an abort. Its argument: the extension functions for `reaper`.
int Setup(lua_State* L) {
  const auto* functions = static_cast<const std::vector<ScriptFunction>*>(lua_touserdata(L, 1));
  luaL_openlibs(L);
  luaL_newlib(L, kReaper);
  AddScriptFunctions(L, *functions);
  lua_setglobal(L, "reaper");
  // A script on Windows finds the directory separator here.
  if (S().WindowsHost()) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "config");
    const char* config = lua_tostring(L, -1);
    lua_pushfstring(L, "\\%s", config + 1);
    lua_setfield(L, -3, "config");
    lua_pop(L, 2);
  }
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, kWriting);
  // The methods every file shares (Lua's io library keeps them as the
  // __index of the file handles' metatable).
  luaL_getmetatable(L, LUA_FILEHANDLE);
  lua_getfield(L, -1, "__index");
  lua_getfield(L, -1, "close");
  lua_pushcclosure(L, CloseL, 1);
  lua_setfield(L, -2, "close");
  lua_pop(L, 2);
  Wrap(L, "io", "open", OpenL);
  Wrap(L, "os", "rename", RenameL);
  Wrap(L, "os", "remove", RemoveL);
  return 0;
}

int Traceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  luaL_traceback(L, L, message ? message : "(error object is not a string)", 1);
  return 1;
}

std::string ErrorText(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  return message ? message : "(error object is not a string)";
}

std::string LocalPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

void RunLuaScript(State& s, const std::string& path) {
  s.scriptRuns.push_back({path, false, false, {}});
  const std::size_t run = s.scriptRuns.size() - 1;
  std::string error;
  bool ran = false;
  bool ended = false;

  const std::vector<ScriptFunction> functions = s.host->ScriptFunctions();
  lua_State* L = luaL_newstate();
  if (L == nullptr) {
    s.scriptRuns[run].error = "no memory for a Lua state";
    return;
  }
  lua_pushcfunction(L, Traceback);
  const int handler = lua_gettop(L);
  lua_pushcfunction(L, Setup);
  lua_pushlightuserdata(L, const_cast<std::vector<ScriptFunction>*>(&functions));
  if (lua_pcall(L, 1, 0, handler) != LUA_OK ||
      luaL_loadfile(L, LocalPath(path).c_str()) != LUA_OK) {
    error = ErrorText(L);
  } else {
    ran = true;
    if (lua_pcall(L, 0, 0, handler) == LUA_OK) {
      ended = true;
    } else {
      error = ErrorText(L);
    }
  }
  lua_close(L);
  // Main_OnCommand inside the script may have run other scripts.
  s.scriptRuns[run].ran = ran;
  s.scriptRuns[run].ended = ended;
  s.scriptRuns[run].error = error;
}

}  // namespace hostsim::detail
