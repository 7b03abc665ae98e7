// The program's resource tables and the handles loaded from them.
#include "platform/win32/internal.h"
#include "platform/win32/kernel.h"

#include <QImage>
#include <QPixmap>

#include <unordered_map>

namespace w32 {

namespace {

struct Resources {
  std::vector<std::pair<HINSTANCE, ResourceSet>> sets;
  std::unordered_map<uint32_t, std::vector<ACCEL>> accelerators;
  std::unordered_map<uint32_t, QIcon> icons;
  std::unordered_map<uint32_t, HICON> loadedIcons;  // resource id -> handle
  HICON applicationIcon = nullptr;
};

Resources& R() {
  static Resources r;
  return r;
}

// A null instance stands for the program's own module. The pointer leads into the vector of sets,
// so it must not be kept across a RegisterResources call.
const ResourceSet* SetOf(HINSTANCE instance) {
  if (!instance) instance = GetModuleHandle(nullptr);
  for (auto& [owner, set] : R().sets)
    if (owner == instance) return &set;
  return nullptr;
}

bool IdOf(LPCSTR name, UINT* id) {
  // Only integer ids packed into the pointer are accepted; a real string name finds nothing, and
  // neither does null, so id 0 cannot be looked up.
  if (!name || !IS_INTRESOURCE(name)) return false;
  *id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
  return true;
}

template <typename T>
const T* Lookup(std::span<const T> table, LPCSTR name) {
  UINT id = 0;
  if (!IdOf(name, &id)) return nullptr;
  for (const T& entry : table)
    if (entry.id == id) return &entry;
  return nullptr;
}

HICON AddIcon(QIcon icon) {
  uint32_t id = NewHandleId();
  R().icons.emplace(id, std::move(icon));
  return HandleFromId<HICON>(id);
}

}  // namespace

// The pointer stays good until that table is destroyed, since adding other tables does not move
// the map's elements. An unknown handle gives null.
const std::vector<ACCEL>* AcceleratorsOf(HACCEL table) {
  auto it = R().accelerators.find(IdFromHandle(table));
  return it == R().accelerators.end() ? nullptr : &it->second;
}

QIcon IconOf(HICON icon) {
  auto it = R().icons.find(IdFromHandle(icon));
  return it == R().icons.end() ? QIcon() : it->second;
}

}  // namespace w32

using namespace w32;

void RegisterResources(HINSTANCE instance, const ResourceSet& set) {
  if (!instance) instance = GetModuleHandle(nullptr);
  // Registering an instance again replaces its set, so SetOf finds at most one per instance.
  std::erase_if(R().sets, [instance](const auto& entry) { return entry.first == instance; });
  R().sets.emplace_back(instance, set);
}

const DialogResource* FindDialogResource(HINSTANCE instance, LPCSTR name) {
  const ResourceSet* set = SetOf(instance);
  return set ? Lookup(set->dialogs, name) : nullptr;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const ResourceSet* set = SetOf(instance);
  const MenuResource* menu = set ? Lookup(set->menus, name) : nullptr;
  return menu ? MenuFromTemplate(menu->items) : nullptr;
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  const ResourceSet* set = SetOf(instance);
  const AcceleratorResource* table = set ? Lookup(set->accelerators, name) : nullptr;
  if (!table) return nullptr;
  uint32_t id = NewHandleId();
  // Each load makes its own copy of the entries under a new handle, so destroying one table leaves
  // other loads of the same resource intact.
  R().accelerators.emplace(id, std::vector<ACCEL>(table->entries.begin(), table->entries.end()));
  return HandleFromId<HACCEL>(id);
}

BOOL DestroyAcceleratorTable(HACCEL table) { return R().accelerators.erase(IdFromHandle(table)) ? TRUE : FALSE; }

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  auto& r = R();
  // Unlike in the other loaders, a null instance here means the system's icons, of which just
  // IDI_APPLICATION exists: a plain dark blue square, built once and then shared.
  if (!instance) {
    if (name != IDI_APPLICATION) return nullptr;
    if (!r.applicationIcon) {
      QImage blank(16, 16, QImage::Format_ARGB32);
      blank.fill(QColor(0, 0, 0x80));
      r.applicationIcon = AddIcon(QIcon(QPixmap::fromImage(blank)));
    }
    return r.applicationIcon;
  }
  const ResourceSet* set = SetOf(instance);
  const IconResource* icon = set ? Lookup(set->icons, name) : nullptr;
  // The sizes are tested for sign before the casts, as a negative one would turn into a huge
  // count. A 16 by 16 icon needs at least 256 pixels; extra ones are ignored.
  if (!icon || icon->width <= 0 || icon->height <= 0 ||
      icon->pixels.size() < static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height))
    return nullptr;
  // A repeated load returns the handle made the first time instead of adding another icon.
  if (auto it = r.loadedIcons.find(icon->id); it != r.loadedIcons.end()) return it->second;
  QImage image(icon->width, icon->height, QImage::Format_ARGB32);
  // Pixels are stored row by row from the top: with width 16, x 3 and y 2 read index 2 * 16 + 3 =
  // 35.
  for (int y = 0; y < icon->height; ++y)
    for (int x = 0; x < icon->width; ++x)
      image.setPixel(x, y,
                     icon->pixels[static_cast<size_t>(y) * static_cast<size_t>(icon->width) + static_cast<size_t>(x)]);
  HICON h = AddIcon(QIcon(QPixmap::fromImage(image)));
  r.loadedIcons.emplace(icon->id, h);
  return h;
}
