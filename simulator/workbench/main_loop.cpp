// Program start-up, the message loop and shutdown.
#include "simulator/workbench/main_loop.h"

#include "simulator/config/config.h"
#include "simulator/core/cpu.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/resources/resources.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/device_host.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/find_dialog.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/source_editor.h"
#include "simulator/workbench/viewer_control.h"

namespace {

HACCEL Accelerators = nullptr;

// The filters first: the Find dialog's own keys, the MDI system keys, then
// the frame's accelerators.
void FilterAndDispatch(MSG* msg) {
  // A true result means the message has been dealt with; dispatching it too would handle it twice.
  if (HWND find = GetFindDialog(); find && IsDialogMessage(find, msg)) return;
  if (TranslateMDISysAccel(GetMdiClient(), msg)) return;
  if (TranslateAccelerator(GetFrameWindow(), Accelerators, msg)) return;
  TranslateMessage(msg);
  DispatchMessage(msg);
}

}  // namespace

void OnCpuStopped(int reason, int) {
  // These stops last until a reset, so the tool windows are disabled, while the editors become
  // usable after any stop.
  if (reason == STOP_INSTRUCTION || reason == STOP_DOUBLE_FAULT) {
    DisableRegistersWindow();
    DisableMemoryWindow();
    DisableBreakpointsWindow();
    DisableDisassemblyWindow();
  } else {
    EnableRegistersWindow();
    EnableMemoryWindow();
    EnableBreakpointsWindow();
    EnableDisassemblyWindow();
  }
  EnableEditors();
  RefreshRegisters();
  RefreshMemory();
  RefreshBreakpointList();
  RefreshDisassembly();
  UpdateStatusBar();
  // Comes after the windows have been enabled or disabled and refreshed, so the menu reflects the
  // final state.
  UpdateMenuState(GetFrameWindow());
}

// The order matters: the settings are loaded before the frame, which takes its place and size from
// them, and the window classes are registered before the remembered tool windows are opened.
void WorkbenchStart(HINSTANCE instance) {
  const INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  RegisterWorkbenchResources(instance);
  ConfigLoad();
  CreateFrameWindow(instance);
  CpuInit();
  CpuSetStopCallback(OnCpuStopped);
  RegisterRegistersClass();
  RegisterMemoryClass();
  RegisterBreakpointsClass();
  RegisterDisassemblyClass();
  RegisterEditorClass();
  RegisterMemViewerClass();
  RegisterDisasmViewerClass();
  UpdateStatusBar();
  LoadDeviceDlls();
  if (ConfigGet(CFG_REGISTERS_OPEN)) OpenRegistersWindow();
  if (ConfigGet(CFG_MEMORY_OPEN)) OpenMemoryWindow();
  if (ConfigGet(CFG_DISASSEMBLY_OPEN)) OpenDisassemblyWindow();
  if (ConfigGet(CFG_BREAKPOINTS_OPEN)) OpenBreakpointsWindow();
  Accelerators = LoadAccelerators(instance, MAKEINTRESOURCE(IDR_ACCELERATORS));
}

bool MainLoopTurn(int* exitCode) {
  MSG msg;  // filled by the queue whenever a message is taken
  // During a run the queue is only peeked at, and the processor advances one CpuRunStep whenever
  // it is empty, so input such as Stop goes first. Otherwise GetMessage waits and the program uses
  // no processor time.
  if (CpuIsRunning()) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      CpuRunStep();
      return true;
    }
    // PeekMessage hands WM_QUIT over like any message, whereas GetMessage reports it by returning
    // 0, so only this branch has to test for it.
    if (msg.message == WM_QUIT) {
      *exitCode = static_cast<int>(msg.wParam);
      return false;
    }
  } else if (!GetMessage(&msg, nullptr, 0, 0)) {
    *exitCode = static_cast<int>(msg.wParam);
    return false;
  }
  FilterAndDispatch(&msg);
  return true;
}

int MainLoopRun() {
  int exitCode = 0;
  // The turn does all the work; the exit code is set by the turn that returns false.
  while (MainLoopTurn(&exitCode)) {
  }
  return exitCode;
}

// Undoes the start in roughly reverse order: the device DLLs go before the processor, and the
// classes in the opposite order of their registration.
void WorkbenchShutdown() {
  DestroyAcceleratorTable(Accelerators);
  Accelerators = nullptr;
  UnloadDeviceDlls();
  UnregisterDisasmViewerClass();
  UnregisterMemViewerClass();
  UnregisterEditorClass();
  UnregisterDisassemblyClass();
  UnregisterBreakpointsClass();
  UnregisterMemoryClass();
  UnregisterRegistersClass();
  CpuShutdown();
  // Saved last, so that settings stored up to this point are written, such as the show state
  // OnDestroy records.
  ConfigSave();
}
