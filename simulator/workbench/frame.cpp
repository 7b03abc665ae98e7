// The frame window, its status bar and the menu state.
#include "simulator/workbench/frame.h"

#include <algorithm>
#include <cstdio>

#include "simulator/config/config.h"
#include "simulator/core/breakpoint_list.h"
#include "simulator/core/cpu.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/commands.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/source_editor.h"

namespace {

// Set while the frame handles WM_CREATE and null again after WM_NCDESTROY; the getters give null
// outside that span.
HWND FrameWindow = nullptr;
HWND MdiClient = nullptr;
HWND StatusBar = nullptr;

// Reads back the codes OnDestroy saves: 1 minimised, 2 maximised, 0 otherwise.
int ShowCommandOf(int showState) {
  switch (showState) {
    case 1: return SW_SHOWMINIMIZED;
    case 2: return SW_SHOWMAXIMIZED;
    default: return SW_SHOWNORMAL;
  }
}

void OnCreate(HWND hwnd, HINSTANCE instance) {
  // Stored here because CreateWindowEx has not returned yet, and calls made while the frame is
  // being built may ask for it.
  FrameWindow = hwnd;
  // Created without a size; OnSize gives the bar and the MDI client their places.
  StatusBar = CreateWindowEx(0, STATUSCLASSNAME, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd,
                             reinterpret_cast<HMENU>(static_cast<uintptr_t>(STATUS_BAR_ID)), instance, nullptr);
  // The MDI client lists its children in this submenu and numbers them from MDI_FIRST_CHILD_ID.
  CLIENTCREATESTRUCT client = {GetSubMenu(GetMenu(hwnd), MENU_POS_WINDOW), MDI_FIRST_CHILD_ID};
  MdiClient =
      CreateWindowEx(WS_EX_CLIENTEDGE, MDICLIENT_CLASS, nullptr,
                     WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | MDIS_ALLCHILDSTYLES, 0, 0,
                     0, 0, hwnd, nullptr, instance, &client);
  ShowWindow(MdiClient, SW_SHOW);
  UpdateMenuState(hwnd);
}

void OnSize(WPARAM wParam, LPARAM lParam) {
  // The bar resizes itself on this message, so it must come before its height is measured.
  SendMessage(StatusBar, WM_SIZE, wParam, lParam);
  RECT bar{};
  GetClientRect(StatusBar, &bar);
  // The client area above the bar: a height of 600 with a bar of 20 leaves 580.
  MoveWindow(MdiClient, 0, 0, bar.right, HIWORD(static_cast<uintptr_t>(lParam)) - bar.bottom, TRUE);
}

void OnDestroy(HWND hwnd) {
  // The window still exists during WM_DESTROY, so its show state can be read.
  ConfigSet(CFG_SHOW_STATE, IsIconic(hwnd) ? 1 : IsZoomed(hwnd) ? 2 : 0);
  ConfigSet(CFG_REGISTERS_OPEN, IsRegistersWindowOpen() ? 1 : 0);
  ConfigSet(CFG_MEMORY_OPEN, IsMemoryWindowOpen() ? 1 : 0);
  ConfigSet(CFG_DISASSEMBLY_OPEN, IsDisassemblyWindowOpen() ? 1 : 0);
  ConfigSet(CFG_BREAKPOINTS_OPEN, IsBreakpointsWindowOpen() ? 1 : 0);
  PostQuitMessage(0);
}

// Saves the client size but the outer position, as CalcWindowRect expects them. Saving the outer
// size would add the borders again at each start and make the frame grow.
void OnExitSizeMove(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  ConfigSet(CFG_FRAME_WIDTH, client.right - client.left);
  ConfigSet(CFG_FRAME_HEIGHT, client.bottom - client.top);
  ConfigSet(CFG_FRAME_LEFT, outer.left);
  ConfigSet(CFG_FRAME_TOP, outer.top);
}

UINT GrayedIf(bool grayed) { return grayed ? MF_GRAYED : MF_ENABLED; }

}  // namespace

void CalcWindowRect(RECT* out, DWORD style, DWORD exStyle, int left, int top, int clientWidth, int clientHeight) {
  RECT r = {0, 0, clientWidth, clientHeight};
  // The rectangle grows outward from 0,0, so left and top turn negative and the outer size is the
  // difference: -8, -50, 648, 488 gives 656 x 538.
  AdjustWindowRectEx(&r, style, TRUE, exStyle);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // On a screen 1920 wide, a width of 656 centres at 960 - 328 = 632. A position of exactly -1
  // cannot be asked for.
  out->left = left == -1 ? GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2 : left;
  out->top = top == -1 ? GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2 : top;
  out->right = width;
  out->bottom = height;
}

namespace {

// A saved frame is brought within the screen's work area: a size or place
// from a hand-edited or foreign file would otherwise be taken as it stands (a
// frame of 40000 x 40000 pixels asks for gigabytes of window memory).
RECT RestoredFrameRect() {
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  const int areaWidth = std::max(0, static_cast<int>(area.right - area.left));
  const int areaHeight = std::max(0, static_cast<int>(area.bottom - area.top));
  RECT r{};
  CalcWindowRect(&r, FRAME_STYLE, 0, ConfigGet(CFG_FRAME_LEFT), ConfigGet(CFG_FRAME_TOP),
                 std::clamp(ConfigGet(CFG_FRAME_WIDTH), 0, areaWidth),
                 std::clamp(ConfigGet(CFG_FRAME_HEIGHT), 0, areaHeight));
  // The client size was limited before borders and caption were added, so the outer size can still
  // be too large: in an area 1920 wide, a saved 40000 becomes 1920, then perhaps 1936, and here
  // 1920 again.
  r.right = std::min<int>(r.right, areaWidth);
  r.bottom = std::min<int>(r.bottom, areaHeight);
  // right holds the width, so area.right - r.right is the last position that keeps the frame
  // inside. The limits above keep that bound from falling below area.left, which std::clamp
  // requires.
  r.left = std::clamp<int>(r.left, area.left, area.right - r.right);
  r.top = std::clamp<int>(r.top, area.top, area.bottom - r.bottom);
  return r;
}

}  // namespace

HWND CreateFrameWindow(HINSTANCE instance) {
  const RECT r = RestoredFrameRect();
  WNDCLASS wc{};
  wc.lpfnWndProc = FrameWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_TAVRIN));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = MAKEINTRESOURCE(IDR_MAIN_MENU);
  wc.lpszClassName = FRAME_CLASS_NAME;
  RegisterClass(&wc);

  HWND frame = CreateWindowEx(0, FRAME_CLASS_NAME, FRAME_TITLE, FRAME_STYLE, r.left, r.top, r.right, r.bottom, nullptr,
                              nullptr, instance, nullptr);
  ShowWindow(frame, ShowCommandOf(ConfigGet(CFG_SHOW_STATE)));
  SetForegroundWindow(frame);
  SetFocus(frame);
  UpdateStatusBar();
  return frame;
}

void DestroyFrameWindow() { DestroyWindow(FrameWindow); }

HWND GetFrameWindow() { return FrameWindow; }
HWND GetMdiClient() { return MdiClient; }
HWND GetStatusBar() { return StatusBar; }

void UpdateStatusBar() {
  int reason = STOP_NONE;
  int detail = 0;
  // What detail means depends on the reason: an address for a breakpoint, a number for an
  // exception.
  CpuGetStopStatus(&reason, &detail);
  char text[96];
  switch (reason) {
    case STOP_NONE:
      std::snprintf(text, sizeof text, "%s", CpuIsRunning() ? "Processor Running" : "Processor Ready");
      break;
    case STOP_BREAKPOINT:
      std::snprintf(text, sizeof text, "Breakpoint at 0x%08X", static_cast<unsigned>(detail));
      break;
    case STOP_EXCEPTION_BREAK: std::snprintf(text, sizeof text, "Exception number %d", detail); break;
    case STOP_INSTRUCTION:
      std::snprintf(text, sizeof text, "Processer halted, press F3 to perform a System Reset");
      break;
    case STOP_DOUBLE_FAULT:
      std::snprintf(text, sizeof text, "Bus error during exception processing, press F3 to perform a System Reset");
      break;
    default: std::snprintf(text, sizeof text, "Unknown status"); break;
  }
  // The status bar keeps its own copy of the text, so a local buffer will do.
  SendMessage(StatusBar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void UpdateMenuState(HWND frame) {
  HMENU menu = GetMenu(frame);
  CheckMenuItem(menu, CMD_WINDOW_REGISTERS, IsRegistersWindowOpen() ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(menu, CMD_WINDOW_MEMORY, IsMemoryWindowOpen() ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(menu, CMD_WINDOW_DISASSEMBLY, IsDisassemblyWindowOpen() ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(menu, CMD_WINDOW_BREAKPOINTS, IsBreakpointsWindowOpen() ? MF_CHECKED : MF_UNCHECKED);
  EnableMenuItem(menu, CMD_CLEAR_ALL_BREAKPOINTS, GrayedIf(BpCount() == 0));
  if (CpuIsRunning()) {
    // The item keeps its ID and changes only its text, so the same command both starts and stops a
    // run.
    ModifyMenu(menu, CMD_RUN, MF_BYCOMMAND | MF_STRING, CMD_RUN, "Stop\tF2");
    for (UINT id : {CMD_STEP, CMD_STEP_OVER, CMD_RESTORE_DEFAULT_STATE, CMD_LOAD_PROGRAM})
      EnableMenuItem(menu, id, MF_GRAYED);
    // These popups are reached by position, as they carry no command ID.
    EnableMenuItem(menu, MENU_POS_MEMORY, MF_BYPOSITION | MF_GRAYED);
    EnableMenuItem(menu, MENU_POS_BREAKPOINTS, MF_BYPOSITION | MF_GRAYED);
  } else {
    // ModifyMenu leaves the item enabled, so it has to come before Run is grayed below.
    ModifyMenu(menu, CMD_RUN, MF_BYCOMMAND | MF_STRING, CMD_RUN, "Run\tF2");
    EnableMenuItem(menu, CMD_RESTORE_DEFAULT_STATE, MF_ENABLED);
    EnableMenuItem(menu, CMD_LOAD_PROGRAM, MF_ENABLED);
    EnableMenuItem(menu, MENU_POS_MEMORY, MF_BYPOSITION | MF_ENABLED);
    EnableMenuItem(menu, MENU_POS_BREAKPOINTS, MF_BYPOSITION | MF_ENABLED);
    int reason = STOP_NONE;
    CpuGetStopStatus(&reason, nullptr);
    // After these two stops only a reset gets the processor going, so stepping and running are
    // grayed.
    const bool waitsForReset = reason == STOP_INSTRUCTION || reason == STOP_DOUBLE_FAULT;
    for (UINT id : {CMD_STEP, CMD_STEP_OVER, CMD_RUN}) EnableMenuItem(menu, id, GrayedIf(waitsForReset));
  }
  HWND editor = GetActiveEditor();
  // The null test comes first, so IsEditorModified is asked only about an existing editor.
  EnableMenuItem(menu, CMD_SAVE_SOURCE, GrayedIf(!editor || !IsEditorModified(editor)));
  EnableMenuItem(menu, MENU_POS_EDIT, MF_BYPOSITION | GrayedIf(!editor));
  EnableMenuItem(menu, CMD_CLOSE_SOURCE, GrayedIf(!editor));
  EnableMenuItem(menu, CMD_SAVE_SOURCE_AS, GrayedIf(!editor));
  if (editor) UpdateUndoMenuItem(editor, menu);
  // Changes to the bar's own entries show only once it is redrawn.
  DrawMenuBar(frame);
}

LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: OnCreate(hwnd, reinterpret_cast<LPCREATESTRUCT>(lParam)->hInstance); return 0;
    // Not passed on: DefFrameProc would stretch the MDI client over the whole client area and
    // cover the status bar.
    case WM_SIZE: OnSize(wParam, lParam); return 0;
    case WM_CLOSE:
      CloseRegistersWindow();
      CloseMemoryWindow();
      CloseDisassemblyWindow();
      CloseBreakpointsWindow();
      // The message ends here either way, as the default handling would destroy the frame even
      // when CloseAllSourceWindows returns false.
      if (CloseAllSourceWindows()) DestroyFrameWindow();
      return 0;
    case WM_DESTROY: OnDestroy(hwnd); return 0;
    // The frame's last message. Child windows are destroyed after WM_DESTROY, so the handles stay
    // valid for them until here.
    case WM_NCDESTROY:
      FrameWindow = MdiClient = StatusBar = nullptr;
      return DefFrameProc(hwnd, nullptr, msg, wParam, lParam);
    case WM_EXITSIZEMOVE: OnExitSizeMove(hwnd); return 0;
    case WM_COMMAND:
      // 0 is a menu choice and 1 an accelerator; higher codes are control notifications.
      // DefFrameProc gets the command as well, because it activates the child picked in the Window
      // menu.
      if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1) DispatchCommand(hwnd, wParam, lParam);
      return DefFrameProc(hwnd, MdiClient, msg, wParam, lParam);
    default: return DefFrameProc(hwnd, MdiClient, msg, wParam, lParam);
  }
}
