#pragma once
// Resources as the program's own C++ tables: menus, accelerator tables,
// dialog templates and icons, registered once for the program's instance.

#include "platform/win32/types.h"

#include <span>

// Menu item flags, used by menu templates and by the menu calls.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// One line of a menu template. A popup's items follow it one level deeper,
// as in a resource script; a separator has no text.
struct MenuTemplateItem {
  int depth;
  const char* text;
  UINT id;
  UINT flags;
};

struct MenuResource {
  UINT id;
  std::span<const MenuTemplateItem> items;
};

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

struct AcceleratorResource {
  UINT id;
  std::span<const ACCEL> entries;
};

// A control of a dialog template. Positions and sizes are dialog units.
struct DialogItemTemplate {
  const char* className;
  const char* text;
  UINT id;
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
};

struct DialogResource {
  UINT id;
  const char* caption;
  DWORD style;
  short cx;
  short cy;
  const char* fontName;  // nullptr: the GUI font
  WORD pointSize;
  std::span<const DialogItemTemplate> items;
};

// An icon as 32-bit ARGB pixels, row by row.
struct IconResource {
  UINT id;
  int width;
  int height;
  std::span<const uint32_t> pixels;
};

struct ResourceSet {
  std::span<const MenuResource> menus;
  std::span<const AcceleratorResource> accelerators;
  std::span<const DialogResource> dialogs;
  std::span<const IconResource> icons;
};

// Makes a set of resources the resources of an instance (the program's
// own: GetModuleHandle(nullptr)). The tables must outlive the program.
void RegisterResources(HINSTANCE instance, const ResourceSet& set);
const DialogResource* FindDialogResource(HINSTANCE instance, LPCSTR name);

extern "C" {

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DestroyAcceleratorTable(HACCEL table);

#define IDI_APPLICATION MAKEINTRESOURCE(32512)

}  // extern "C"
