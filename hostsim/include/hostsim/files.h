// Files as the host names them. Every path the host hands over or takes is
// UTF-8 text on Windows too, whatever the system's ANSI code page (the host
// moved its resource path to UTF-8 in its 5.70 release; extensions such as SWS
// and OSARA had to open it through UTF-16 from then on). The simulated host
// reads and writes files the same way: on Windows through the wide file
// functions, elsewhere with the path's bytes as the file name. A path that is
// not UTF-8 names no file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace hostsim {

// Well-formed UTF-8: no stray or overlong sequences, no surrogates, nothing
// above U+10FFFF.
bool IsUtf8(const std::string& text);

#ifdef _WIN32
// The path as the wide file functions take it; empty when it is not UTF-8.
std::wstring WidePath(const std::string& path);
#endif

// Null when the file cannot be opened.
std::FILE* OpenFile(const std::string& path, const char* mode);
// The whole file, byte for byte; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);
bool WriteWholeFile(const std::string& path, const std::string& content);
bool RemoveFile(const std::string& path);
// One folder; its parent must exist. True when it exists afterwards.
bool MakeFolder(const std::string& path);
// An empty folder.
bool RemoveFolder(const std::string& path);
// The names in a folder, without "." and "..", in no particular order.
std::vector<std::string> FolderEntries(const std::string& path);

}  // namespace hostsim
