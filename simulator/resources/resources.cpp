// Menu 102, accelerator table 103 and icon 104.
#include "simulator/resources/resources.h"

#include <array>

#include "platform/win32/user.h"
#include "simulator/resources/dialog_templates.h"
#include "simulator/resources/resource_ids.h"

namespace {

// Fixed at depth 1, so it can separate items directly under a menu bar popup but not items in a
// nested one.
constexpr MenuTemplateItem SEPARATOR = {1, nullptr, 0, MF_SEPARATOR};

// The tree is written flat: the first number is the depth, and a row belongs to the nearest popup
// above it that is one level shallower. AutoVector is a popup at depth 1, its levels are at depth
// 2, and User Interrupt returns to depth 1. The text after a tab only displays a shortcut; the key
// itself works through ACCELERATORS or the focused window.
constexpr MenuTemplateItem MAIN_MENU[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "Load &Program\tCtrl+P", CMD_LOAD_PROGRAM, 0},
    SEPARATOR,
    {1, "New Source...\tCtrl+N", CMD_NEW_SOURCE, 0},
    {1, "Open Source...\tCtrl+O", CMD_OPEN_SOURCE, 0},
    {1, "Close Source\tCtrl+W", CMD_CLOSE_SOURCE, 0},
    SEPARATOR,
    {1, "Save Source\tCtrl+S", CMD_SAVE_SOURCE, 0},
    {1, "Save Source As...", CMD_SAVE_SOURCE_AS, 0},
    SEPARATOR,
    {1, "E&xit", CMD_EXIT, 0},

    {0, "&Edit", 0, MF_POPUP},
    {1, "&Undo\tCtrl+Z", CMD_EDIT_UNDO, 0},
    SEPARATOR,
    {1, "Cu&t\tCtrl+X", CMD_EDIT_CUT, 0},
    {1, "&Copy\tCtrl+C", CMD_EDIT_COPY, 0},
    {1, "&Paste\tCtrl+V", CMD_EDIT_PASTE, 0},
    {1, "Delete\tDel", CMD_EDIT_DELETE, 0},
    SEPARATOR,
    {1, "Select &All\tCtrl+A", CMD_SELECT_ALL, 0},
    SEPARATOR,
    {1, "&Find...\tCtrl+F", CMD_FIND, 0},
    {1, "Find &Next\tCtrl+G", CMD_FIND_NEXT, 0},

    {0, "&CPU", 0, MF_POPUP},
    {1, "&Step\tF1", CMD_STEP, 0},
    {1, "Step &Over\tShift+F1", CMD_STEP_OVER, 0},
    {1, "&Run\tF2", CMD_RUN, 0},
    SEPARATOR,
    {1, "Restore &Default State", CMD_RESTORE_DEFAULT_STATE, 0},
    {1, "Set Reset Parameters...", CMD_RESET_PARAMETERS, 0},

    {0, "&Memory", 0, MF_POPUP},
    {1, "&Fill...", CMD_FILL_MEMORY, 0},
    {1, "&Clear...", CMD_CLEAR_MEMORY, 0},
    {1, "Copy &Block...", CMD_COPY_MEMORY_BLOCK, 0},
    SEPARATOR,
    {1, "&Find...\tCtrl+Shift+F", CMD_FIND_VALUE, 0},
    {1, "Find &Next...\tCtrl+Shift+G", CMD_FIND_NEXT_VALUE, 0},
    SEPARATOR,
    {1, "&Show Address...", CMD_SHOW_ADDRESS, 0},

    {0, "&Interrupts", 0, MF_POPUP},
    {1, "System &Reset\tF3", CMD_SYSTEM_RESET, 0},
    {1, "&AutoVector", 0, MF_POPUP},
    {2, "Level &1", CMD_AUTOVECTOR_1, 0},
    {2, "Level &2", CMD_AUTOVECTOR_2, 0},
    {2, "Level &3", CMD_AUTOVECTOR_3, 0},
    {2, "Level &4", CMD_AUTOVECTOR_4, 0},
    {2, "Level &5", CMD_AUTOVECTOR_5, 0},
    {2, "Level &6", CMD_AUTOVECTOR_6, 0},
    {2, "Level &7", CMD_AUTOVECTOR_7, 0},
    {1, "User &Interrupt...", CMD_USER_INTERRUPT, 0},

    {0, "&Breakpoints", 0, MF_POPUP},
    {1, "Set &Breakpoint...\tCtrl+B", CMD_SET_BREAKPOINT, 0},
    {1, "&Toggle Breakpoint\tF4", CMD_TOGGLE_BREAKPOINT, 0},
    {1, "Clear All Breakpoints", CMD_CLEAR_ALL_BREAKPOINTS, 0},

    {0, "&Devices", 0, MF_POPUP},
    {1, "&Show Available Devices...", CMD_SHOW_DEVICES, 0},
    SEPARATOR,

    {0, "&Assembler", 0, MF_POPUP},
    {1, "Assemble File...", CMD_ASSEMBLE_FILE, 0},

    {0, "&Window", 0, MF_POPUP},
    {1, "CPU &Registers\tCtrl+R", CMD_WINDOW_REGISTERS, 0},
    {1, "&Memory\tCtrl+M", CMD_WINDOW_MEMORY, 0},
    {1, "&Disassembly\tCtrl+D", CMD_WINDOW_DISASSEMBLY, 0},
    {1, "&Breakpoints", CMD_WINDOW_BREAKPOINTS, 0},

    {0, "About", 0, MF_POPUP},
    {1, "About TAVRIN...", CMD_ABOUT, 0},
};

// FVIRTKEY is needed for FCONTROL to count, and it makes the key a virtual-key code; for letters
// that code equals the capital, so 'B' can be written directly.
constexpr BYTE CTRL = FVIRTKEY | FCONTROL;

// Modifiers must match exactly, which keeps Ctrl+F apart from Ctrl+Shift+F. The Edit menu's
// Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A and Del have no row here, so they reach the focused
// window as ordinary keys.
constexpr ACCEL ACCELERATORS[] = {
    {CTRL, 'B', CMD_SET_BREAKPOINT},
    {FVIRTKEY, VK_F4, CMD_TOGGLE_BREAKPOINT},
    {FVIRTKEY, VK_F2, CMD_RUN},
    {FVIRTKEY, VK_F1, CMD_STEP},
    {FVIRTKEY | FSHIFT, VK_F1, CMD_STEP_OVER},
    {CTRL, 'W', CMD_CLOSE_SOURCE},
    {CTRL, 'P', CMD_LOAD_PROGRAM},
    {CTRL, 'N', CMD_NEW_SOURCE},
    {CTRL, 'O', CMD_OPEN_SOURCE},
    {CTRL, 'S', CMD_SAVE_SOURCE},
    {FVIRTKEY, VK_F3, CMD_SYSTEM_RESET},
    {CTRL | FSHIFT, 'F', CMD_FIND_VALUE},
    {CTRL | FSHIFT, 'G', CMD_FIND_NEXT_VALUE},
    {CTRL, 'D', CMD_WINDOW_DISASSEMBLY},
    {CTRL, 'E', CMD_NO_ACTION},
    {CTRL, 'M', CMD_WINDOW_MEMORY},
    {CTRL, 'R', CMD_WINDOW_REGISTERS},
    {CTRL, 'F', CMD_FIND},
    {CTRL, 'G', CMD_FIND_NEXT},
};

// The icon: a chip in a dual-in-line package seen from above, pins on its
// long sides and the index notch at its top, on a clear ground.
constexpr int ICON_SIZE = 32;
// Colours are 0xAARRGGBB, the layout icon_png.cpp reads as ARGB32; a zero top byte is fully
// transparent and 0xFF opaque.
constexpr uint32_t CLEAR = 0x00000000;
constexpr uint32_t BODY = 0xFF2B2F3A;
constexpr uint32_t BODY_EDGE = 0xFF111318;
constexpr uint32_t PIN = 0xFFC9CED6;
constexpr uint32_t NOTCH = 0xFF5A6070;
constexpr uint32_t MARK = 0xFFE8B030;

constexpr uint32_t IconPixel(int x, int y) {
  const bool inBody = x >= 8 && x <= 23 && y >= 2 && y <= 29;
  if (inBody) {
    const int dx = x - 16;
    const int dy = y - 2;
    // A half disc of radius 3 around (16, 2), cut off after three rows: x 13 to 19 on the first,
    // 14 to 18 on the next two. It is tested before the edge so that it replaces the edge colour
    // in the top row.
    if (dy <= 2 && dx * dx + dy * dy <= 9 && x >= 13 && x <= 19) return NOTCH;
    if (x == 8 || x == 23 || y == 2 || y == 29) return BODY_EDGE;
    // A bright square as the die's mark.
    if (x >= 12 && x <= 19 && y >= 12 && y <= 19) return (x == 12 || x == 19 || y == 12 || y == 19) ? MARK : BODY;
    return BODY;
  }
  // Two rows of pin, then two of gap: y 4 and 5, 8 and 9, up to 24 and 25, six pins a side. The
  // bounds matter, as the remainder is also below 2 for y under 4, and y 28 would start a seventh
  // pin.
  const bool pinRow = (y - 4) % 4 < 2 && y >= 4 && y <= 27;
  // The two ranges mirror each other and touch the body's edges at x 8 and 23.
  if (pinRow && ((x >= 3 && x <= 7) || (x >= 24 && x <= 28))) return PIN;
  return CLEAR;
}

// Pixels are stored row by row from the top, so (3, 4) lands at 4 * 32 + 3 = 131.
constexpr std::array<uint32_t, ICON_SIZE * ICON_SIZE> MakeIcon() {
  std::array<uint32_t, ICON_SIZE * ICON_SIZE> pixels{};
  for (int y = 0; y < ICON_SIZE; ++y)
    for (int x = 0; x < ICON_SIZE; ++x) pixels[static_cast<size_t>(y * ICON_SIZE + x)] = IconPixel(x, y);
  return pixels;
}

// Computed at compile time and kept at namespace scope, so the pixels outlast the icon entry that
// refers to them.
constexpr auto ICON_PIXELS = MakeIcon();

const MenuResource MENUS[] = {{IDR_MAIN_MENU, MAIN_MENU}};
const AcceleratorResource ACCELERATOR_TABLES[] = {{IDR_ACCELERATORS, ACCELERATORS}};
const IconResource ICONS[] = {{IDI_TAVRIN, ICON_SIZE, ICON_SIZE, ICON_PIXELS}};
// Must follow the tables it gathers. WorkbenchDialogTemplates is not constexpr, so this may be
// initialised at run time; static initialisers in other files should not rely on it.
const ResourceSet RESOURCES = {MENUS, ACCELERATOR_TABLES, WorkbenchDialogTemplates(), ICONS};

}  // namespace

// Returns the same object on every call; the caller does not own it.
const ResourceSet& WorkbenchResources() { return RESOURCES; }

void RegisterWorkbenchResources(HINSTANCE instance) { RegisterResources(instance, RESOURCES); }
