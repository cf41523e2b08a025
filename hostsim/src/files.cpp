#include "hostsim/files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hostsim {

bool IsUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int more = 0;
    unsigned int code = 0;
    unsigned int least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      more = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3, code = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i - 1 < static_cast<std::size_t>(more)) return false;
    for (int k = 1; k <= more; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

namespace {

#ifdef _WIN32
// Empty when the path is not UTF-8; no file has an empty name.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                        static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  text.pop_back();  // the terminator
  return text;
}
#endif

}  // namespace

#ifdef _WIN32
std::wstring WidePath(const std::string& path) { return IsUtf8(path) ? Wide(path) : std::wstring(); }
#endif

std::FILE* OpenFile(const std::string& path, const char* mode) {
  if (!IsUtf8(path)) return nullptr;
#ifdef _WIN32
  const std::wstring wide = Wide(path);
  if (wide.empty()) return nullptr;
  const std::string narrowMode = mode;
  return _wfopen(wide.c_str(), std::wstring(narrowMode.begin(), narrowMode.end()).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

bool ReadWholeFile(const std::string& path, std::string& content) {
  content.clear();
  std::FILE* f = OpenFile(path, "rb");
  if (f == nullptr) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& content) {
  std::FILE* f = OpenFile(path, "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

bool RemoveFile(const std::string& path) {
  if (!IsUtf8(path)) return false;
#ifdef _WIN32
  const std::wstring wide = Wide(path);
  return !wide.empty() && _wremove(wide.c_str()) == 0;
#else
  return std::remove(path.c_str()) == 0;
#endif
}

bool MakeFolder(const std::string& path) {
  if (!IsUtf8(path)) return false;
#ifdef _WIN32
  const std::wstring wide = Wide(path);
  if (wide.empty()) return false;
  if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
  if (mkdir(path.c_str(), 0777) == 0) return true;
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

bool RemoveFolder(const std::string& path) {
  if (!IsUtf8(path)) return false;
#ifdef _WIN32
  const std::wstring wide = Wide(path);
  return !wide.empty() && RemoveDirectoryW(wide.c_str());
#else
  return rmdir(path.c_str()) == 0;
#endif
}

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (!IsUtf8(path)) return names;
#ifdef _WIN32
  const std::wstring wide = Wide(path);
  if (wide.empty()) return names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((wide + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Utf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
#else
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
#endif
  return names;
}

}  // namespace hostsim
