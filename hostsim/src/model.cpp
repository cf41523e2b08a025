// What the rest of the model stands on: the State and its arenas, faults, the
// call log, configuration variables, and how a handle is resolved. The host
// frees what is deleted, so a handle names a live object, or one that is stale
// (deleted, or taken back by an undo) or foreign (never the project's): both
// of the latter are faults here.
#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace hostsim::detail {

namespace {

std::string Describe(const void* handle, const char* type) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %p", type, handle);
  return text;
}

template <class T>
T* Resolve(State& s, const char* fn, const void* handle, Kind kind, const char* type) {
  if (handle == nullptr) {
    s.Fault(std::string(fn) + ": null " + type);
    return nullptr;
  }
  auto found = s.objects.find(handle);
  if (found == s.objects.end() || found->second != kind) {
    s.Fault(std::string(fn) + ": foreign " + Describe(handle, type));
    return nullptr;
  }
  T* object = static_cast<T*>(const_cast<void*>(handle));
  if (!object->alive) {
    s.Fault(std::string(fn) + ": stale " + Describe(handle, type));
    return nullptr;
  }
  return object;
}

}  // namespace

bool PositionLess(double a, double b) {
  if (std::isnan(b)) return !std::isnan(a);
  if (std::isnan(a)) return false;
  return a < b;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == separator)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

State::State(Host& owner) : host(&owner) {
  SetVar(config, "promptendrec", 4, 1, false);
  SetVar(projectConfig, "projrenderresample", 4, 3, true);
}

// The objects of a finished host stay allocated, emptied, for the rest of the
// process: a handle the module kept from an earlier test then never matches an
// object of a later host by accident, and is reported as foreign.
State::~State() {
  struct Graveyard {
    std::vector<std::unique_ptr<Track>> tracks;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<Take>> takes;
    std::vector<std::unique_ptr<Source>> sources;
    std::vector<std::unique_ptr<Accessor>> accessors;
  };
  static Graveyard graveyard;
  for (auto& track : trackArena) track->items.Clear();
  for (auto& item : itemArena) item->takes = {};
  for (auto& source : sourceArena) {
    source->samples = {};
    source->file.reset();
  }
  auto bury = [](auto& from, auto& to) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  };
  bury(trackArena, graveyard.tracks);
  bury(itemArena, graveyard.items);
  bury(takeArena, graveyard.takes);
  bury(sourceArena, graveyard.sources);
  bury(accessorArena, graveyard.accessors);
}

// ---------------------------------------------------------------------------
// Faults and handles

void State::Fault(const std::string& message) {
  faults.push_back(message);
  if (faultHandler) {
    faultHandler(message);
  } else {
    std::fprintf(stderr, "hostsim fault: %s\n", message.c_str());
  }
}

void State::Log(const char* name, std::string detail) {
  // Without the record only the latest call stays, for the functions that
  // add to their own line as they go.
  if (!keepCalls) calls.clear();
  calls.push_back({name, std::move(detail)});
}

bool State::ProjectOk(const char* fn, ReaProject* proj) {
  if (proj == nullptr || proj == reinterpret_cast<ReaProject*>(&projectTag)) return true;
  Fault(std::string(fn) + ": foreign " + Describe(proj, "ReaProject*"));
  return false;
}

Track* State::TrackOf(const char* fn, MediaTrack* handle) {
  return Resolve<Track>(*this, fn, handle, Kind::Track, "MediaTrack*");
}
Item* State::ItemOf(const char* fn, MediaItem* handle) {
  return Resolve<Item>(*this, fn, handle, Kind::Item, "MediaItem*");
}
Take* State::TakeOf(const char* fn, MediaItem_Take* handle) {
  return Resolve<Take>(*this, fn, handle, Kind::Take, "MediaItem_Take*");
}
Source* State::SourceOf(const char* fn, PCM_source* handle) {
  if (handle == nullptr) {
    Fault(std::string(fn) + ": null PCM_source*");
    return nullptr;
  }
  auto found = objects.find(handle);
  if (found == objects.end() || found->second != Kind::Source) {
    Fault(std::string(fn) + ": foreign " + Describe(handle, "PCM_source*"));
    return nullptr;
  }
  return static_cast<Source*>(static_cast<void*>(handle));
}
Accessor* State::AccessorOf(const char* fn, AudioAccessor* handle) {
  return Resolve<Accessor>(*this, fn, handle, Kind::Accessor, "AudioAccessor*");
}

bool State::Live(const void* handle, Kind kind) const {
  auto found = objects.find(handle);
  if (found == objects.end() || found->second != kind) return false;
  void* object = const_cast<void*>(handle);
  switch (kind) {
    case Kind::Track: return static_cast<Track*>(object)->alive;
    case Kind::Item: return static_cast<Item*>(object)->alive;
    case Kind::Take: return static_cast<Take*>(object)->alive;
    case Kind::Accessor: return static_cast<Accessor*>(object)->alive;
    case Kind::Source: return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Configuration variables

ConfigVar* State::Config(std::map<std::string, ConfigVar>& vars, const std::string& name) {
  auto found = vars.find(name);
  return found == vars.end() ? nullptr : &found->second;
}

void State::SetVar(std::map<std::string, ConfigVar>& vars, const std::string& name, int size,
                   std::int64_t value, bool project) {
  if (size <= 0) {
    vars.erase(name);
    return;
  }
  ConfigVar& var = vars[name];
  var.bytes = std::make_unique<unsigned char[]>(size);
  var.size = size;
  const auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < size && i < 8; ++i) var.bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  if (project && var.offset == 0) {
    var.offset = nextProjectConfigOffset;
    nextProjectConfigOffset += 0x10;
  }
}

std::int64_t State::VarValue(const std::map<std::string, ConfigVar>& vars,
                             const std::string& name) const {
  auto found = vars.find(name);
  if (found == vars.end()) return 0;
  const ConfigVar& var = found->second;
  const int width = std::min(var.size, 8);
  std::uint64_t bits = 0;
  for (int i = 0; i < width; ++i) bits |= static_cast<std::uint64_t>(var.bytes[i]) << (8 * i);
  if (width < 8 && (bits >> (8 * width - 1)) != 0) bits |= ~std::uint64_t{0} << (8 * width);
  return static_cast<std::int64_t>(bits);
}

}  // namespace hostsim::detail
