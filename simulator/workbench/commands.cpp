// The command table: what each menu command and accelerator does.
#include "simulator/workbench/commands.h"

#include "simulator/core/breakpoints.h"
#include "simulator/core/cpu.h"
#include "simulator/core/debug_access.h"
#include "simulator/core/exceptions.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/about_dialog.h"
#include "simulator/workbench/assembler_dialog.h"
#include "simulator/workbench/breakpoint_dialog.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/device_host.h"
#include "simulator/workbench/devices_dialog.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/load_program.h"
#include "simulator/workbench/memory_dialogs.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/reset_params_dialog.h"
#include "simulator/workbench/show_address_dialog.h"
#include "simulator/workbench/source_editor.h"
#include "simulator/workbench/user_interrupt_dialog.h"

namespace {

// One past the last RAM byte, 0x7FFFF.
constexpr uint32_t RAM_END = 0x80000;
// A count, so the register numbers run from 0 to 18.
constexpr int32_t REGISTER_COUNT = 19;

// Everything a command may have changed; the tool windows join this as
// they are built.
void FullRefresh() {
  RefreshRegisters();
  RefreshMemory();
  RefreshBreakpointList();
  RefreshDisassembly();
  UpdateStatusBar();
}

void EnableToolWindows() {
  EnableRegistersWindow();
  EnableMemoryWindow();
  EnableBreakpointsWindow();
  EnableDisassemblyWindow();
}

void DisableToolWindows() {
  DisableRegistersWindow();
  DisableMemoryWindow();
  DisableBreakpointsWindow();
  DisableDisassemblyWindow();
}

// The window itself is asked each time, so one closed by its own close box is opened by the next
// command.
void ToggleWindow(bool (*isOpen)(), void (*open)(), void (*close)()) {
  if (isOpen()) close();
  else open();
}

// After a command that changed RAM.
void RefreshMemoryViews() {
  RefreshMemory();
  RefreshDisassembly();
}

// After a command that changed the breakpoints.
void RefreshBreakpointViews() {
  RefreshBreakpointList();
  RefreshDisassembly();
}

// One command both starts and stops, depending on what the processor is doing at that moment.
void RunOrStop() {
  if (CpuIsRunning()) {
    // The stop comes before the refresh and the enabling: RefreshDisassembly skips its work during
    // a run, and EnableBreakpointsWindow would keep its controls gray.
    CpuStop();
    FullRefresh();
    EnableToolWindows();
  } else {
    DisableToolWindows();
    // Register edits are committed before the start, so that the run begins with them.
    CommitRegisterEdits();
    CpuStart();
    RefreshMemory();
    // While the processor runs, this lists the breakpoints with their controls still gray and
    // leaves the disassembly as it is.
    RefreshBreakpointViews();
    UpdateStatusBar();
  }
}

void RestoreDefaultState() {
  const int answer = MessageBox(GetMdiClient(),
                                "This will reset the chip, clear memory and clear all breakpoints.\n"
                                "Do you wish to continue?",
                                "Restore Default State", MB_OKCANCEL | MB_ICONQUESTION);
  // Closing the box or choosing Cancel leaves registers, memory and breakpoints untouched.
  if (answer != IDOK) return;
  for (int32_t r = 0; r < REGISTER_COUNT; ++r) CpuSetRegister(r, 0);
  // Breakpoints go before RAM is cleared. As the Clear All command notes, a breakpoint can have a
  // word in memory, and taking it out later could write into bytes already zeroed.
  BpRemoveAll();
  for (uint32_t a = 0; a < RAM_END; ++a) MemPokeByte(a, 0);
  // The reset follows the loops, so that any register or memory byte it sets is not zeroed again.
  CpuReset();
  FullRefresh();
  // The command may come while the windows are gray from a run. The breakpoints window stays gray
  // even so, as its enable call finds no breakpoints.
  EnableToolWindows();
}

// The vector number is the base plus the level, so level 3 asks for vector base + 3 at priority 3,
// and the base itself belongs to none of levels 1 to 7.
void RequestAutovector(uint8_t level) { CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + level, level); }

}  // namespace

void DispatchCommand(HWND frame, WPARAM command, LPARAM) {
  // For WM_COMMAND the high word tells a menu choice from an accelerator; dropping it sends both
  // to the same case.
  switch (LOWORD(command)) {
    case CMD_EXIT:
      // As the close box does, every changed source is asked about first; the
      // tool windows stay open for the next start.
      if (CloseAllSourceWindows()) DestroyFrameWindow();
      break;
    case CMD_WINDOW_REGISTERS: ToggleWindow(IsRegistersWindowOpen, OpenRegistersWindow, CloseRegistersWindow); break;
    case CMD_WINDOW_MEMORY: ToggleWindow(IsMemoryWindowOpen, OpenMemoryWindow, CloseMemoryWindow); break;
    case CMD_WINDOW_DISASSEMBLY:
      ToggleWindow(IsDisassemblyWindowOpen, OpenDisassemblyWindow, CloseDisassemblyWindow);
      break;
    case CMD_WINDOW_BREAKPOINTS:
      ToggleWindow(IsBreakpointsWindowOpen, OpenBreakpointsWindow, CloseBreakpointsWindow);
      break;
    case CMD_LOAD_PROGRAM:
      // Committed before the load, so that an edit still pending cannot later replace a register
      // that the load has set.
      CommitRegisterEdits();
      LoadProgramCommand(frame);
      FullRefresh();
      break;
    case CMD_STEP:
      CommitRegisterEdits();
      CpuStep();
      FullRefresh();
      break;
    case CMD_STEP_OVER:
      CommitRegisterEdits();
      CpuStepOver();
      FullRefresh();
      break;
    case CMD_RUN: RunOrStop(); break;
    case CMD_RESTORE_DEFAULT_STATE: RestoreDefaultState(); break;
    // A null breakpoint means a new one at PC. The dialog refreshes the list and the disassembly
    // itself on OK, so no refresh follows here.
    case CMD_SET_BREAKPOINT: EditBreakpoint(GetMdiClient(), nullptr); break;
    case CMD_TOGGLE_BREAKPOINT:
      BpToggle(CpuGetRegister(REG_PC));
      RefreshBreakpointViews();
      break;
    case CMD_CLEAR_ALL_BREAKPOINTS:
      // Step Over's hidden breakpoint goes too, or its word would stay behind.
      BpRemoveAll();
      RefreshBreakpointViews();
      break;
    case CMD_FILL_MEMORY:
      // The outcome is not looked at, so the views are redrawn even when the command changed
      // nothing; the two commands below do the same.
      FillMemoryCommand(GetMdiClient());
      RefreshMemoryViews();
      break;
    case CMD_CLEAR_MEMORY:
      ClearMemoryCommand(GetMdiClient());
      RefreshMemoryViews();
      break;
    case CMD_COPY_MEMORY_BLOCK:
      CopyMemoryBlockCommand(GetMdiClient());
      RefreshMemoryViews();
      break;
    case CMD_FIND_VALUE: FindValueCommand(GetMdiClient()); break;
    case CMD_FIND_NEXT_VALUE: FindNextValueCommand(); break;
    case CMD_SHOW_ADDRESS: ShowAddressCommand(GetMdiClient()); break;
    case CMD_SYSTEM_RESET:
      // Unlike Restore Default State, this asks nothing and does not itself zero registers or RAM
      // or remove breakpoints.
      CpuReset();
      EnableToolWindows();
      FullRefresh();
      break;
    case CMD_AUTOVECTOR_1: RequestAutovector(1); break;
    case CMD_AUTOVECTOR_2: RequestAutovector(2); break;
    case CMD_AUTOVECTOR_3: RequestAutovector(3); break;
    case CMD_AUTOVECTOR_4: RequestAutovector(4); break;
    case CMD_AUTOVECTOR_5: RequestAutovector(5); break;
    case CMD_AUTOVECTOR_6: RequestAutovector(6); break;
    case CMD_AUTOVECTOR_7: RequestAutovector(7); break;
    case CMD_USER_INTERRUPT: ShowUserInterruptDialog(GetMdiClient()); break;
    case CMD_RESET_PARAMETERS: ShowResetParamsDialog(GetMdiClient()); break;
    case CMD_ABOUT: ShowAboutDialog(); break;
    case CMD_SHOW_DEVICES: ShowDevicesDialog(GetMdiClient()); break;
    case CMD_NEW_SOURCE: NewSourceWindow(); break;
    case CMD_OPEN_SOURCE: OpenSourceFile(); break;
    case CMD_SAVE_SOURCE:
    case CMD_SAVE_SOURCE_AS:
    case CMD_CLOSE_SOURCE:
    case CMD_EDIT_UNDO:
    case CMD_EDIT_CUT:
    case CMD_EDIT_COPY:
    case CMD_EDIT_PASTE:
    case CMD_EDIT_DELETE:
    case CMD_SELECT_ALL:
    case CMD_FIND:
    // All the source commands share this call, and the id passed along tells the editor which one
    // was chosen.
    case CMD_FIND_NEXT: ActiveEditorCommand(LOWORD(command)); break;
    case CMD_ASSEMBLE_FILE: ShowAssemblerDialog(GetMdiClient()); break;
    default: break;
  }
  // Device commands form a range, not single cases, so they pass through the default above to
  // here. Command 10003 gives n = 3, the menuIndex the host stored when it added the item; a
  // number that no entry has does nothing.
  if (const WORD id = LOWORD(command); id >= CMD_DEVICE_BASE && id <= CMD_DEVICE_LAST)
    ToggleDeviceWindow(id - CMD_DEVICE_BASE);
  // The frame may be gone after Exit.
  if (IsWindow(frame)) UpdateMenuState(frame);
}
