// The few Win32 types the module's portable code names. On Windows they come
// from the system headers; the native build gets compatible stand-ins so the
// core, the slicer and the commands compile and test on Linux.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstdint>

struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int UINT;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;

// A queued message, as far as the host's keyboard hook reads it.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

#define FVIRTKEY 0x01
#endif

// Functions the module exports by their plain names.
#ifdef _WIN32
#define LUMORA_EXPORT extern "C" __declspec(dllexport)
#else
#define LUMORA_EXPORT extern "C"
#endif
