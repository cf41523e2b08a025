// Opens a file named by a host path. The module builds its paths as the host
// does on Windows (folder, backslash, name); the native build runs against a
// simulated host whose folders are POSIX paths, so there the separator is
// translated before the file system sees it.
#pragma once

#include <cstdio>
#include <string>

inline std::FILE* AbrirArquivoHost(std::string caminho, const char* modo) {
#ifndef _WIN32
  for (char& c : caminho)
    if (c == '\\') c = '/';
#endif
  return std::fopen(caminho.c_str(), modo);
}
