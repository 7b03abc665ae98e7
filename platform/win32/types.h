/*
 * Gives code written for Win32 the same names and sizes on another platform. LONG and DWORD stay
 * 32 bits wide, while WPARAM, LPARAM and LRESULT are as wide as a pointer, so a message can carry
 * an address. Two 16-bit values share one parameter: the MAKE helpers pack them and LOWORD and
 * HIWORD take them apart. A MSG holds the four arguments a WNDPROC receives, plus a time and a
 * point.
 */
#pragma once
// Basic types, handles and records of the Win32-shaped layer. Handles are
// small integer ids wearing distinct pointer types; they are never
// dereferenced, never reused, and every call checks them.

#include <cstddef>
#include <cstdint>

#define CALLBACK
#define WINAPI
#define APIENTRY

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using DWORD_PTR = uintptr_t;
using ATOM = WORD;
using COLORREF = DWORD;
using CHAR = char;
using TCHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;
using HGDIOBJ = void*;
using FARPROC = void (*)();

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Each name gets its own struct, so passing an HPEN where an HBRUSH is wanted does not compile.
// HGDIOBJ is a void pointer and takes either.
#define WIN32_DECLARE_HANDLE(name) \
  struct name##__ {                \
    int unused;                    \
  };                               \
  using name = name##__*

WIN32_DECLARE_HANDLE(HWND);
WIN32_DECLARE_HANDLE(HINSTANCE);
WIN32_DECLARE_HANDLE(HMENU);
WIN32_DECLARE_HANDLE(HACCEL);
WIN32_DECLARE_HANDLE(HICON);
WIN32_DECLARE_HANDLE(HDC);
WIN32_DECLARE_HANDLE(HBRUSH);
WIN32_DECLARE_HANDLE(HPEN);
WIN32_DECLARE_HANDLE(HFONT);
WIN32_DECLARE_HANDLE(HBITMAP);
WIN32_DECLARE_HANDLE(HRGN);
using HCURSOR = HICON;
using HMODULE = HINSTANCE;

#undef WIN32_DECLARE_HANDLE

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr WPARAM MAKEWPARAM(uint32_t lo, uint32_t hi) {
  return static_cast<WPARAM>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
// Goes through int32_t so that the sign fills a 64-bit LPARAM: both halves 0xFFFF give -1, not
// 4294967295. MAKEWPARAM leaves the upper bits zero.
constexpr LPARAM MAKELPARAM(uint32_t lo, uint32_t hi) {
  return static_cast<LPARAM>(static_cast<int32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr LRESULT MAKELRESULT(uint32_t lo, uint32_t hi) { return MAKELPARAM(lo, hi); }
constexpr DWORD MAKELONG(uint32_t lo, uint32_t hi) { return (lo & 0xFFFF) | ((hi & 0xFFFF) << 16); }
// Signed client coordinates packed in an LPARAM.
constexpr int GET_X_LPARAM(LPARAM v) { return static_cast<int16_t>(v & 0xFFFF); }
// The cast to int16_t restores the sign: a half of 0xFFF6 reads as -10, where HIWORD would give
// 65526.
constexpr int GET_Y_LPARAM(LPARAM v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

// Red is the lowest byte, so RGB(1, 2, 3) is 0x030201.
constexpr COLORREF RGB(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A resource is named by a small number carried in a string pointer.
inline LPCSTR MAKEINTRESOURCE(uint32_t id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id & 0xFFFF)); }
// True for values below 65536, null included, so it must be asked before the pointer is read as
// text.
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

using LPRECT = RECT*;
using LPPOINT = POINT*;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);
