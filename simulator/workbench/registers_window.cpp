/*
 * Shows the processor's registers and flags in child controls and writes edits back.
 * RefreshRegisters carries values from the processor to the controls and marks those that differ
 * from the last baseline; CommitRegisterEdits carries the fields back and makes them the new
 * baseline. A single field or check box reaches the processor when committed or clicked, without
 * moving that baseline. One index order runs through labels, edits, control ids and processor
 * registers. A7 and the stack pointer of the current mode are two views of one value, so a commit
 * in one field is copied to the other.
 */
#include "simulator/workbench/registers_window.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simulator/config/config.h"
#include "simulator/core/cpu.h"
#include "simulator/core/debug_access.h"
#include "simulator/tools/disasm/disassembler.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/entry_field.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/tool_window.h"
#include "simulator/workbench/viewer_control.h"

namespace {

// The edits take the control ids 0 to 18, and REGISTERS_FIRST_FLAG_ID in the header goes on at 19,
// so a change here must move that too.
constexpr int REGISTER_COUNT = 19;
constexpr int FLAG_COUNT = 7;
constexpr int RED_MARKS = 16;  // PC, SSP and USP are never drawn red
constexpr uint32_t DISASM_LINE_LENGTH = 256;
constexpr COLORREF RED = RGB(255, 0, 0);

struct Place {
  int x;
  int y;
};

constexpr int EDIT_WIDTH = 72;
constexpr int EDIT_HEIGHT = 19;
constexpr int COLUMN_X[4] = {45, 142, 239, 336};
constexpr int ROW_Y[4] = {32, 57, 97, 122};
constexpr Place POINTER_EDITS[3] = {{45, 187}, {45, 227}, {45, 252}};
// The step from 50 to 130 leaves room for the interrupt mask and level lines, drawn at 80 and 105.
constexpr int FLAG_Y[FLAG_COUNT] = {30, 50, 130, 150, 170, 190, 210};
constexpr const char* FLAG_TEXTS[FLAG_COUNT] = {"Supervisor Mode", "Trace",    "Carry (C)", "Overflow (V)",
                                                "Negative (N)",    "Zero (Z)", "Extend (X)"};
constexpr const char* REGISTER_LABELS[REGISTER_COUNT] = {
    "D0:", "D1:", "D2:", "D3:", "D4:", "D5:", "D6:", "D7:",  "A0:", "A1:",
    "A2:", "A3:", "A4:", "A5:", "A6:", "A7:", "PC:", "SSP:", "USP:"};

struct RegistersState {
  bool registered = false;
  bool open = false;
  HWND window = nullptr;
  HWND edits[REGISTER_COUNT] = {};
  HWND flags[FLAG_COUNT] = {};
  HWND maskDisplay = nullptr;
  HWND maskUpDown = nullptr;
  HWND levelDisplay = nullptr;
  HWND pcLine = nullptr;
  HWND stackView = nullptr;
  uint32_t committedRegisters[REGISTER_COUNT] = {};
  int32_t committedFlags[FLAG_COUNT] = {};
  // A mark stays until the next full commit or opening even if the value returns: committed 5,
  // shown 7, then 5 again is still marked.
  bool registerChanged[REGISTER_COUNT] = {};
  bool flagChanged[FLAG_COUNT] = {};
};

RegistersState g;
// The edit class's own procedure, which the fields pass their messages on to.
WNDPROC g_editProc = nullptr;

// Data and address registers sit in a grid of four columns: index 5 (D5) has column 1 and row 1,
// so x 142 and y 57. From REG_PC on, the places come from POINTER_EDITS.
Place EditPlace(int index) {
  if (index >= REG_PC) return POINTER_EDITS[index - REG_PC];
  return {COLUMN_X[index % 4], ROW_Y[index / 4]};
}

HINSTANCE Instance() { return GetModuleHandle(nullptr); }

HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

void SetFont(HWND control, int stockFont) {
  SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(stockFont)), FALSE);
}

// Empty slots are skipped, so a null handle, as GetFocus may return, gives -1 just like a foreign
// window.
int EditIndex(HWND edit) {
  for (int i = 0; i < REGISTER_COUNT; ++i)
    if (g.edits[i] && g.edits[i] == edit) return i;
  return -1;
}

void ShowHex(HWND edit, uint32_t value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  SetWindowText(edit, text);
}

void CopyText(HWND from, HWND to) {
  char text[16];
  GetWindowText(from, text, sizeof text);
  SetWindowText(to, text);
}

// An empty text passes, and LeadingHex then makes it 0.
bool IsHexText(const char* text) {
  for (const char* p = text; *p; ++p)
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
  return true;
}

// Leading hex digits, none giving 0.
uint32_t LeadingHex(const char* text) {
  // Each digit moves the earlier ones up four bits: "1F" gives 1, then 0x10 | 15 = 0x1F. After
  // toupper, a hex digit above '9' can only be A to F. A ninth digit would push the first one out.
  uint32_t value = 0;
  for (const char* p = text; std::isxdigit(static_cast<unsigned char>(*p)); ++p) {
    const int c = std::toupper(static_cast<unsigned char>(*p));
    value = value << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  return value;
}

void ShowPcLine() {
  char text[DISASM_LINE_LENGTH];
  uint32_t length = DISASM_LINE_LENGTH;
  // Reads the processor's PC, not the field, so a new PC must be set there before the call.
  DisassembleInstruction(CpuGetRegister(REG_PC), text, &length);
  SetWindowText(g.pcLine, text);
}

void RecordCommitted() {
  for (int i = 0; i < REGISTER_COUNT; ++i) {
    g.committedRegisters[i] = CpuGetRegister(i);
    g.registerChanged[i] = false;
  }
  for (int i = 0; i < FLAG_COUNT; ++i) {
    g.committedFlags[i] = CpuGetFlag(i);
    g.flagChanged[i] = false;
  }
}

void CreateChildren(HWND hwnd) {
  for (int i = 0; i < REGISTER_COUNT; ++i) {
    const Place p = EditPlace(i);
    HWND edit = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL, p.x, p.y, EDIT_WIDTH,
                               EDIT_HEIGHT, hwnd, ControlId(i), Instance(), nullptr);
    SetFont(edit, ANSI_FIXED_FONT);
    SendMessage(edit, EM_LIMITTEXT, 8, 0);
    SetWindowLongPtr(edit, GWLP_USERDATA, i);
    // Stored before the procedure is replaced, because RegisterEditProc finds its field by
    // searching g.edits.
    g.edits[i] = edit;
    g_editProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RegisterEditProc)));
  }
  for (int i = 0; i < FLAG_COUNT; ++i) {
    g.flags[i] = CreateWindowEx(0, WC_BUTTON, FLAG_TEXTS[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 440,
                                FLAG_Y[i], 100, 19, hwnd, ControlId(REGISTERS_FIRST_FLAG_ID + i), Instance(), nullptr);
    SetFont(g.flags[i], DEFAULT_GUI_FONT);
  }
  g.pcLine = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP, 140, 188, 270, 16,
                            hwnd, ControlId(-1), Instance(), nullptr);
  SetFont(g.pcLine, ANSI_FIXED_FONT);
  g.maskDisplay = CreateWindowEx(0, WC_STATIC, "7", WS_CHILD | WS_VISIBLE | SS_LEFT, 520, 79, 20, 16, hwnd,
                                 ControlId(-1), Instance(), nullptr);
  g.levelDisplay = CreateWindowEx(0, WC_STATIC, "0", WS_CHILD | WS_VISIBLE | SS_LEFT, 520, 104, 20, 16, hwnd,
                                  ControlId(-1), Instance(), nullptr);
  SetFont(g.maskDisplay, DEFAULT_GUI_FONT);
  SetFont(g.levelDisplay, DEFAULT_GUI_FONT);
  g.maskUpDown = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS, 540, 79,
                                12, 16, hwnd, ControlId(-1), Instance(), nullptr);
  // With UDS_SETBUDDYINT the control writes its position into the buddy's text, and it is that
  // text CommitRegisterEdits reads as the mask.
  SendMessage(g.maskUpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(g.maskDisplay), 0);
  SendMessage(g.maskUpDown, UDM_SETRANGE, 0, MAKELPARAM(7, 0));
  SendMessage(g.maskUpDown, UDM_SETPOS, 0, 7);
  const MemViewerSetup stack{140, 227, 206, 95, 1, 4, 0x80000, 1, 1, 0, 0};
  g.stackView = CreateMemViewer(hwnd, REGISTERS_STACK_VIEW_ID, &stack);
}

// The frame starts 6 pixels below the top so that its upper edge runs behind the caption. For
// "Registers" at (10, 10) the edge lies at y 16; the gap wipes the pixel rows 16 and 17 from x 15
// on, which are the two rows of the etched line, and the text starts at x 18. The caption is
// measured in the font already selected into dc, so the caller selects it first.
void DrawGroupBox(const char* caption, RECT rect, HDC dc) {
  rect.top += 6;
  DrawEdge(dc, &rect, EDGE_ETCHED, BF_RECT);
  rect.top -= 6;
  SIZE size{};
  GetTextExtentPoint32(dc, caption, static_cast<int>(std::strlen(caption)), &size);
  const RECT gap{rect.left + 5, rect.top + 6, rect.left + size.cx + 13, rect.top + 8};
  FillRect(dc, &gap, GetSysColorBrush(COLOR_BTNFACE));
  TextOut(dc, rect.left + 8, rect.top, caption, static_cast<int>(std::strlen(caption)));
}

void DrawLabel(HDC dc, int x, int y, const char* text) { TextOut(dc, x, y, text, static_cast<int>(std::strlen(text))); }

void PaintRegisters(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawGroupBox("Registers", RECT{10, 10, 418, 155}, dc);
  DrawGroupBox("PC/Stack Pointers", RECT{10, 165, 418, 313}, dc);
  DrawGroupBox("Status Flags", RECT{430, 10, 580, 240}, dc);
  for (int i = 0; i < REGISTER_COUNT; ++i) {
    const Place p = EditPlace(i);
    // Right-aligned to end 3 pixels before the field: the label of D1, whose field is at x 142,
    // ends at 139.
    RECT r{0, p.y + 3, p.x - 3, p.y + 3 + EDIT_HEIGHT};
    DrawText(dc, REGISTER_LABELS[i], -1, &r, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
  }
  DrawLabel(dc, 125, 188, "->");
  DrawLabel(dc, 125, 227, "->");
  DrawLabel(dc, 445, 80, "Interrupt Mask:");
  DrawLabel(dc, 445, 105, "Interrupt Level:");
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

void ForEachChild(BOOL enable) {
  if (!g.open) return;
  for (HWND edit : g.edits) EnableWindow(edit, enable);
  for (HWND box : g.flags) EnableWindow(box, enable);
  for (HWND other : {g.maskUpDown, g.maskDisplay, g.levelDisplay, g.pcLine, g.stackView}) EnableWindow(other, enable);
}

// The stack pointer fields that mirror A7 in the current mode.
int ActiveStackIndex() { return CpuGetFlag(FLAG_S) ? REG_SSP : REG_USP; }

void CheckBoxClicked(int flag) {
  // BS_AUTOCHECKBOX has already flipped the box when BN_CLICKED arrives, so this is the new state.
  const bool checked = SendMessage(g.flags[flag], BM_GETCHECK, 0, 0) == BST_CHECKED;
  CpuSetFlag(flag, checked ? 1 : 0);
  // A mode change makes A7 stand for the other stack pointer, so its field takes over that
  // pointer's text.
  if (flag == FLAG_S) CopyText(g.edits[checked ? REG_SSP : REG_USP], g.edits[REG_A7]);
}

LRESULT ColourOfControl(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  HDC dc = reinterpret_cast<HDC>(wParam);
  const int edit = EditIndex(control);
  if (edit >= 0 && edit < RED_MARKS && g.registerChanged[edit]) {
    SetTextColor(dc, RED);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The returned brush paints the control's background and has to match the colour behind the
    // text; system colour brushes must not be deleted.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  for (int i = 0; i < FLAG_COUNT; ++i) {
    if (control != g.flags[i] || !g.flagChanged[i]) continue;
    SetTextColor(dc, RED);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterRegistersClass() { g.registered = RegisterToolWindowClass(REGISTERS_CLASS_NAME, RegistersWndProc); }

void UnregisterRegistersClass() {
  UnregisterToolWindowClass(REGISTERS_CLASS_NAME);
  g.registered = false;
}

void OpenRegistersWindow() {
  if (!g.registered || g.open) return;
  // Comes before the creation, because WM_CREATE runs RefreshRegisters, which compares against
  // these values.
  RecordCommitted();
  CreateToolWindow(REGISTERS_CLASS_NAME, REGISTERS_TITLE, CFG_REGISTERS_X, CFG_REGISTERS_Y, REGISTERS_CLIENT_WIDTH,
                   REGISTERS_CLIENT_HEIGHT);
  if (!g.open) return;
  SetFocus(g.edits[REG_D0]);
  if (CpuIsRunning()) DisableRegistersWindow();
}

void CloseRegistersWindow() {
  if (g.open) SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(g.window), 0);
}

bool IsRegistersWindowOpen() { return g.open; }
HWND GetRegistersWindow() { return g.window; }
void EnableRegistersWindow() { ForEachChild(TRUE); }
void DisableRegistersWindow() { ForEachChild(FALSE); }

// Overwrites the text of the fields, even one being edited; since setting the text clears an
// edit's modified flag, a later loss of focus doesn't commit it. Differences are only added to the
// marks here; clearing them is left to RecordCommitted and CommitRegisterEdits.
void RefreshRegisters() {
  if (!g.open) return;
  for (int i = 0; i < REGISTER_COUNT; ++i) {
    const uint32_t v = CpuGetRegister(i);
    ShowHex(g.edits[i], v, "%08x");
    if (v != g.committedRegisters[i]) g.registerChanged[i] = true;
    InvalidateRect(g.edits[i], nullptr, TRUE);
  }
  for (int i = 0; i < FLAG_COUNT; ++i) {
    const int32_t v = CpuGetFlag(i);
    SendMessage(g.flags[i], BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
    if (v != g.committedFlags[i]) {
      g.flagChanged[i] = true;
      InvalidateRect(g.flags[i], nullptr, TRUE);
    }
  }
  ShowPcLine();
  char digit[16];
  std::snprintf(digit, sizeof digit, "%d", CpuGetIntMask());
  SetWindowText(g.maskDisplay, digit);
  std::snprintf(digit, sizeof digit, "%d", CpuGetIntLevel());
  SetWindowText(g.levelDisplay, digit);
  ViewerSetTop(g.stackView, CpuGetRegister(REG_A7));
}

void CommitRegisterEdits() {
  if (!g.open || CpuIsRunning()) return;
  // Otherwise a value just typed into A7 would be overwritten from the
  // stale SSP or USP field below.
  if (EditIndex(GetFocus()) >= 0) CommitRegisterEdit(GetFocus());
  char text[12];
  // A7 (15) is written before SSP (17) and USP (18), so the field of the active stack pointer has
  // the last word. That is why its text and A7's must agree by now.
  for (int i = 0; i < REGISTER_COUNT; ++i) {
    GetWindowText(g.edits[i], text, sizeof text);
    const uint32_t v = LeadingHex(text);
    CpuSetRegister(i, v);
    g.registerChanged[i] = false;
    g.committedRegisters[i] = v;
    InvalidateRect(g.edits[i], nullptr, TRUE);
  }
  for (int i = 0; i < FLAG_COUNT; ++i) {
    CpuSetFlag(i, SendMessage(g.flags[i], BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    g.flagChanged[i] = false;
    g.committedFlags[i] = CpuGetFlag(i);
    InvalidateRect(g.flags[i], nullptr, TRUE);
  }
  GetWindowText(g.maskDisplay, text, sizeof text);
  // For 0 to 7, the range of the up-down control, hex and decimal readings agree.
  CpuSetIntMask(static_cast<int32_t>(LeadingHex(text)));
}

void CommitRegisterEdit(HWND edit) {
  const int index = EditIndex(edit);
  if (index < 0) return;
  char text[12];
  GetWindowText(edit, text, 9);
  // A text with a character that isn't a hex digit leaves both register and field untouched. An
  // accepted one is rewritten as eight digits, 1F as 0000001F, before the copies below are taken
  // from it.
  if (!IsHexText(text)) return;
  const uint32_t value = LeadingHex(text);
  ShowHex(edit, value, "%08X");
  CpuSetRegister(index, value);
  const bool supervisor = CpuGetFlag(FLAG_S) != 0;
  switch (index) {
    case REG_A7:
      CopyText(edit, g.edits[ActiveStackIndex()]);
      ViewerSetTop(g.stackView, value);
      break;
    case REG_PC:
      ShowPcLine();
      RefreshDisassembly();
      break;
    case REG_SSP:
    case REG_USP:
      // True for the stack pointer of the current mode: SSP with S set, or USP with S clear, where
      // both sides are false. The other one changes without touching A7 or the stack view.
      if ((index == REG_SSP) == supervisor) {
        CopyText(edit, g.edits[REG_A7]);
        ViewerSetTop(g.stackView, value);
      }
      break;
    default: break;
  }
}

// Null for an index out of range, and also while the window is closed, when the handles are null.
HWND GetRegisterEdit(int index) { return index >= 0 && index < REGISTER_COUNT ? g.edits[index] : nullptr; }
HWND GetFlagCheckBox(int index) { return index >= 0 && index < FLAG_COUNT ? g.flags[index] : nullptr; }
HWND GetRegistersMaskDisplay() { return g.maskDisplay; }
HWND GetRegistersLevelDisplay() { return g.levelDisplay; }
HWND GetRegistersPcLine() { return g.pcLine; }
HWND GetRegistersStackView() { return g.stackView; }
bool IsRegisterMarkedChanged(int index) { return index >= 0 && index < REGISTER_COUNT && g.registerChanged[index]; }
bool IsFlagMarkedChanged(int index) { return index >= 0 && index < FLAG_COUNT && g.flagChanged[index]; }

LRESULT CALLBACK RegisterEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = EditIndex(hwnd);
  // WM_DESTROY of the window empties g.edits while the edits still exist; messages they get after
  // that pass straight to the edit class.
  if (index < 0) return CallWindowProc(g_editProc, hwnd, msg, wParam, lParam);
  if (msg == WM_KILLFOCUS) {
    // No return follows: the edit class must also see the loss of focus to remove its caret.
    if (SendMessage(hwnd, EM_GETMODIFY, 0, 0)) CommitRegisterEdit(hwnd);
  } else if (msg == WM_PASTE) {
    PasteIntoField(hwnd, g_editProc, 16);
    return 0;
  } else if (msg == WM_CHAR) {
    const int c = static_cast<int>(wParam);
    if (c == '\r') {
      CommitRegisterEdit(hwnd);
      return 0;
    }
    if (c == '\t') {
      CommitRegisterEdit(hwnd);
      const bool back = (GetKeyState(VK_SHIFT) & KEY_STATE_DOWN) != 0;
      // Adding 18 steps back without a negative remainder: from D0, 18 % 19 = 18 leads to USP;
      // forward from USP, 19 % 19 = 0 returns to D0.
      SetFocus(g.edits[(index + (back ? REGISTER_COUNT - 1 : 1)) % REGISTER_COUNT]);
      return 0;
    }
    if (!FieldPassesCharacter(c, 16)) return 0;
  }
  return CallWindowProc(g_editProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK RegistersWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      g.window = hwnd;
      // Must be set before RefreshRegisters, which does nothing while open is false; the children
      // must exist by then too, as it writes to them.
      g.open = true;
      CreateChildren(hwnd);
      RefreshRegisters();
      UpdateMenuState(GetFrameWindow());
      return 0;
    case WM_PAINT: PaintRegisters(hwnd); return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && id >= REGISTERS_FIRST_FLAG_ID && id < REGISTERS_FIRST_FLAG_ID + FLAG_COUNT)
        CheckBoxClicked(id - REGISTERS_FIRST_FLAG_ID);
      return 0;
    }
    // A disabled edit sends WM_CTLCOLORSTATIC in place of WM_CTLCOLOREDIT, so changed fields reach
    // ColourOfControl in that state too.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return ColourOfControl(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
      SetFocus(g.edits[REG_D0]);
      UpdateMenuState(GetFrameWindow());
      return 0;
    case WM_CLOSE:
      ActivateNextToolWindow(hwnd);
      CloseRegistersWindow();
      return 0;
    case WM_DESTROY:
      // The last edits are committed while the child controls still exist and open is still true;
      // a window destroyed during a run commits nothing.
      CommitRegisterEdits();
      for (HWND& edit : g.edits) edit = nullptr;
      for (HWND& box : g.flags) box = nullptr;
      g.maskDisplay = g.maskUpDown = g.levelDisplay = g.pcLine = g.stackView = nullptr;
      g.window = nullptr;
      g.open = false;
      UpdateMenuState(GetFrameWindow());
      return 0;
    case WM_EXITSIZEMOVE: StoreToolWindowPosition(hwnd, CFG_REGISTERS_X, CFG_REGISTERS_Y); return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}
