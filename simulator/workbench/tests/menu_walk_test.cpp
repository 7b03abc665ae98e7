// Every item of the main menu and every entry of the accelerator table,
// chosen in turn in a running workbench: each one must change something a
// user can see (the frame's client, the menu, or a dialog or box opening)
// or be grayed where it stands.
#include <QClipboard>
#include <QImage>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/core/breakpoints.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/resources/resources.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/find_dialog.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/source_editor.h"
#include "simulator/workbench/tests/workbench_fixture.h"

namespace {

constexpr uint16_t NOP = 0x4E71;
constexpr uint16_t BRA_BACK_4 = 0x60FC;

struct MenuCommand {
  UINT id;
  std::vector<int> path;  // popup positions down to the item's menu
};

// The menu's commands as it stands, popup by popup.
void CollectCommands(HMENU menu, std::vector<int> path, std::vector<MenuCommand>* out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      std::vector<int> deeper = path;
      deeper.push_back(i);
      CollectCommands(sub, deeper, out);
    } else if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1)) {
      out->push_back({id, path});
    }
  }
}

// Everything of the menu a user can see: each item's text, check mark and
// graying, popups included.
void DescribeMenu(HMENU menu, std::ostringstream* out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = "";
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    *out << text << ':' << GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) << ';';
    if (HMENU sub = GetSubMenu(menu, i)) DescribeMenu(sub, out);
  }
}

int QtKeyOf(WORD virtualKey) {
  if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 11) return Qt::Key_F1 + (virtualKey - VK_F1);
  return Qt::Key_A + (virtualKey - 'A');
}

class MenuWalkTest : public WorkbenchTest {
 protected:
  // Each window is looked at on its own, since they overlap. What a command
  // leaves for later counts as seen too: an interrupt request shows in the
  // registers window at the next step, a copy at the next paste.
  struct Scene {
    std::vector<QImage> windows;
    std::string menu;
    size_t modals;
    int topLevels;
    int32_t pendingLevel;
    std::string editor;
    DWORD selectionStart;
    DWORD selectionEnd;
    QString clipboard;
    bool operator==(const Scene&) const = default;
  };

  Scene Look() {
    std::ostringstream menu;
    DescribeMenu(GetMenu(GetFrameWindow()), &menu);
    std::vector<QImage> windows;
    HWND editor = GetActiveEditor();
    for (HWND w : {GetFrameWindow(), GetRegistersWindow(), GetMemoryWindow(), GetDisassemblyWindow(),
                   GetBreakpointsWindow(), editor})
      windows.push_back(Win32GrabClient(w));
    int topLevels = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) topLevels += w->isVisible() ? 1 : 0;
    DWORD start = 0;
    DWORD end = 0;
    if (editor)
      SendMessage(GetEditorControl(editor), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                  reinterpret_cast<LPARAM>(&end));
    return {windows,
            menu.str(),
            Win32ModalLog().size(),
            topLevels,
            CpuGetIntLevel(),
            editor ? EditorText(editor) : "",
            start,
            end,
            QApplication::clipboard()->text()};
  }

  bool Grayed(const MenuCommand& c) {
    HMENU menu = GetMenu(GetFrameWindow());
    for (int position : c.path) {
      if (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) return true;
      menu = GetSubMenu(menu, position);
    }
    return (GetMenuState(menu, c.id, MF_BYCOMMAND) & MF_GRAYED) != 0;
  }

  // The same starting point for every command: stopped, the four tool
  // windows open so that the processor's state shows, and either no source
  // window or one with a change that can be undone and a selection.
  void SetScene() {
    if (CpuIsRunning()) Command(CMD_RUN);
    if (HWND find = GetFindDialog()) DestroyWindow(find);
    if (!IsRegistersWindowOpen()) OpenRegistersWindow();
    if (!IsMemoryWindowOpen()) OpenMemoryWindow();
    if (!IsDisassemblyWindowOpen()) OpenDisassemblyWindow();
    if (!IsBreakpointsWindowOpen()) OpenBreakpointsWindow();
    while (GetEditorCount() > (withEditor_ ? 1 : 0)) DestroyWindow(GetEditorRecord(0)->window);
    if (withEditor_) {
      if (!GetActiveEditor()) NewSourceWindow();
      HWND edit = GetEditorControl(GetActiveEditor());
      SetWindowText(edit, "abc def");
      SendMessage(edit, EM_SETSEL, 0, 3);
      SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xyz"));
      SendMessage(edit, EM_SETSEL, 0, 3);
      SetFocus(edit);
    }
    QApplication::clipboard()->setText("clip");
    UpdateMenuState(GetFrameWindow());
    Turns(100);
  }

  // Runs one command and files it as grayed, visible or inert.
  template <typename Act>
  void Try(const std::string& name, bool grayed, Act act) {
    SetScene();
    if (grayed) {
      grayed_.insert(name);
      return;
    }
    const Scene before = Look();
    act();
    Turns(100);
    if (Look() == before) inert_.push_back(name);
  }

  // The whole menu but Exit, then the whole accelerator table.
  void Walk() {
    std::vector<MenuCommand> commands;
    SetScene();
    CollectCommands(GetMenu(GetFrameWindow()), {}, &commands);
    ASSERT_FALSE(commands.empty());
    for (const MenuCommand& c : commands) {
      if (c.id == CMD_EXIT || (c.id >= MDI_FIRST_CHILD_ID && c.id < CMD_DEVICE_BASE)) continue;
      Try("menu " + std::to_string(c.id), Grayed(c), [&] { Command(static_cast<WORD>(c.id)); });
    }
    for (const ACCEL& a : WorkbenchResources().accelerators.front().entries) {
      // An accelerator is grayed with its menu item, or with the popup that
      // holds it.
      bool grayed = false;
      for (const MenuCommand& c : commands)
        if (c.id == a.cmd) grayed = Grayed(c);
      Qt::KeyboardModifiers mods;
      if (a.fVirt & FCONTROL) mods |= Qt::ControlModifier;
      if (a.fVirt & FSHIFT) mods |= Qt::ShiftModifier;
      Try("key " + std::to_string(a.cmd), grayed, [&] { Press(QtKeyOf(a.key), mods); });
    }
  }

  bool withEditor_ = false;
  std::set<std::string> grayed_;
  std::vector<std::string> inert_;
};

TEST_F(MenuWalkTest, EveryMenuItemAndAcceleratorChangesWhatShowsOrIsGrayed) {
  Start();
  Program(0x1000, {NOP, NOP, NOP, BRA_BACK_4});
  // Dialogs are cancelled and boxes answered with their last button, once
  // each dialog has been seen to open centred over its owner.
  Win32SetModalResponder([](ModalRecord& r) {
    if (r.kind == ModalKind::MESSAGE_BOX) {
      r.answer = (r.flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
      return;
    }
    if (r.kind != ModalKind::DIALOG) return;
    HWND owner = r.caption == "About TAVRIN" ? GetFrameWindow() : GetMdiClient();
    RECT d{};
    RECT o{};
    GetWindowRect(r.window, &d);
    GetWindowRect(owner, &o);
    EXPECT_NEAR((d.left + d.right) / 2, (o.left + o.right) / 2, 1) << r.caption;
    EXPECT_NEAR((d.top + d.bottom) / 2, (o.top + o.bottom) / 2, 1) << r.caption;
    SendMessage(r.window, WM_COMMAND, IDCANCEL, 0);
  });

  Walk();
  // With no source window the editing commands are the grayed ones.
  for (UINT id :
       {CMD_CLOSE_SOURCE, CMD_SAVE_SOURCE, CMD_SAVE_SOURCE_AS, CMD_EDIT_UNDO, CMD_EDIT_DELETE, CMD_FIND, CMD_FIND_NEXT})
    EXPECT_TRUE(grayed_.count("menu " + std::to_string(id))) << id;
  for (UINT id : {CMD_CLOSE_SOURCE, CMD_SAVE_SOURCE, CMD_FIND, CMD_FIND_NEXT})
    EXPECT_TRUE(grayed_.count("key " + std::to_string(id))) << id;

  // Again with a changed source window active: nothing may be grayed now
  // but what a run or a waiting processor grays.
  grayed_.clear();
  withEditor_ = true;
  Walk();
  for (UINT id : {CMD_CLOSE_SOURCE, CMD_SAVE_SOURCE, CMD_SAVE_SOURCE_AS, CMD_EDIT_UNDO, CMD_EDIT_CUT, CMD_EDIT_COPY,
                  CMD_EDIT_PASTE, CMD_EDIT_DELETE, CMD_SELECT_ALL, CMD_FIND, CMD_FIND_NEXT})
    EXPECT_FALSE(grayed_.count("menu " + std::to_string(id))) << id;

  // Ctrl+E is the one entry with no action, in both walks: it shows, too,
  // that choosing nothing leaves the scene alone.
  const std::string noAction = "key " + std::to_string(CMD_NO_ACTION);
  EXPECT_EQ(inert_, (std::vector<std::string>{noAction, noAction}))
      << "chosen, all but Ctrl+E changed nothing and are not grayed";

  // Exit (chosen by Finish) ends the loop with the frame gone.
  SetScene();
  EXPECT_EQ(Finish(), 0);
  EXPECT_FALSE(IsWindow(GetFrameWindow()));
}

}  // namespace
