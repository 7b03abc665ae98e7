#pragma once
// Kernel services: the program's instance, plug-in libraries, directory
// search and the current directory.

#include "platform/win32/types.h"


constexpr int MAX_PATH = 260;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(~static_cast<uintptr_t>(0)))

inline constexpr DWORD ICC_BAR_CLASSES = 0x4;
inline constexpr DWORD ICC_UPDOWN_CLASS = 0x10;

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};

extern "C" {

// The program's own instance; resources are registered under it.
HINSTANCE GetModuleHandle(LPCSTR name);

// Libraries are always loaded by absolute path (a relative name is taken
// from the current directory, never searched for), with every symbol
// resolved at once and none shared with later libraries.
HMODULE LoadLibrary(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// A search for the names in one folder that match a wildcard ('*', '?',
// without regard to case), in byte order of the names. A name the code
// page cannot hold is not listed: no name the program gives could open it.
HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE search);

// A current directory whose name the code page cannot hold gives 0.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR path);

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Memory the layer hands out by handle (the clipboard's text).
LPVOID GlobalLock(HANDLE memory);
BOOL GlobalUnlock(HANDLE memory);

}  // extern "C"

// The program's entry, called by the layer's main once Qt is up.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
