#pragma once
// The device plug-in host: the plug-ins of the start directory, their bus
// records on the processor's bus, the Devices menu and the device windows,
// whose events each plug-in handles and paints itself.

#include "platform/win32/win32.h"
#include "simulator/core/device.h"

constexpr const char* DEVICE_CLASS_NAME = "TAVRIN_DEVICE";
constexpr const char* DEVICE_FILE_PATTERN = "*.so";
constexpr int MAX_DEVICE_FILES = 32;
constexpr UINT DEVICE_TIMER_ID = 1000;
constexpr UINT DEVICE_TIMER_MS = 1000;
constexpr const char* UNTRUSTED_DEVICES_TEXT =
    "These device plug-ins were not loaded. A plug-in runs with your rights, so it is loaded only when nobody "
    "but you and root could have changed it:";

struct DeviceDllEntry {
  HMODULE module;
  int32_t deviceId;  // -1 when the bus refused the record
  int menuIndex;     // of the Devices item 10000 + n; -1 without a window
  HWND window;       // the device window while it exists
  const DeviceDescriptor* descriptor;
  // The plug-in's texts, kept terminated whatever it left in its fields.
  char name[DEVICE_TEXT_SIZE];
  char description[DEVICE_TEXT_SIZE];
};

// At start-up: the window class, then every regular file matching the
// pattern in the current directory, in byte order of the names, at most
// MAX_DEVICE_FILES of them. A file that anyone but the user and root could
// have changed is not loaded; one box names each such file and who may
// change it, below UNTRUSTED_DEVICES_TEXT.
void LoadDeviceDlls();
// One file. Anything that is not a device plug-in is closed again and left
// out; returns whether the plug-in was taken. A plug-in whose bus record the
// bus refuses is taken all the same, with no place on the bus.
bool LoadDeviceDll(const char* fileName);
// At shutdown, once the windows are gone: each device on the bus
// unregistered (its exit callback runs), every library closed, then the
// window class.
void UnloadDeviceDlls();

// The command 10000 + n: opens or closes the window of the n-th windowed
// device and sets its check mark.
void ToggleDeviceWindow(int n);
HWND CreateDeviceWindow(DeviceWindowCallback callback, const char* name, int clientWidth, int clientHeight);
// left, top and the outer width and height (in right and bottom): centred in
// the MDI client's area with its corner never above or left of it; each side
// at most the work area's less 4 pixels.
void CalcDeviceWindowRect(RECT* out, int clientWidth, int clientHeight);
void CloseDeviceWindow(HWND window);

// The loaded plug-ins in load order.
int DeviceCount();
const DeviceDllEntry* GetDeviceEntry(int n);

LRESULT CALLBACK DeviceWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
