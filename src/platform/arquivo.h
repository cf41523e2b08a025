// Opens or removes a file named by a host path, and names the temporary folder
// and the desktop as host paths. The module builds its paths as the host does
// on Windows (folder, backslash, name); the native build runs against a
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
#include <cstdlib>
#include <string>
#include <utility>

#ifdef _WIN32
#include <cstring>
#include <cwchar>

#include "platform/win32_tipos.h"
// After windows.h: the known folders and the COM allocator that frees their paths.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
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

// False when the text is not valid UTF-16.
inline bool CaminhoUtf8(const wchar_t* largo, std::string& utf8) {
  const int n =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, largo, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  utf8.assign(static_cast<std::size_t>(n), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, largo, -1, &utf8[0], n, nullptr,
                          nullptr) != n) {
    return false;
  }
  utf8.pop_back();
  return true;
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

// A folder named by the environment variable `nome` (ASCII), in UTF-8, the
// encoding the host takes paths in; false when it is not set or, on Windows,
// not valid UTF-16. Windows keeps the environment in UTF-16; its narrow copy
// is in the ANSI code page, which cannot name every user's folder.
inline bool PastaDoAmbiente(const char* nome, std::string& pasta) {
#ifdef _WIN32
  const std::wstring largo(nome, nome + std::strlen(nome));
  const wchar_t* valor = _wgetenv(largo.c_str());
  return valor != nullptr && CaminhoUtf8(valor, pasta);
#else
  const char* valor = std::getenv(nome);
  if (valor == nullptr) return false;
  pasta = valor;
  return true;
#endif
}

inline std::string PastaTemporariaHost() {
  std::string pasta;
  for (const char* nome : {"TEMP", "TMP"}) {
    if (PastaDoAmbiente(nome, pasta)) return pasta;
  }
  return ".";
}

// The desktop the user sees, in UTF-8, empty when there is none to name. On
// Windows the desktop is a known folder that may be redirected (OneDrive does
// so by default on many machines): SHGetKnownFolderPath with FOLDERID_Desktop
// names it, and "the calling process is responsible for freeing this resource
// ... by calling CoTaskMemFree, whether SHGetKnownFolderPath succeeds or not"
// (Win32 documentation). The folder below the profile is only the default,
// taken when Windows names none.
inline std::string PastaDesktopHost() {
  std::string pasta;
#ifdef _WIN32
  PWSTR conhecida = nullptr;
  const bool achou = SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &conhecida) == S_OK &&
                     CaminhoUtf8(conhecida, pasta) && !pasta.empty();
  CoTaskMemFree(conhecida);
  if (achou) return pasta;
#endif
  if (!PastaDoAmbiente("USERPROFILE", pasta) || pasta.empty()) return {};
  return pasta + "\\Desktop";
}
