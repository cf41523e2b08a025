// Opens or removes a file named by a host path. The module builds its paths as the host
// does on Windows (folder, backslash, name); the native build runs against a
// simulated host whose folders are POSIX paths, so there the separator is
// translated before the file system sees it.
//
// On Windows the host hands every path over as UTF-8, whatever the ANSI code
// page, while the narrow C runtime calls read their bytes in that code page: a
// resource folder under C:\Users\João would name another, missing folder. So
// there a path goes to the wide calls through UTF-16, and to the narrow call
// only when it is not UTF-8 at all (then it can only have come in the ANSI
// code page).
#pragma once

#include <cstdio>
#include <string>
#include <utility>

#ifdef _WIN32
#include <cstring>
#include <cwchar>

#include "platform/win32_tipos.h"
#endif

inline std::string CaminhoArquivoHost(std::string caminho) {
#ifndef _WIN32
  for (char& c : caminho)
    if (c == '\\') c = '/';
#endif
  return caminho;
}

#ifdef _WIN32
// False when the text is not valid UTF-8; an empty text is valid and empty.
inline bool CaminhoUtf16(const std::string& utf8, std::wstring& largo) {
  largo.clear();
  if (utf8.empty()) return true;
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return false;
  largo.resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                             static_cast<int>(utf8.size()), largo.data(), n) == n;
}
#endif

inline std::FILE* AbrirArquivoHost(std::string caminho, const char* modo) {
  caminho = CaminhoArquivoHost(std::move(caminho));
#ifdef _WIN32
  std::wstring largo;
  if (CaminhoUtf16(caminho, largo)) {
    // The modes the module uses are plain ASCII letters.
    std::wstring modoLargo(modo, modo + std::strlen(modo));
    return _wfopen(largo.c_str(), modoLargo.c_str());
  }
#endif
  return std::fopen(caminho.c_str(), modo);
}

// True when the file was removed.
inline bool RemoverArquivoHost(std::string caminho) {
  caminho = CaminhoArquivoHost(std::move(caminho));
#ifdef _WIN32
  std::wstring largo;
  if (CaminhoUtf16(caminho, largo)) return _wremove(largo.c_str()) == 0;
#endif
  return std::remove(caminho.c_str()) == 0;
}
