// Every dialog of the workbench shows where the focus is once Tab has moved
// it: each button, check box, radio button and combo box that Tab reaches
// draws a mark it did not have before the keyboard was used.
#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support/focus_marks.h"
#include "test_support/test_pictures.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/tests/workbench_fixture.h"

namespace {

bool DrawsAFocusMark(HWND control) {
  char name[16] = "";
  GetClassName(control, name, sizeof name);
  return std::string(name) == WC_BUTTON || std::string(name) == WC_COMBOBOX;
}

// The dialog's keys as its own loop takes them, with the dialog's keys first.
void Pump(HWND dialog) {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (IsDialogMessage(dialog, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

TEST_F(WorkbenchTest, TabShowsTheFocusMarkInEveryDialog) {
  Start();
  std::vector<std::string> unmarked, withoutAMark;
  Win32SetModalResponder([&](ModalRecord& shown) {
    shown.answer = IDCANCEL;
    if (shown.kind != ModalKind::DIALOG || !shown.window) return;
    HWND dialog = shown.window;
    Win32WidgetOf(dialog)->activateWindow();
    QCoreApplication::processEvents();
    std::vector<HWND> stops;
    std::vector<QWidget*> watched;
    for (HWND c = GetNextDlgTabItem(dialog, nullptr, FALSE);
         c && std::find(stops.begin(), stops.end(), c) == stops.end(); c = GetNextDlgTabItem(dialog, c, FALSE)) {
      stops.push_back(c);
      if (DrawsAFocusMark(c)) watched.push_back(Win32WidgetOf(c));
    }
    const FocusTour tour = TabRound(
        watched, static_cast<int>(stops.size()), [dialog] { Pump(dialog); },
        [&shown, dialog](int stop) {
          Win32GrabClient(dialog).save(QString::fromStdString(
              TestPicturePath("dialog_focus/" + shown.caption + " " + std::to_string(stop) + ".png")));
        });
    for (const std::string& caption : Captions(tour.unmarked)) unmarked.push_back(shown.caption + ": " + caption);
    if (tour.marked.empty()) withoutAMark.push_back(shown.caption);
    EndDialog(dialog, IDCANCEL);
  });
  for (WORD command :
       {CMD_RESET_PARAMETERS, CMD_ABOUT, CMD_SHOW_DEVICES, CMD_SET_BREAKPOINT, CMD_FILL_MEMORY, CMD_CLEAR_MEMORY,
        CMD_COPY_MEMORY_BLOCK, CMD_FIND_VALUE, CMD_SHOW_ADDRESS, CMD_USER_INTERRUPT, CMD_ASSEMBLE_FILE})
    Command(command);
  EXPECT_EQ(unmarked, std::vector<std::string>{});
  EXPECT_EQ(withoutAMark, std::vector<std::string>{}) << "every dialog has a button";
}

}  // namespace
