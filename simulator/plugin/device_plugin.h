/*
 * The interface between the simulator and a device plug-in. Plain C, so a
 * plug-in can be written in C or C++.
 *
 * A plug-in is a shared object that exports GetDeviceInterface. It returns
 * the address of a DeviceDescriptor that the plug-in owns and keeps valid
 * while it is loaded. The simulator registers the descriptor's bus record,
 * so the processor's accesses to [base, base + size) reach the plug-in's
 * callbacks; a plug-in with a window callback also gets an entry in the
 * Devices menu and a window whose events it receives and paints itself.
 *
 * Every callback is called on the simulator's one thread: bus callbacks in
 * the middle of an instruction (they must not block), window events from
 * its message loop.
 */
#ifndef DEVICE_PLUGIN_H
#define DEVICE_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "DEV1" packed most significant first. */
#define DEVICE_MAGIC 0x44455631u

typedef void (*DeviceInitFn)(void);
typedef void (*DeviceExitFn)(void);
typedef uint8_t (*DeviceReadByteFn)(uint32_t offset);
typedef uint16_t (*DeviceReadWordFn)(uint32_t offset);
typedef uint32_t (*DeviceReadLongFn)(uint32_t offset);
/* The value's low 8 or 16 bits for a byte or word write. */
typedef void (*DeviceWriteFn)(uint32_t offset, uint32_t value);

/*
 * The bus record. The offset a callback receives is the 24-bit address less
 * base. Any callback may be null: a null read reads 0, a null write drops the
 * value, a null init or exit is skipped. init runs when the device is
 * registered at start-up, exit when it is unregistered at shutdown.
 */
typedef struct DeviceRecord {
  uint32_t magic; /* DEVICE_MAGIC, or the device stays off the bus (its window still works) */
  uint32_t base;
  uint32_t size;
  DeviceInitFn init;
  DeviceExitFn exit;
  DeviceReadByteFn readByte;
  DeviceReadWordFn readWord;
  DeviceReadLongFn readLong;
  DeviceWriteFn writeByte;
  DeviceWriteFn writeWord;
  DeviceWriteFn writeLong;
} DeviceRecord;

/* Window events: the first argument of the window callback. */
enum DeviceEvent {
  DEVICE_EVENT_CREATED = 0, /* a: the window (DeviceWindowOf) */
  DEVICE_EVENT_CLOSING = 1, /* the user is closing the window (close box or menu) */
  DEVICE_EVENT_PAINT = 2,   /* a: the device context to paint into (DeviceDcOf) */
  DEVICE_EVENT_LBUTTON = 3, /* a, b: client x and y */
  DEVICE_EVENT_RBUTTON = 4, /* a, b: client x and y */
  DEVICE_EVENT_CHAR = 5,    /* a: the character typed */
  DEVICE_EVENT_TIMER = 6    /* once a second while the window exists */
};

typedef void (*DeviceWindowCallback)(int32_t event, int32_t a, int32_t b);

#define DEVICE_TEXT_SIZE 256

typedef struct DeviceDescriptor {
  char name[DEVICE_TEXT_SIZE];         /* the menu item and the devices list */
  char description[DEVICE_TEXT_SIZE];  /* shown in the Devices dialog */
  DeviceWindowCallback windowCallback; /* null: no window, no menu item */
  int32_t clientWidth;
  int32_t clientHeight;
  DeviceRecord busRecord;
} DeviceDescriptor;

#if defined(__GNUC__)
#define DEVICE_EXPORT __attribute__((visibility("default")))
#else
#define DEVICE_EXPORT
#endif

/* The one export of a plug-in. */
DEVICE_EXPORT DeviceDescriptor* GetDeviceInterface(void);

/*
 * The drawing calls a plug-in may make. They are the simulator's own and are
 * resolved when it loads the plug-in, so a plug-in links against nothing.
 * Paint while handling DEVICE_EVENT_PAINT; anywhere else, ask for a paint
 * with InvalidateRect. The simulator defines DEVICE_PLUGIN_RECORDS_ONLY, as
 * its window layer declares these itself.
 */
#ifndef DEVICE_PLUGIN_RECORDS_ONLY

typedef int32_t BOOL;
typedef uint32_t COLORREF;
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
typedef struct HBRUSH__* HBRUSH;
typedef void* HGDIOBJ;

typedef struct RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} RECT;

#define RGB(r, g, b) ((COLORREF)(((r)&0xFF) | (((g)&0xFF) << 8) | (((b)&0xFF) << 16)))

/* SetBkMode */
#define TRANSPARENT 1
#define OPAQUE 2

/* GetStockObject */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define ANSI_FIXED_FONT 9
#define DEFAULT_GUI_FONT 12

/* Handles travel through the events as 32-bit values. */
static inline HWND DeviceWindowOf(int32_t a) { return (HWND)(uintptr_t)(uint32_t)a; }
static inline HDC DeviceDcOf(int32_t a) { return (HDC)(uintptr_t)(uint32_t)a; }

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
/* Outlined with the selected pen, filled with the selected brush. */
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);

#endif /* DEVICE_PLUGIN_RECORDS_ONLY */

#ifdef __cplusplus
}
#endif

#endif /* DEVICE_PLUGIN_H */
