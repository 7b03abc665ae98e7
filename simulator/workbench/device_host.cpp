#include "simulator/workbench/device_host.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/files.h"
#include "simulator/core/bus.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/tool_window.h"

static_assert(offsetof(DeviceDescriptor, description) == 256);
static_assert(offsetof(DeviceDescriptor, windowCallback) == 512);
static_assert(offsetof(DeviceDescriptor, clientWidth) == (sizeof(void*) == 4 ? 516 : 520));
static_assert(offsetof(DeviceDescriptor, clientHeight) == (sizeof(void*) == 4 ? 520 : 524));
static_assert(offsetof(DeviceDescriptor, busRecord) == (sizeof(void*) == 4 ? 524 : 528));
static_assert(sizeof(DeviceDescriptor) == (sizeof(void*) == 4 ? 568 : 608));

namespace {

constexpr DWORD WINDOW_STYLE = WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

std::vector<DeviceDllEntry> Entries;
int MenuItems = 0;

HINSTANCE Instance() { return GetModuleHandle(nullptr); }

// Handles fit in 32 bits, the width the events carry them in.
int32_t EventHandle(void* handle) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(handle)); }

DeviceWindowCallback CallbackOf(HWND window) {
  return reinterpret_cast<DeviceWindowCallback>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void Deliver(HWND window, int32_t event, int32_t a = 0, int32_t b = 0) {
  if (DeviceWindowCallback callback = CallbackOf(window)) callback(event, a, b);
}

// Stops short of the last byte, so a text the plug-in left unterminated
// is cut rather than read past its field.
void CopyText(char (&to)[DEVICE_TEXT_SIZE], const char (&from)[DEVICE_TEXT_SIZE]) {
  const size_t length = strnlen(from, DEVICE_TEXT_SIZE - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

HMENU DevicesMenu() { return GetSubMenu(GetMenu(GetFrameWindow()), MENU_POS_DEVICES); }

DeviceDllEntry* EntryOfWindow(HWND window) {
  for (DeviceDllEntry& entry : Entries)
    if (entry.window == window) return &entry;
  return nullptr;
}

void PaintDevice(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  Deliver(hwnd, DEVICE_EVENT_PAINT, EventHandle(dc));
  EndPaint(hwnd, &ps);
}

// The window is going, whichever way: its item loses the check mark and
// its entry the handle, so the menu opens a new one next time.
void ForgetWindow(HWND hwnd) {
  DeviceDllEntry* entry = EntryOfWindow(hwnd);
  if (!entry) return;
  entry->window = nullptr;
  CheckMenuItem(DevicesMenu(), CMD_DEVICE_BASE + entry->menuIndex, MF_UNCHECKED);
}

}  // namespace

void LoadDeviceDlls() {
  // The tool windows' class in all but its procedure.
  RegisterToolWindowClass(DEVICE_CLASS_NAME, DeviceWndProc);
  MenuItems = 0;

  WIN32_FIND_DATA found{};
  HANDLE search = FindFirstFile(DEVICE_FILE_PATTERN, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  int tried = 0;
  std::string refused;
  do {
    // Opening a pipe or a device node could block start-up.
    if (!IsRegularFile(found.cFileName)) continue;
    ++tried;
    // A plug-in runs with the rights of whoever starts the program: one that
    // someone else put or could change (in a shared folder such as /tmp)
    // would act as this user.
    if (std::string whyNot; !IsTrustedFile(found.cFileName, &whyNot)) {
      refused += std::string("\n") + found.cFileName + ": " + whyNot;
      continue;
    }
    LoadDeviceDll(found.cFileName);
  } while (tried < MAX_DEVICE_FILES && FindNextFile(search, &found));
  FindClose(search);
  if (!refused.empty()) {
    const std::string text = std::string(UNTRUSTED_DEVICES_TEXT) + "\n" + refused;
    MessageBox(GetFrameWindow(), text.c_str(), "TAVRIN", MB_OK | MB_ICONEXCLAMATION);
  }
}

bool LoadDeviceDll(const char* fileName) {
  HMODULE module = LoadLibrary(fileName);
  if (!module) return false;
  using GetInterfaceFn = DeviceDescriptor* (*)();
  const auto getInterface = reinterpret_cast<GetInterfaceFn>(GetProcAddress(module, "GetDeviceInterface"));
  const DeviceDescriptor* descriptor = getInterface ? getInterface() : nullptr;
  if (!descriptor) {
    FreeLibrary(module);
    return false;
  }

  // A record the bus refuses leaves the device listed, its window usable,
  // and its bus callbacks never called, since the bus holds no copy of them.
  DeviceDllEntry entry{module, DevRegister(&descriptor->busRecord), -1, nullptr, descriptor, {}, {}};
  CopyText(entry.name, descriptor->name);
  CopyText(entry.description, descriptor->description);
  if (descriptor->windowCallback) {
    entry.menuIndex = MenuItems++;
    AppendMenu(DevicesMenu(), MF_STRING, CMD_DEVICE_BASE + entry.menuIndex, entry.name);
    DrawMenuBar(GetFrameWindow());
  }
  Entries.push_back(entry);
  return true;
}

void UnloadDeviceDlls() {
  for (const DeviceDllEntry& entry : Entries) {
    if (entry.deviceId >= 0) DevUnregister(entry.deviceId);
    FreeLibrary(entry.module);
  }
  Entries.clear();
  UnregisterToolWindowClass(DEVICE_CLASS_NAME);
}

void ToggleDeviceWindow(int n) {
  for (DeviceDllEntry& entry : Entries) {
    if (entry.menuIndex != n) continue;
    if (entry.window && IsWindowVisible(entry.window)) {
      // The device hears of every close, not only the close box's.
      Deliver(entry.window, DEVICE_EVENT_CLOSING);
      CloseDeviceWindow(entry.window);
    } else {
      const DeviceDescriptor* d = entry.descriptor;
      entry.window = CreateDeviceWindow(d->windowCallback, entry.name, d->clientWidth, d->clientHeight);
      if (entry.window) CheckMenuItem(DevicesMenu(), CMD_DEVICE_BASE + n, MF_CHECKED);
    }
    return;
  }
}

HWND CreateDeviceWindow(DeviceWindowCallback callback, const char* name, int clientWidth, int clientHeight) {
  RECT r{};
  CalcDeviceWindowRect(&r, clientWidth, clientHeight);
  HWND window = CreateMDIWindow(DEVICE_CLASS_NAME, name, WINDOW_STYLE, r.left, r.top, r.right, r.bottom, GetMdiClient(),
                                Instance(), 0);
  if (!window) return nullptr;
  ShowWindow(window, SW_SHOW);
  callback(DEVICE_EVENT_CREATED, EventHandle(window), 0);
  SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(callback));
  return window;
}

void CalcDeviceWindowRect(RECT* out, int clientWidth, int clientHeight) {
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, WINDOW_STYLE, FALSE, 0);
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // The window is a child of the MDI client, so it is centred in what the
  // client shows: the screen's centre would put it below a small frame.
  RECT shown{};
  GetClientRect(GetMdiClient(), &shown);
  out->left = std::max(static_cast<int>(shown.right) / 2 - width / 2, 0);
  out->top = std::max(static_cast<int>(shown.bottom) / 2 - height / 2, 0);
  out->right = std::min(width, work.right - work.left - 4);
  out->bottom = std::min(height, work.bottom - work.top - 4);
}

void CloseDeviceWindow(HWND window) { SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0); }

int DeviceCount() { return static_cast<int>(Entries.size()); }

const DeviceDllEntry* GetDeviceEntry(int n) {
  return n >= 0 && n < DeviceCount() ? &Entries[static_cast<size_t>(n)] : nullptr;
}

LRESULT CALLBACK DeviceWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: SetTimer(hwnd, DEVICE_TIMER_ID, DEVICE_TIMER_MS, nullptr); return 0;
    case WM_PAINT: PaintDevice(hwnd); return 0;
    case WM_CLOSE:
      Deliver(hwnd, DEVICE_EVENT_CLOSING);
      KillTimer(hwnd, DEVICE_TIMER_ID);
      ActivateNextToolWindow(hwnd);
      CloseDeviceWindow(hwnd);
      return 0;
    case WM_DESTROY: ForgetWindow(hwnd); return 0;
    case WM_CHAR: Deliver(hwnd, DEVICE_EVENT_CHAR, static_cast<int32_t>(wParam)); return 0;
    case WM_TIMER: Deliver(hwnd, DEVICE_EVENT_TIMER); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      Deliver(hwnd, msg == WM_LBUTTONDOWN ? DEVICE_EVENT_LBUTTON : DEVICE_EVENT_RBUTTON,
              LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
      return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}
