// Window classes: registration, lookup and the text helpers every module uses.
#include "platform/win32/internal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace w32 {

namespace {

// Keeps one process-wide table of window classes, keyed by lower-cased name, with a second map
// from atom to that key. Registration fills both maps through AddClass, while FindClass and
// UnregisterClass first turn their argument, a string or an atom, into the key through NameOf.
// Classes are held by shared_ptr, so a window's reference can be compared with the table's entry
// before a class is removed.
std::string Folded(const std::string& s) {
  std::string out = s;
  // tolower needs a value in the unsigned char range; a plain char holding 0xE9 may be negative.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

struct ClassTable {
  std::map<std::string, std::shared_ptr<ClassInfo>> byName;  // folded name
  std::map<ATOM, std::string> atoms;
  ATOM nextAtom = 0xC000;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

ATOM AddClass(ClassInfo info) {
  auto& t = Classes();
  std::string key = Folded(info.name);
  // A name that differs only in case counts as taken, so "Edit" after "EDIT" returns 0 and leaves
  // the first class in place.
  if (info.name.empty() || t.byName.count(key)) return 0;
  t.byName[key] = std::make_shared<ClassInfo>(std::move(info));
  ATOM atom = t.nextAtom++;
  t.atoms[atom] = key;
  return atom;
}

// An LPCSTR may carry a 16-bit atom instead of an address, so that test has to come before any
// text is read. Null and unknown atoms give an empty key, which AddClass never stores, so the
// lookup fails.
std::string NameOf(LPCSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name)) {
    auto& t = Classes();
    auto it = t.atoms.find(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)));
    return it == t.atoms.end() ? std::string() : it->second;
  }
  return Folded(name);
}

}  // namespace

uint32_t NewHandleId() {
  static uint32_t next = 0x10000;
  return next++;
}

// size counts the terminator: "Button" with size 4 writes "But" and a NUL, and returns 3.
int CopyOut(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

std::shared_ptr<const ClassInfo> FindClass(LPCSTR name) {
  auto& t = Classes();
  auto it = t.byName.find(NameOf(name));
  return it == t.byName.end() ? nullptr : it->second;
}

void RegisterSystemClass(ClassInfo info) {
  // This flag is what makes UnregisterClass refuse the class.
  info.system = true;
  AddClass(std::move(info));
}

}  // namespace w32

using namespace w32;

namespace {

ClassInfo InfoFrom(UINT style, WNDPROC proc, HINSTANCE instance, HICON icon, HCURSOR cursor, HBRUSH background,
                   LPCSTR menuName, LPCSTR className) {
  ClassInfo info;
  // An atom is not a name for a new class; the empty string makes AddClass return 0.
  info.name = className && !IS_INTRESOURCE(className) ? className : "";
  info.style = style;
  info.proc = proc;
  info.instance = instance;
  info.icon = icon;
  info.cursor = cursor;
  info.background = background;
  if (menuName && IS_INTRESOURCE(menuName)) info.menuId = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(menuName));
  else if (menuName) info.menuName = menuName;
  return info;
}

}  // namespace

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc || !wc->lpfnWndProc) return 0;
  return AddClass(InfoFrom(wc->style, wc->lpfnWndProc, wc->hInstance, wc->hIcon, wc->hCursor, wc->hbrBackground,
                           wc->lpszMenuName, wc->lpszClassName));
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpfnWndProc) return 0;
  return AddClass(InfoFrom(wc->style, wc->lpfnWndProc, wc->hInstance, wc->hIcon, wc->hCursor, wc->hbrBackground,
                           wc->lpszMenuName, wc->lpszClassName));
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  auto& t = Classes();
  std::string key = NameOf(className);
  auto it = t.byName.find(key);
  if (it == t.byName.end() || it->second->system) return FALSE;
  // Windows of the class keep their own reference to it.
  for (HWND h : AllWindows())
    if (FindWin(h)->cls == it->second) return FALSE;
  t.byName.erase(it);
  // Without this, an old atom would resolve again once the same name is registered anew.
  std::erase_if(t.atoms, [&](const auto& entry) { return entry.second == key; });
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = FindWin(hwnd);
  if (!w) return 0;
  return CopyOut(w->cls->name, buffer, size);
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
  // The layer draws Qt's cursors; the handle only has to be non-null.
  return IS_INTRESOURCE(name) && name ? reinterpret_cast<HCURSOR>(const_cast<char*>(name)) : nullptr;
}
