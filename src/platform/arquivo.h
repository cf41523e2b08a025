// Opens or removes a file named by a host path. The module builds its paths as the host
// does on Windows (folder, backslash, name); the native build runs against a
// simulated host whose folders are POSIX paths, so there the separator is
// translated before the file system sees it.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

inline std::string CaminhoArquivoHost(std::string caminho) {
#ifndef _WIN32
  for (char& c : caminho)
    if (c == '\\') c = '/';
#endif
  return caminho;
}

inline std::FILE* AbrirArquivoHost(std::string caminho, const char* modo) {
  return std::fopen(CaminhoArquivoHost(std::move(caminho)).c_str(), modo);
}

// True when the file was removed.
inline bool RemoverArquivoHost(std::string caminho) {
  return std::remove(CaminhoArquivoHost(std::move(caminho)).c_str()) == 0;
}
