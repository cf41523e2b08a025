// The user's desktop moved to another folder for the object's life, as
// OneDrive or a policy moves it. Windows keeps the desktop known folder
// (FOLDERID_Desktop) as the "Desktop" value of the user's "User Shell
// Folders" key, and names it only while the folder exists; Wine reads the
// same value (checked: SHGetKnownFolderPath follows it at once, and answers
// 0x80070003 for a folder that is not there). Header-only, Windows only.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>

class DesktopRedirecionado {
 public:
  explicit DesktopRedirecionado(const std::wstring& pasta) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kChave, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &chave_, nullptr) != ERROR_SUCCESS) {
      chave_ = nullptr;
      return;
    }
    DWORD tamanho = 0;
    if (RegQueryValueExW(chave_, L"Desktop", nullptr, &tipo_, nullptr, &tamanho) ==
        ERROR_SUCCESS) {
      antes_.resize(tamanho);
      havia_ = RegQueryValueExW(chave_, L"Desktop", nullptr, &tipo_, antes_.data(), &tamanho) ==
               ERROR_SUCCESS;
      antes_.resize(tamanho);
    }
    ok_ = RegSetValueExW(chave_, L"Desktop", 0, REG_EXPAND_SZ,
                         reinterpret_cast<const BYTE*>(pasta.c_str()),
                         static_cast<DWORD>((pasta.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  DesktopRedirecionado(const DesktopRedirecionado&) = delete;
  DesktopRedirecionado& operator=(const DesktopRedirecionado&) = delete;
  ~DesktopRedirecionado() {
    if (chave_ == nullptr) return;
    if (havia_) {
      RegSetValueExW(chave_, L"Desktop", 0, tipo_, antes_.data(), static_cast<DWORD>(antes_.size()));
    } else {
      RegDeleteValueW(chave_, L"Desktop");
    }
    RegCloseKey(chave_);
  }

  // The value was written.
  bool Ok() const { return ok_; }

 private:
  static constexpr const wchar_t* kChave =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY chave_ = nullptr;
  DWORD tipo_ = REG_EXPAND_SZ;
  std::vector<BYTE> antes_;
  bool havia_ = false;
  bool ok_ = false;
};
#endif
