/*
 * Keeps one MDI child window with a disassembly viewer and three ways to choose its first address:
 * a hex field, an up-down and the Use PC button. The field goes through CommitDisasmFromEdit, the
 * other two through ShowFrom, which brings field and viewer to the same address. All handles live
 * in the file-wide g, filled during WM_CREATE and reset in WM_DESTROY. After a command,
 * RefreshDisassembly hands the viewer the present PC without itself setting the top address.
 */
#include "simulator/workbench/disasm_window.h"

#include <cstring>

#include "simulator/config/config.h"
#include "simulator/core/cpu.h"
#include "simulator/core/debug_access.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/entry_field.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/tool_window.h"
#include "simulator/workbench/viewer_control.h"

namespace {

constexpr DisasmViewerSetup VIEWER_SETUP{0, 30, 500, 351, 20, {}};
// The up-down never leaves RAM; a typed address is not limited.
constexpr uint32_t HIGHEST_TOP = 0x7FFFF;
constexpr const char* FROM_LABEL = "Disassemble from:";

struct DisassemblyState {
  bool registered = false;
  bool open = false;
  HWND window = nullptr;
  HWND fromEdit = nullptr;
  HWND viewer = nullptr;
  HWND usePc = nullptr;
  HWND upDown = nullptr;
};

DisassemblyState g;

HINSTANCE Instance() { return GetModuleHandle(nullptr); }
HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

void CreateChildren(HWND hwnd) {
  g.fromEdit =
      CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL,
                     100, 5, 72, 19, hwnd, ControlId(-1), Instance(), nullptr);
  // The field is given its commit function while g.viewer is still null, which is why
  // CommitDisasmFromEdit tests the viewer before using it.
  SetupHexField(g.fromEdit, CommitDisasmFromEdit);
  ShowFieldValue(g.fromEdit, FIELD_ADDRESS, CpuGetRegister(REG_PC));
  g.viewer = CreateDisasmViewer(hwnd, DISASSEMBLY_VIEWER_ID, &VIEWER_SETUP);
  SetFocus(g.viewer);
  ViewerSetTop(g.viewer, CpuGetRegister(REG_PC));
  ViewerSetCurrent(g.viewer, CpuGetRegister(REG_PC));
  g.usePc = CreateWindowEx(0, WC_BUTTON, "Use PC", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 200, 4, 72, 21,
                           hwnd, ControlId(DISASSEMBLY_USE_PC_ID), Instance(), nullptr);
  SendMessage(g.usePc, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  g.upDown = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE, 172, 5, 12, 19, hwnd,
                            ControlId(DISASSEMBLY_UPDOWN_ID), Instance(), nullptr);
  // MAKELPARAM takes the upper limit first, so the range is 0 to 2 and the position below starts
  // in its middle. With the upper limit above the lower one, the up arrow gives a positive iDelta,
  // which UpDownStep turns into a higher address.
  SendMessage(g.upDown, UDM_SETRANGE, 0, MAKELPARAM(2, 0));
  SendMessage(g.upDown, UDM_SETPOS, 0, 1);
}

void ShowFrom(uint32_t top) {
  ShowFieldValue(g.fromEdit, FIELD_ADDRESS, top);
  // The commit already moves the viewer when the field's text is accepted; the call after it sets
  // the top in either case.
  CommitDisasmFromEdit(g.fromEdit);
  ViewerSetTop(g.viewer, top);
}

// Each notification moves the top by one byte, so a listing can start
// inside an instruction; the control's own position is never read.
LRESULT UpDownStep(const NMUPDOWN& change) {
  // The step starts from what the viewer shows, so an address typed but not yet committed has no
  // effect on it.
  uint32_t top = ViewerGetTop(g.viewer);
  if (change.iDelta > 0) {
    // A nonzero result refuses the step. An address typed beyond RAM can still be stepped down:
    // from 0x90000 the up arrow does nothing, while the down arrow goes to 0x8FFFF.
    if (top >= HIGHEST_TOP) return 1;
    ++top;
  } else {
    // Without this, stepping down from 0 would wrap to 0xFFFFFFFF.
    if (top == 0) return 1;
    --top;
  }
  ShowFrom(top);
  return 0;
}

void PaintLabel(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  TextOut(dc, 10, 8, FROM_LABEL, static_cast<int>(std::strlen(FROM_LABEL)));
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

void EnableChildren(BOOL enable) {
  // Run and stop call this whether or not the window exists; while it is closed the handles are
  // null.
  if (!g.open) return;
  for (HWND child : {g.viewer, g.fromEdit, g.usePc, g.upDown}) EnableWindow(child, enable);
}

}  // namespace

void RegisterDisassemblyClass() { g.registered = RegisterToolWindowClass(DISASSEMBLY_CLASS_NAME, DisassemblyWndProc); }

void UnregisterDisassemblyClass() {
  UnregisterToolWindowClass(DISASSEMBLY_CLASS_NAME);
  g.registered = false;
}

void OpenDisassemblyWindow() {
  if (!g.registered || g.open) return;
  CreateToolWindow(DISASSEMBLY_CLASS_NAME, DISASSEMBLY_TITLE, CFG_DISASSEMBLY_X, CFG_DISASSEMBLY_Y,
                   DISASSEMBLY_CLIENT_WIDTH, DISASSEMBLY_CLIENT_HEIGHT);
  // WM_CREATE has set g.open by now if the window was made. One opened during a run starts gray,
  // like those that were open when the run began.
  if (g.open && CpuIsRunning()) DisableDisassemblyWindow();
}

void CloseDisassemblyWindow() {
  // Destruction comes back as WM_DESTROY, which resets g, so nothing is cleared here.
  if (g.open) SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(g.window), 0);
}

bool IsDisassemblyWindowOpen() { return g.open; }
HWND GetDisassemblyWindow() { return g.window; }
HWND GetDisassemblyViewer() { return g.viewer; }
HWND GetDisassemblyFromEdit() { return g.fromEdit; }
void EnableDisassemblyWindow() { EnableChildren(TRUE); }
void DisableDisassemblyWindow() { EnableChildren(FALSE); }

void RefreshDisassembly() {
  // During a run the viewer keeps the address it had, so a caller that stops the processor must do
  // so before refreshing.
  if (g.open && !CpuIsRunning()) ViewerSetCurrent(g.viewer, CpuGetRegister(REG_PC));
}

void CommitDisasmFromEdit(HWND edit) {
  uint32_t top = 0;
  // When CommitField fails, top is not used and the listing stays where it is.
  if (CommitField(edit, FIELD_ADDRESS, &top) && g.viewer) ViewerSetTop(g.viewer, top);
}

LRESULT CALLBACK DisassemblyWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      g.window = hwnd;
      // Set before the children are created, so that calls which test g.open already treat the
      // window as open.
      g.open = true;
      CreateChildren(hwnd);
      UpdateMenuState(GetFrameWindow());
      return 0;
    case WM_PAINT: PaintLabel(hwnd); return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Sender and code are both checked before lParam is read as an NMUPDOWN, because other
      // notifications carry other structures behind the same header.
      if (header->hwndFrom == g.upDown && header->code == UDN_DELTAPOS)
        return UpDownStep(*reinterpret_cast<const NMUPDOWN*>(lParam));
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == DISASSEMBLY_USE_PC_ID && HIWORD(wParam) == BN_CLICKED) {
        ShowFrom(CpuGetRegister(REG_PC));
      } else if (LOWORD(wParam) == DISASSEMBLY_VIEWER_ID && HIWORD(wParam) == VN_CHANGED) {
        // A change reported by the viewer may concern breakpoints, so the breakpoints window and
        // the menu items that depend on them are brought up to date.
        RefreshBreakpointList();
        UpdateMenuState(GetFrameWindow());
      }
      return 0;
    case WM_SETFOCUS: UpdateMenuState(GetFrameWindow()); return 0;
    case WM_CLOSE:
      // Done while hwnd still exists, since the next call destroys it.
      ActivateNextToolWindow(hwnd);
      CloseDisassemblyWindow();
      return 0;
    case WM_DESTROY:
      // The viewer is not named here; it goes with its parent when the system destroys the
      // remaining children.
      for (HWND child : {g.usePc, g.fromEdit, g.upDown}) DestroyWindow(child);
      // Keeps the registration, without which OpenDisassemblyWindow would refuse to open the
      // window again.
      g = DisassemblyState{g.registered};
      UpdateMenuState(GetFrameWindow());
      return 0;
    // Sent once when a drag ends, so the position is stored then and not at each step of the move.
    case WM_EXITSIZEMOVE: StoreToolWindowPosition(hwnd, CFG_DISASSEMBLY_X, CFG_DISASSEMBLY_Y); return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}
