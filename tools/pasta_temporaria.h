// A folder of the tool's own under the temporary folder, for the simulated
// host's resource path: UTF-8, like every path the host hands over.
#pragma once

#include <windows.h>

#include <string>

#include "hostsim/files.h"

inline std::string PastaTemporaria(const char* nome) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  std::string pasta = (n > 0 && n <= MAX_PATH) ? hostsim::Utf8(temp) : std::string(".\\");
  pasta += nome;
  hostsim::MakeFolder(pasta);
  return pasta;
}
