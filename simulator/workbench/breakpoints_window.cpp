/*
 * Keeps one MDI child window that lists the breakpoints, with its handles and selected row in the
 * file-wide g. Opening it sends WM_CREATE, which marks g open and builds the controls; from then
 * on RefreshBreakpointList rebuilds the rows from the breakpoint list, in BpGetNth order, so a row
 * number is also a breakpoint index. A button click reaches ButtonClicked through WM_COMMAND and
 * acts on the breakpoint at g.selected. WM_DESTROY puts g back to its closed state, and the
 * refresh and enable calls do nothing until the next opening.
 */
#include "simulator/workbench/breakpoints_window.h"

#include <cstring>

#include "simulator/config/config.h"
#include "simulator/core/breakpoints.h"
#include "simulator/core/cpu.h"
#include "simulator/workbench/breakpoint_dialog.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/entry_field.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/tool_window.h"

namespace {

constexpr int TAB_STOP_DLUS = 16;

struct BreakpointsState {
  bool registered = false;
  bool open = false;
  HWND window = nullptr;
  HWND list = nullptr;
  HWND clear = nullptr;
  HWND edit = nullptr;
  // Both the list row and the index given to BpGetNth. It may lie past the end after breakpoints
  // are removed, until RefreshBreakpointList pulls it back.
  int selected = 0;
};

BreakpointsState g;

HINSTANCE Instance() { return GetModuleHandle(nullptr); }
HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

void SetGuiFont(HWND control) {
  SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

HWND CreateButton(HWND parent, const char* text, int id, int x) {
  HWND button = CreateWindowEx(0, WC_BUTTON, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, 130, 64, 22,
                               parent, ControlId(id), Instance(), nullptr);
  SetGuiFont(button);
  return button;
}

void CreateChildren(HWND hwnd) {
  g.list = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTBOX, "",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS, 5, 25, 350,
                          100, hwnd, ControlId(BREAKPOINTS_LIST_ID), Instance(), nullptr);
  SetGuiFont(g.list);
  const int tabStop = TAB_STOP_DLUS;
  // With a count of 1 the stops repeat every 16 dialog units, so the tab in a row moves on to the
  // first multiple of 16 past the address.
  SendMessage(g.list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
  g.clear = CreateButton(hwnd, "Clear", BREAKPOINTS_CLEAR_ID, 216);
  g.edit = CreateButton(hwnd, "Edit", BREAKPOINTS_EDIT_ID, 292);
}

void SetChildrenEnabled(bool enabled) {
  if (!g.open) return;
  for (HWND child : {g.list, g.clear, g.edit}) EnableWindow(child, enabled ? TRUE : FALSE);
}

void PaintHeadings(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (auto [x, text] : {std::pair{9, "Break at:"}, std::pair{78, "Condition:"}})
    TextOut(dc, x, 7, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

void ButtonClicked(int id) {
  // Null when the selected index has no breakpoint, and the click is then ignored. After the
  // removal below, bp must not be read again, as its entry is gone from the list.
  const Breakpoint* bp = BpGetNth(g.selected);
  if (!bp) return;
  if (id == BREAKPOINTS_CLEAR_ID) {
    BpRemove(bp->address);
    RefreshBreakpointList();
  } else {
    EditBreakpoint(GetMdiClient(), bp);
  }
  RefreshDisassembly();
  // Clear All must gray once the last one is gone.
  UpdateMenuState(GetFrameWindow());
}

}  // namespace

void RegisterBreakpointsClass() { g.registered = RegisterToolWindowClass(BREAKPOINTS_CLASS_NAME, BreakpointsWndProc); }

void UnregisterBreakpointsClass() {
  UnregisterToolWindowClass(BREAKPOINTS_CLASS_NAME);
  g.registered = false;
}

void OpenBreakpointsWindow() {
  if (!g.registered || g.open) return;
  g.selected = 0;
  // WM_CREATE runs inside this call and sets g.open, so a false g.open afterwards means that no
  // window was made.
  CreateToolWindow(BREAKPOINTS_CLASS_NAME, BREAKPOINTS_TITLE, CFG_BREAKPOINTS_X, CFG_BREAKPOINTS_Y,
                   BREAKPOINTS_CLIENT_WIDTH, BREAKPOINTS_CLIENT_HEIGHT);
  if (!g.open) return;
  SetFocus(g.list);
  if (CpuIsRunning()) DisableBreakpointsWindow();
}

void CloseBreakpointsWindow() {
  // The MDI client destroys the child, which brings WM_DESTROY to BreakpointsWndProc; g is reset
  // there and not here.
  if (g.open) SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(g.window), 0);
}

bool IsBreakpointsWindowOpen() { return g.open; }
HWND GetBreakpointsWindow() { return g.window; }
HWND GetBreakpointsList() { return g.list; }
HWND GetBreakpointsClearButton() { return g.clear; }
HWND GetBreakpointsEditButton() { return g.edit; }
// Despite its name this grays the controls when the list is empty or the processor runs, so a
// refresh during a run can call it without making the buttons usable.
void EnableBreakpointsWindow() { SetChildrenEnabled(BpCount() != 0 && !CpuIsRunning()); }
void DisableBreakpointsWindow() { SetChildrenEnabled(false); }

std::string BreakpointRowText(const Breakpoint& bp) {
  std::string condition = "Always";
  if (bp.conditional) {
    // The stored operand and relation index the name tables directly, so they must lie in 0 to 20
    // and 0 to 7. A flag operand has no value to compare with, so its row ends after the relation.
    condition = std::string(BreakpointOperandNames[bp.operand]) + " " + BreakpointRelationNames[bp.relation] + " ";
    if (!IsFlagOperand(bp.operand)) condition += FieldText(FieldFormOfSize(bp.size), static_cast<uint32_t>(bp.value));
  }
  return FieldText(FIELD_ADDRESS, bp.address) + "\t" + condition;
}

void RefreshBreakpointList() {
  if (!g.open) return;
  // This also drops the list box's selection, which is why it is set again from g.selected at the
  // end.
  SendMessage(g.list, LB_RESETCONTENT, 0, 0);
  const int n = BpCount();
  if (n == 0) {
    DisableBreakpointsWindow();
    return;
  }
  EnableBreakpointsWindow();
  for (int i = 0; i < n; ++i)
    SendMessage(g.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(BreakpointRowText(*BpGetNth(i)).c_str()));
  // Clearing the last of three rows leaves selected at 2 with n at 2, so it becomes 1. Clearing an
  // earlier row keeps the number, which now means the breakpoint that followed.
  if (g.selected >= n) g.selected = n - 1;
  SendMessage(g.list, LB_SETCURSEL, static_cast<WPARAM>(g.selected), 0);
}

LRESULT CALLBACK BreakpointsWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      g.window = hwnd;
      // Must be set before RefreshBreakpointList below, which returns at once while g.open is
      // false and would leave the new list empty.
      g.open = true;
      CreateChildren(hwnd);
      RefreshBreakpointList();
      UpdateMenuState(GetFrameWindow());
      return 0;
    case WM_PAINT: PaintHeadings(hwnd); return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == BREAKPOINTS_LIST_ID && HIWORD(wParam) == LBN_SELCHANGE) {
        const auto row = static_cast<int>(SendMessage(g.list, LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL gives -1 when no row is selected; the former selection is then kept.
        if (row >= 0) g.selected = row;
      } else if ((id == BREAKPOINTS_CLEAR_ID || id == BREAKPOINTS_EDIT_ID) && HIWORD(wParam) == BN_CLICKED) {
        ButtonClicked(id);
      }
      return 0;
    }
    case WM_SETFOCUS: UpdateMenuState(GetFrameWindow()); return 0;
    case WM_CLOSE:
      ActivateNextToolWindow(hwnd);
      CloseBreakpointsWindow();
      return 0;
    case WM_DESTROY:
      for (HWND child : {g.list, g.clear, g.edit}) DestroyWindow(child);
      // Only the class registration outlives the window. The menu is updated after this, so that
      // it sees the window as closed.
      g = BreakpointsState{g.registered};
      UpdateMenuState(GetFrameWindow());
      return 0;
    case WM_EXITSIZEMOVE: StoreToolWindowPosition(hwnd, CFG_BREAKPOINTS_X, CFG_BREAKPOINTS_Y); return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}
