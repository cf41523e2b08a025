// A script run as the host runs a user's: written to a file, registered, run
// by its action and unregistered; and what came of it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "core/api_host.h"
#include "hostsim/hostsim.h"

// Writes `codigo` to `arquivo` and runs it through the host's script actions.
inline void RodarComoScript(const std::filesystem::path& arquivo, const std::string& codigo) {
  std::ofstream(arquivo) << codigo;
  const int id = AddRemoveReaScript(true, 0, arquivo.string().c_str(), true);
  Main_OnCommand(id, 0);
  AddRemoveReaScript(false, 0, arquivo.string().c_str(), true);
}

// How the host's last script run ended: empty when it ran to its end, else
// the engine's error.
inline std::string FimDoScript(const hostsim::Host& host) {
  if (host.ScriptRuns().empty()) return "not run";
  const hostsim::ScriptRun& r = host.ScriptRuns().back();
  return r.ended ? "" : "error: " + r.error;
}

// What the script reported with a message box captioned "resultado".
inline std::string ResultadoDoScript(const hostsim::Host& host) {
  for (const auto& m : host.MessageBoxes()) {
    if (m.caption == "resultado") return m.text;
  }
  return "<no result>";
}
