// Every caption of every window and dialog the workbench creates fits its
// control in the font it is drawn with.
#include <string>
#include <vector>

#include <QLineEdit>

#include "test_support/caption_fit.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/resources/resources.h"
#include "simulator/workbench/tests/workbench_fixture.h"

namespace {

// Gathers misfit descriptions from three passes into one list: the frame with its tool windows
// open, each dialog resource created bare, and the dialogs as their commands open them. This
// procedure handles no message, so the bare dialogs keep the texts of their resources. The list is
// compared only at the end, so one run reports all misfits found.
INT_PTR CALLBACK LeaveAlone(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Edit fields of a dialog limited to a few characters.
void CheckFields(HWND dialog, std::vector<std::string>& misfits) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[16] = "";
    GetClassName(child, name, sizeof name);
    const auto limit = static_cast<int>(SendMessage(child, EM_GETLIMITTEXT, 0, 0));
    auto* field = qobject_cast<QLineEdit*>(Win32WidgetOf(child));
    // Only edit controls backed by a QLineEdit and limited to 16 characters or fewer are measured;
    // longer texts may scroll.
    if (std::string(name) != WC_EDIT || !field || limit > 16) continue;
    if (std::string misfit = FieldTooNarrow(*field, limit); !misfit.empty()) misfits.push_back(misfit);
  }
}

bool Checked(WORD command) { return GetMenuState(GetMenu(GetFrameWindow()), command, MF_BYCOMMAND) & MF_CHECKED; }

TEST_F(WorkbenchTest, EveryCaptionFitsItsControl) {
  Start();
  // Skips windows that are already open, as their menu check marks show.
  for (WORD window : {CMD_WINDOW_REGISTERS, CMD_WINDOW_MEMORY, CMD_WINDOW_DISASSEMBLY, CMD_WINDOW_BREAKPOINTS})
    if (!Checked(window)) Command(window);
  ASSERT_TRUE(FrameWidget());
  std::vector<std::string> misfits = CaptionsThatDoNotFit(*FrameWidget());
  for (const DialogResource& dialog : WorkbenchResources().dialogs) {
    HWND hwnd =
        CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(dialog.id), GetFrameWindow(), LeaveAlone, 0);
    ASSERT_TRUE(hwnd) << "dialog " << dialog.id;
    ASSERT_TRUE(Win32WidgetOf(hwnd));
    for (std::string& misfit : CaptionsThatDoNotFit(*Win32WidgetOf(hwnd))) misfits.push_back(misfit);
    // Comes after the measuring, because the widget belongs to the dialog window.
    DestroyWindow(hwnd);
  }
  // The dialogs again as their commands open them, with their fields set up.
  Win32SetModalResponder([&misfits](ModalRecord& shown) {
    if (shown.kind == ModalKind::DIALOG && shown.window) {
      if (QWidget* widget = Win32WidgetOf(shown.window))
        for (std::string& misfit : CaptionsThatDoNotFit(*widget)) misfits.push_back(misfit);
      CheckFields(shown.window, misfits);
      // Ends the dialog so that the command which opened it can return and the next one can run.
      EndDialog(shown.window, IDCANCEL);
    }
    shown.answer = IDCANCEL;
  });
  for (WORD command :
       {CMD_RESET_PARAMETERS, CMD_ABOUT, CMD_SHOW_DEVICES, CMD_SET_BREAKPOINT, CMD_FILL_MEMORY, CMD_CLEAR_MEMORY,
        CMD_COPY_MEMORY_BLOCK, CMD_FIND_VALUE, CMD_SHOW_ADDRESS, CMD_USER_INTERRUPT, CMD_ASSEMBLE_FILE})
    Command(command);
  EXPECT_EQ(misfits, std::vector<std::string>{});
}

}  // namespace
