/*
 * Implements two child-window controls, a hex dump that can be edited and a disassembly listing
 * whose gutter toggles breakpoints. Creation copies the caller's setup into a heap object hung on
 * the window's user data, and WM_DESTROY frees it; messages that find no such object go to the
 * default handler. Input and setter messages change the state, memory or breakpoints and
 * invalidate the window; WM_PAINT then redraws the off-screen bitmap from the state and copies it
 * out. Edits and breakpoint toggles also notify the parent through WM_COMMAND.
 */
#include "simulator/workbench/viewer_control.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "simulator/core/breakpoints.h"
#include "simulator/core/debug_access.h"
#include "simulator/tools/disasm/disassembler.h"

namespace {

// The window is smaller than its bitmap by the border and scroll bar it
// would carry; each paint copies the part that shows.
constexpr int WINDOW_WIDTH_LESS = 6;
constexpr int WINDOW_HEIGHT_LESS = 25;
constexpr int COPY_WIDTH_LESS = 23;
constexpr int COPY_HEIGHT_LESS = 29;

// Scrolling, hit testing and the cursor count 16 bytes to a row, while painting advances by four
// bytes per long, so the two agree at four longs per row.
constexpr uint32_t ROW_BYTES = 16;
constexpr int DISASM_TEXT_X = 26;
constexpr int GUTTER_WIDTH = 13;
constexpr uint32_t DISASM_LINE_LENGTH = 256;

struct OffScreen {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  // The DC's own first bitmap, selected back before ours is deleted, since a bitmap still selected
  // into a DC cannot be deleted.
  HGDIOBJ replaced = nullptr;
};

struct MemViewerState {
  MemViewerSetup setup{};
  OffScreen screen;
  uint32_t top = 0;
  uint32_t current = 0;
  bool enabled = true;
  bool highNibble = true;
  int lastX = 0;
  int lastY = 0;
};

struct DisasmViewerState {
  DisasmViewerSetup setup{};
  OffScreen screen;
  uint32_t top = 0;
  uint32_t current = 0;
  bool enabled = true;
  std::vector<uint32_t> lines;
};

OffScreen CreateOffScreen(HWND hwnd, int width, int height) {
  OffScreen s;
  HDC window = GetDC(hwnd);
  s.dc = CreateCompatibleDC(window);
  // Made from the window's DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would have no colours.
  s.bitmap = CreateCompatibleBitmap(window, width, height);
  ReleaseDC(hwnd, window);
  s.replaced = SelectObject(s.dc, s.bitmap);
  SetBkMode(s.dc, TRANSPARENT);
  SelectObject(s.dc, GetStockObject(ANSI_FIXED_FONT));
  return s;
}

void DestroyOffScreen(OffScreen& s) {
  SelectObject(s.dc, s.replaced);
  DeleteObject(s.bitmap);
  DeleteDC(s.dc);
  s = {};
}

void ClearOffScreen(const OffScreen& s, int width, int height) {
  RECT all{0, 0, width, height};
  FillRect(s.dc, &all, GetSysColorBrush(COLOR_WINDOW));
}

void CopyToWindow(HWND hwnd, const OffScreen& s, int width, int height) {
  PAINTSTRUCT ps;
  // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(hwnd, &ps);
  BitBlt(dc, 0, 0, width - COPY_WIDTH_LESS, height - COPY_HEIGHT_LESS, s.dc, 0, 0, SRCCOPY);
  EndPaint(hwnd, &ps);
}

void ApplySizeRule(HWND hwnd, int x, int y, int width, int height) {
  MoveWindow(hwnd, x, y, width - WINDOW_WIDTH_LESS, height - WINDOW_HEIGHT_LESS, TRUE);
}

void NotifyChanged(HWND hwnd) {
  SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(GetDlgCtrlID(hwnd)), VN_CHANGED), 0);
}

// Without erase the old picture stays until the copy covers it, which avoids a flash of
// background.
void Repaint(HWND hwnd, bool erase) { InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE); }

DWORD TextColour(bool enabled) { return GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT); }

// Both viewers keep their setup, off-screen bitmap and size rule alike.
template <typename State, typename Setup>
State* NewViewerState(HWND hwnd, const Setup& setup) {
  auto* s = new State;
  s->setup = setup;
  // Stored before the window is resized, so messages sent during MoveWindow already find the
  // state.
  SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
  s->screen = CreateOffScreen(hwnd, setup.width, setup.height);
  ClearOffScreen(s->screen, setup.width, setup.height);
  ApplySizeRule(hwnd, setup.x, setup.y, setup.width, setup.height);
  return s;
}

template <typename State>
void FreeViewerState(HWND hwnd, State* s) {
  DestroyOffScreen(s->screen);
  // Cleared before the delete so that messages arriving after WM_DESTROY, such as WM_NCDESTROY,
  // see null and take the default path.
  SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
  delete s;
}

// ---------------------------------------------------------------- memory viewer

MemViewerState* MemState(HWND hwnd) { return reinterpret_cast<MemViewerState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)); }

uint32_t ScreenBytes(const MemViewerState& s) { return ROW_BYTES * static_cast<uint32_t>(s.setup.rows); }
// Cannot wrap below zero because CanShow refuses a memory smaller than one screen. With 65536
// bytes and 16 rows the last top is 65536 - 256 = 65280.
uint32_t LastTop(const MemViewerState& s) { return static_cast<uint32_t>(s.setup.memorySize) - ScreenBytes(s); }

void SyncScrollBar(HWND hwnd, const MemViewerState& s) {
  if (!s.setup.scrollBar) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = static_cast<int>(s.top / ROW_BYTES);
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// A top that was set unaligned must not step below 0 or past the last screen.
void ScrollRows(HWND hwnd, MemViewerState& s, int rows) {
  // Signed 64-bit arithmetic lets the sum go below zero before the clamp: top 8 moved by -1 row
  // gives -8, then 0.
  int64_t top = static_cast<int64_t>(s.top) + static_cast<int64_t>(rows) * ROW_BYTES;
  s.top = static_cast<uint32_t>(std::clamp<int64_t>(top, 0, LastTop(s)));
  SyncScrollBar(hwnd, s);
}

// A row is 10 characters of address, 9 for each long and one for each byte: 62 for four longs. At
// 8 pixels a character from x = 2 the hex digits begin at pixel 82, and the fixed positions in
// DrawMemViewerCursor and ByteColumn depend on this layout.
void DrawMemViewerRow(uint32_t address, int x, int y, const MemViewerState& s) {
  char text[16];
  std::string row;
  std::snprintf(text, sizeof text, "%08X: ", address);
  row += text;
  const uint32_t longs = static_cast<uint32_t>(s.setup.longsPerRow);
  for (uint32_t k = 0; k < longs; ++k) {
    std::snprintf(text, sizeof text, "%08X ", MemPeekLong(address + 4 * k));
    row += text;
  }
  for (uint32_t b = 0; b < 4 * longs; ++b) {
    uint8_t c = MemPeekByte(address + b);
    row += (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : '.';
  }
  SetTextColor(s.screen.dc, TextColour(s.enabled));
  TextOut(s.screen.dc, x, y, row.c_str(), static_cast<int>(row.size()));
}

void DrawMemViewerCursor(const MemViewerState& s) {
  // The first test must precede the subtraction, which would wrap for an address before the top.
  if (s.current < s.top || s.current - s.top >= ScreenBytes(s)) return;
  const int b = static_cast<int>(s.current % ROW_BYTES);
  const int r = static_cast<int>((s.current - s.top) / ROW_BYTES);
  RECT cell;
  // Each byte takes 16 pixels and each group of four adds an 8-pixel space. With top 0x100 and
  // current 0x125, b is 5 and r is 2, so the cell spans 171 to 186 across and 34 to 47 down.
  cell.left = 16 * b + 83 + 8 * (b / 4);
  cell.right = cell.left + 15;
  cell.bottom = 16 * r + 15;
  cell.top = cell.bottom - 13;
  InvertRect(s.screen.dc, &cell);
}

void PaintMemViewer(HWND hwnd, MemViewerState& s) {
  ClearOffScreen(s.screen, s.setup.width, s.setup.height);
  const uint32_t rowStep = 4 * static_cast<uint32_t>(s.setup.longsPerRow);
  for (int i = 0; i < s.setup.rows; ++i)
    DrawMemViewerRow(s.top + static_cast<uint32_t>(i) * rowStep, 2, VIEWER_ROW_HEIGHT * i + 2, s);
  if (s.enabled && s.setup.cursor) DrawMemViewerCursor(s);
  CopyToWindow(hwnd, s.screen, s.setup.width, s.setup.height);
}

// Expects virtual-key codes, in which letters have their upper-case value whatever the Shift
// state. A character code would not do: 'a' is 0x61, the same number as VK_NUMPAD1.
int DigitOfKey(WPARAM key) {
  if (key >= '0' && key <= '9') return static_cast<int>(key - '0');
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<int>(key - VK_NUMPAD0);
  if (key >= 'A' && key <= 'F') return static_cast<int>(key - 'A' + 10);
  return -1;
}

void FollowCursor(HWND hwnd, MemViewerState& s) {
  if (s.current < s.top) ScrollRows(hwnd, s, -1);
  else if (s.current - s.top >= ScreenBytes(s)) ScrollRows(hwnd, s, 1);
}

// Arrow keys move the cursor and stop at the ends of memory instead of wrapping; a hex digit is
// written to the current byte at once, upper half first. A byte 0x3C becomes 0xAC after A and 0xAF
// after F, and only then does the cursor advance. Other keys change nothing.
void MemViewerKey(HWND hwnd, MemViewerState& s, WPARAM key) {
  const uint32_t size = static_cast<uint32_t>(s.setup.memorySize);
  switch (key) {
    case VK_UP:
      if (s.current >= ROW_BYTES) s.current -= ROW_BYTES, s.highNibble = true, FollowCursor(hwnd, s);
      return;
    case VK_DOWN:
      if (s.current < size - ROW_BYTES) s.current += ROW_BYTES, s.highNibble = true, FollowCursor(hwnd, s);
      return;
    case VK_LEFT:
      if (s.current > 0) s.current -= 1, s.highNibble = true, FollowCursor(hwnd, s);
      return;
    case VK_RIGHT:
      if (s.current < size - 1) s.current += 1, s.highNibble = true, FollowCursor(hwnd, s);
      return;
    default: break;
  }
  const int digit = DigitOfKey(key);
  if (digit < 0) return;
  const uint8_t old = MemPeekByte(s.current);
  const uint8_t value =
      s.highNibble ? static_cast<uint8_t>(digit << 4 | (old & 0x0F)) : static_cast<uint8_t>((old & 0xF0) | digit);
  MemPokeByte(s.current, value);
  if (s.highNibble) {
    s.highNibble = false;
  } else {
    s.highNibble = true;
    // On the last byte the cursor stays, and the next digit starts on its upper half again.
    if (s.current < size - 1) s.current += 1;
  }
  NotifyChanged(hwnd);
}

// The byte column under x, or -1 where a click does nothing; a drag past
// either end still picks the first or last column.
int ByteColumn(int x, bool dragging) {
  if (x < 84) return dragging ? 0 : -1;
  if (x >= 362) return dragging ? 15 : -1;
  for (int group = 0; group < 4; ++group) {
    // A group is eight digits and a space, so groups lie 9 * 8 = 72 pixels apart. At x = 172 the
    // group is 1, starting at 156, and the column is 16 / 16 + 4 = 5. The gap between groups
    // yields -1, even in a drag.
    const int start = 84 + 72 * group;
    if (x >= start && x < start + 63) return (x - start) / 16 + 4 * group;
  }
  return -1;
}

void MemViewerPoint(HWND hwnd, MemViewerState& s, int x, int yShifted, bool dragging) {
  const int column = ByteColumn(x, dragging);
  // The last six of a row's 16 pixels are ignored. A slightly negative yShifted, from a click in
  // the top four pixels, still divides to row 0.
  if (column < 0 || yShifted % VIEWER_ROW_HEIGHT >= 10) return;
  const int64_t address = static_cast<int64_t>(s.top) + ROW_BYTES * (yShifted / VIEWER_ROW_HEIGHT) + column;
  if (address < 0 || address >= s.setup.memorySize || address == s.current) return;
  s.current = static_cast<uint32_t>(address);
  Repaint(hwnd, false);
}

// Line requests move the top by 16 bytes from where it stands; page and thumb requests work in
// whole rows and so align it. From 0x108, a page down of 16 rows gives position 32 and top 0x200,
// if the memory reaches that far.
void MemViewerScroll(HWND hwnd, MemViewerState& s, WORD request, int thumb) {
  const int max = static_cast<int>(LastTop(s) / ROW_BYTES);
  int pos = static_cast<int>(s.top / ROW_BYTES);
  switch (request) {
    case SB_LINEUP:
      if (pos > 0) ScrollRows(hwnd, s, -1);
      Repaint(hwnd, false);
      return;
    case SB_LINEDOWN:
      if (pos < max) ScrollRows(hwnd, s, 1);
      Repaint(hwnd, false);
      return;
    case SB_PAGEUP: pos -= s.setup.rows; break;
    case SB_PAGEDOWN: pos += s.setup.rows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumb; break;
    default: return;
  }
  s.top = ROW_BYTES * static_cast<uint32_t>(std::clamp(pos, 0, max));
  SyncScrollBar(hwnd, s);
  Repaint(hwnd, false);
}

// A refused setup makes WM_CREATE return -1, so CreateWindowEx yields nullptr. The product is
// taken in 64 bits so that a large row count cannot overflow.
bool CanShow(const MemViewerSetup* setup) {
  return setup && setup->rows > 0 && setup->longsPerRow > 0 &&
         static_cast<int64_t>(setup->memorySize) >= int64_t{ROW_BYTES} * setup->rows;
}

LRESULT MemViewerCreate(HWND hwnd, const CREATESTRUCT* cs) {
  const auto* setup = static_cast<const MemViewerSetup*>(cs->lpCreateParams);
  if (!CanShow(setup)) return -1;
  const MemViewerState* s = NewViewerState<MemViewerState>(hwnd, *setup);
  if (setup->scrollBar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = static_cast<int>(LastTop(*s) / ROW_BYTES);
    // With a page of 1 the thumb can reach nMax itself; a larger page would shorten the range by
    // page - 1.
    si.nPage = 1;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }
  return 0;
}

// ----------------------------------------------------------- disassembly viewer

DisasmViewerState* DisasmState(HWND hwnd) {
  return reinterpret_cast<DisasmViewerState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

// Draws one instruction and returns the address after it, where the next line starts. length goes
// in as the buffer size and is then used as the number of characters to draw.
uint32_t DrawDisasmLine(HDC dc, uint32_t address, int x, int y, bool enabled) {
  char text[DISASM_LINE_LENGTH];
  uint32_t length = DISASM_LINE_LENGTH;
  const uint32_t next = DisassembleInstruction(address, text, &length);
  SetTextColor(dc, TextColour(enabled));
  TextOut(dc, x, y, text, static_cast<int>(length));
  return next;
}

// The last line's address as the view would draw it from its top now.
uint32_t LastLineFromTop(const DisasmViewerState& s) {
  // Follows the chain of instructions without drawing. For three lines of 2, 4 and 2 bytes from
  // 0x1000 the result is 0x1006, where the third begins. Only the size of lines is used, since its
  // addresses may be older than top.
  uint32_t a = s.top;
  uint32_t last = a;
  for (size_t i = 0; i < s.lines.size(); ++i) {
    last = a;
    char text[DISASM_LINE_LENGTH];
    uint32_t length = DISASM_LINE_LENGTH;
    a = DisassembleInstruction(a, text, &length);
  }
  return last;
}

void DrawMarker(HDC dc, const POINT* points, int count, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ old = SelectObject(dc, brush);
  Polygon(dc, points, count);
  SelectObject(dc, old);
  DeleteObject(brush);
}

void PaintDisasmViewer(HWND hwnd, DisasmViewerState& s) {
  HDC dc = s.screen.dc;
  ClearOffScreen(s.screen, s.setup.width, s.setup.height);
  RECT gutter{0, 0, GUTTER_WIDTH, s.setup.height};
  FillRect(dc, &gutter, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  MoveToEx(dc, GUTTER_WIDTH, 0, nullptr);
  LineTo(dc, GUTTER_WIDTH, s.setup.height);
  uint32_t a = s.top;
  for (size_t i = 0; i < s.lines.size(); ++i) {
    const int e = VIEWER_ROW_HEIGHT * static_cast<int>(i) + 3;
    s.lines[i] = a;
    // The arrow, drawn between gutter and text, appears only when a line starts exactly at the
    // current address.
    if (a == s.current) {
      const POINT arrow[] = {{16, e + 4},  {19, e + 4}, {19, e + 1}, {24, e + 6},
                             {19, e + 11}, {19, e + 8}, {16, e + 8}};
      DrawMarker(dc, arrow, 7, RGB(0, 0, 255));
    }
    if (BpExists(a)) {
      const POINT diamond[] = {{2, e + 6}, {6, e + 2}, {10, e + 6}, {6, e + 10}};
      DrawMarker(dc, diamond, 4, RGB(255, 0, 0));
    }
    a = DrawDisasmLine(dc, a, DISASM_TEXT_X, e, s.enabled);
  }
  CopyToWindow(hwnd, s.screen, s.setup.width, s.setup.height);
}

// The table holds the lines as last drawn, not as the top now names them:
// a click acts on what the user saw under the pointer, even when the top
// moved (a field committed as the click took its focus) before the view
// was drawn again.
void DisasmViewerClick(HWND hwnd, DisasmViewerState& s, int x, int y) {
  if (!s.enabled || x <= 0 || x >= GUTTER_WIDTH || y < 0) return;
  const size_t line = static_cast<size_t>(y / VIEWER_ROW_HEIGHT);
  if (line >= s.lines.size()) return;
  const uint32_t address = s.lines[line];
  if (BpExists(address)) BpRemove(address);
  else BpAdd(address, 0, 0, 0, 0, 0, 0);
  Repaint(hwnd, true);
  NotifyChanged(hwnd);
}

void SetDisasmCurrent(HWND hwnd, DisasmViewerState& s, uint32_t address) {
  s.current = address;
  // An address from the first line to the last keeps the view still, and the repaint moves just
  // the arrow; any other address becomes the first line.
  if (address < s.top || address > LastLineFromTop(s)) s.top = address;
  Repaint(hwnd, false);
}

void RegisterViewerClass(const char* name, WNDPROC proc) {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = name;
  RegisterClassEx(&wc);
}

// For a child window the menu argument carries the control id, which NotifyChanged later reads
// back. The setup pointer reaches WM_CREATE through lpCreateParams and is copied there, so it need
// only live for this call.
HWND CreateViewer(HWND parent, int id, const char* name, int x, int y, int width, int height, const void* setup) {
  return CreateWindowEx(WS_EX_CLIENTEDGE, name, name, WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandle(nullptr),
                        const_cast<void*>(setup));
}

}  // namespace

void RegisterMemViewerClass() { RegisterViewerClass(MEMVIEWER_CLASS_NAME, MemViewerWndProc); }
void UnregisterMemViewerClass() { UnregisterClass(MEMVIEWER_CLASS_NAME, GetModuleHandle(nullptr)); }
void RegisterDisasmViewerClass() { RegisterViewerClass(DISASMVIEWER_CLASS_NAME, DisasmViewerWndProc); }
void UnregisterDisasmViewerClass() { UnregisterClass(DISASMVIEWER_CLASS_NAME, GetModuleHandle(nullptr)); }

HWND CreateMemViewer(HWND parent, int id, const MemViewerSetup* setup) {
  if (!setup) return nullptr;
  return CreateViewer(parent, id, MEMVIEWER_CLASS_NAME, setup->x, setup->y, setup->width, setup->height, setup);
}

HWND CreateDisasmViewer(HWND parent, int id, const DisasmViewerSetup* setup) {
  if (!setup) return nullptr;
  return CreateViewer(parent, id, DISASMVIEWER_CLASS_NAME, setup->x, setup->y, setup->width, setup->height, setup);
}

uint32_t ViewerGetTop(HWND viewer) { return static_cast<uint32_t>(SendMessage(viewer, VM_GET_TOP, 0, 0)); }
void ViewerSetTop(HWND viewer, uint32_t address) { SendMessage(viewer, VM_SET_TOP, address, 0); }
uint32_t ViewerGetCurrent(HWND viewer) { return static_cast<uint32_t>(SendMessage(viewer, VM_GET_CURRENT, 0, 0)); }
void ViewerSetCurrent(HWND viewer, uint32_t address) { SendMessage(viewer, VM_SET_CURRENT, address, 0); }

LRESULT CALLBACK MemViewerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Handled first because the state is made here; earlier messages, such as WM_NCCREATE, find null
  // below.
  if (msg == WM_CREATE) return MemViewerCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
  MemViewerState* s = MemState(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  // Without a cursor (the stack view) keys and mouse would move an address
  // that nothing shows, so such a viewer takes no input.
  const bool takesInput = s->setup.cursor != 0;
  switch (msg) {
    case WM_PAINT: PaintMemViewer(hwnd, *s); return 0;
    case WM_KEYDOWN:
      if (!takesInput) break;
      ReleaseCapture();
      MemViewerKey(hwnd, *s, wParam);
      Repaint(hwnd, false);
      return 0;
    case WM_LBUTTONDOWN:
      if (!takesInput || !s->enabled) return 0;
      SetFocus(hwnd);
      // Capture keeps the moves coming when the pointer leaves the window, which is what lets a
      // drag scroll the view.
      SetCapture(hwnd);
      // A click starts the byte over at its upper half, even when that byte is already current.
      s->highNibble = true;
      s->lastX = GET_X_LPARAM(lParam);
      s->lastY = GET_Y_LPARAM(lParam);
      MemViewerPoint(hwnd, *s, s->lastX, static_cast<int16_t>(s->lastY - 4), false);
      return 0;
    case WM_MOUSEMOVE: {
      if (!takesInput || !s->enabled || !(wParam & MK_LBUTTON)) return 0;
      s->lastX = GET_X_LPARAM(lParam);
      s->lastY = GET_Y_LPARAM(lParam);
      int y = static_cast<int16_t>(s->lastY - 4);
      const int rowBytes = 4 * s->setup.longsPerRow;
      // Beyond the view, y is replaced by one inside the first or last row: 4 is row 0, and 249 is
      // row 15 with remainder 9, just under the limit of 10 in MemViewerPoint. Each such move
      // scrolls by one row at four longs per row.
      if (y < 0) {
        y = 4;
        if (s->top > 0) ScrollRows(hwnd, *s, -rowBytes / static_cast<int>(ROW_BYTES));
      } else if (y > 254) {
        y = 249;
        if (s->top < LastTop(*s)) ScrollRows(hwnd, *s, rowBytes / static_cast<int>(ROW_BYTES));
      }
      MemViewerPoint(hwnd, *s, s->lastX, y, true);
      Repaint(hwnd, false);
      return 0;
    }
    case WM_LBUTTONUP: ReleaseCapture(); return 0;
    case WM_VSCROLL:
      if (s->setup.scrollBar) MemViewerScroll(hwnd, *s, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case VM_GET_TOP: return s->top;
    case VM_SET_TOP:
      s->top = std::min(static_cast<uint32_t>(wParam), LastTop(*s));
      SyncScrollBar(hwnd, *s);
      Repaint(hwnd, true);
      return 0;
    case VM_GET_CURRENT: return s->current;
    case VM_SET_CURRENT:
      s->current = static_cast<uint32_t>(wParam);
      Repaint(hwnd, true);
      return 0;
    case WM_ENABLE:
      s->enabled = wParam != 0;
      if (s->setup.scrollBar) EnableScrollBar(hwnd, SB_VERT, s->enabled ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
      Repaint(hwnd, true);
      return 0;
    // s no longer points to a live object after this call, so the case returns at once.
    case WM_DESTROY: FreeViewerState(hwnd, s); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK DisasmViewerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    const auto* setup = static_cast<const DisasmViewerSetup*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    if (!setup || setup->lineCount <= 0) return -1;
    DisasmViewerState* s = NewViewerState<DisasmViewerState>(hwnd, *setup);
    // Fixes the number of lines; painting later fills in their addresses.
    s->lines.assign(static_cast<size_t>(setup->lineCount), 0);
    return 0;
  }
  DisasmViewerState* s = DisasmState(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: PaintDisasmViewer(hwnd, *s); return 0;
    case WM_LBUTTONDOWN: DisasmViewerClick(hwnd, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case VM_GET_TOP: return s->top;
    case VM_SET_TOP:
      s->top = static_cast<uint32_t>(wParam);
      Repaint(hwnd, false);
      return 0;
    case VM_GET_CURRENT: return s->current;
    case VM_SET_CURRENT: SetDisasmCurrent(hwnd, *s, static_cast<uint32_t>(wParam)); return 0;
    case WM_ENABLE:
      s->enabled = wParam != 0;
      Repaint(hwnd, false);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Repaint(hwnd, false); return 0;
    case WM_DESTROY: FreeViewerState(hwnd, s); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
