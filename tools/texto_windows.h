// UTF-8 inside the tools, UTF-16 at the Windows calls: the only form in which
// every file name reaches the file system whatever the ANSI code page is.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring Utf16(const std::string& texto) {
  if (texto.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, texto.data(), int(texto.size()), nullptr, 0);
  std::wstring saida(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, texto.data(), int(texto.size()), saida.data(), n);
  return saida;
}

inline std::string Utf8(const std::wstring& texto) {
  if (texto.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, texto.data(), int(texto.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string saida(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, texto.data(), int(texto.size()), saida.data(), n, nullptr,
                        nullptr);
  return saida;
}

// The temporary folder's subfolder `nome`, created when missing, as UTF-8.
inline std::string PastaTemporaria(const char* nome) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  std::wstring pasta = (n > 0 && n <= MAX_PATH) ? std::wstring(temp, n) : std::wstring(L".\\");
  pasta += Utf16(nome);
  CreateDirectoryW(pasta.c_str(), nullptr);
  return Utf8(pasta);
}
