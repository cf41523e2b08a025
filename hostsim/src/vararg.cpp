// API functions as the host's scripts reach them. The host's SDK notes on the
// "APIvararg_" registration (reaper_plugin.h) give the convention: the host
// calls `void* f(void** arglist, int numparms)`, with integers (bools too) as
// (void*)(INT_PTR)value and doubles as the address of a double in memory.
// Public extensions' generated wrappers (SWS's reascript_vararg.h, ReaPack's
// and ReaImGui's InvokeReaScriptAPI) show where a double result goes: the host
// counts one more parameter and hands the address of a double in the last
// slot, which the wrapper fills; a bool or int result comes back as the
// returned pointer's value.
#include "vararg.h"

#include <cstdint>
#include <map>
#include <vector>

#include "hostsim/hostsim.h"
#include "model.h"

namespace hostsim {

namespace detail {

char VarargCode(const std::string& type) {
  if (type == "bool") return 'b';
  if (type == "int") return 'i';
  if (type == "double") return 'd';
  if (type == "void") return 'v';
  return '?';
}

double CallVararg(void* vararg, char result, const char* codes, int count, const double* args,
                  double* doubles, void** arglist) {
  for (int i = 0; i < count; ++i) {
    doubles[i] = args[i];
    if (codes[i] == 'd') {
      arglist[i] = &doubles[i];
    } else {
      const auto value = codes[i] == 'b' ? (args[i] != 0.0 ? 1 : 0) : static_cast<int>(args[i]);
      arglist[i] = reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
    }
  }
  int numparms = count;
  if (result == 'd') {
    doubles[count] = 0.0;
    arglist[count] = &doubles[count];
    ++numparms;
  }
  using Vararg = void* (*)(void**, int);
  void* answer = reinterpret_cast<Vararg>(vararg)(arglist, numparms);
  const auto value = reinterpret_cast<std::intptr_t>(answer);
  switch (result) {
    case 'd':
      return doubles[count];
    case 'b':
      return value != 0 ? 1.0 : 0.0;
    case 'i':
      return static_cast<int>(value);
    default:
      return 0.0;
  }
}

}  // namespace detail

using namespace detail;

// Only what the host holds counts: a registration it refused (reaper_plugin.h:
// "returns 1 if registered successfully") or one withdrawn with the "-" prefix
// is not in `reaper`. A later registration of a key replaces an earlier one.
std::vector<ScriptFunction> Host::ScriptFunctions() const {
  struct Keys {
    void* api = nullptr;
    const std::string* definition = nullptr;
    void* vararg = nullptr;
  };
  std::map<std::string, Keys> byName;
  for (const Registration& r : s_->held) {
    if (r.key.rfind("API_", 0) == 0) {
      byName[r.key.substr(4)].api = r.value;
    } else if (r.key.rfind("APIdef_", 0) == 0) {
      byName[r.key.substr(7)].definition = &r.text;
    } else if (r.key.rfind("APIvararg_", 0) == 0) {
      byName[r.key.substr(10)].vararg = r.value;
    }
  }
  std::vector<ScriptFunction> functions;
  for (const auto& [name, keys] : byName) {
    if (!keys.api || !keys.definition || !keys.vararg) continue;
    // The definition's first two fields: the return type and the argument
    // types ("bool,int,double", none when empty).
    const std::vector<std::string> fields = SplitAt(*keys.definition, '\0');
    ScriptFunction f;
    f.name = name;
    f.returnType = fields[0];
    if (fields.size() > 1 && !fields[1].empty()) f.argTypes = SplitAt(fields[1], ',');
    f.vararg = keys.vararg;
    functions.push_back(std::move(f));
  }
  return functions;
}

double Host::CallScriptFunction(const std::string& name, const std::vector<double>& args) {
  for (const ScriptFunction& f : ScriptFunctions()) {
    if (f.name != name) continue;
    const int count = static_cast<int>(f.argTypes.size());
    if (static_cast<int>(args.size()) != count) {
      Fault("CallScriptFunction: " + name + " takes " + std::to_string(count) + " arguments");
      return 0.0;
    }
    std::string codes;
    for (int i = 0; i < count; ++i) {
      codes.push_back(VarargCode(f.argTypes[i]));
      const bool whole = codes[i] == 'b' || codes[i] == 'i';
      if (codes[i] == 'v' || codes[i] == '?' ||
          (whole && !(args[i] >= -2147483648.0 && args[i] <= 2147483647.0))) {
        Fault("CallScriptFunction: " + name + ": argument " + std::to_string(i + 1) + " (" +
              f.argTypes[i] + ") cannot be passed");
        return 0.0;
      }
    }
    const char result = VarargCode(f.returnType);
    if (result == '?') {
      Fault("CallScriptFunction: " + name + ": result type " + f.returnType + " not modelled");
      return 0.0;
    }
    std::vector<double> doubles(count + 1);
    std::vector<void*> arglist(count + 1);
    return CallVararg(f.vararg, result, codes.c_str(), count, args.data(), doubles.data(),
                      arglist.data());
  }
  Fault("CallScriptFunction: " + name + " is not callable from scripts");
  return 0.0;
}

}  // namespace hostsim
