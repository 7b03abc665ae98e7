// Every item of the main menu and every entry of the accelerator table,
// chosen in turn in a running workbench: each one must change something a
// user can see (the frame's client, the menu, or a dialog or box opening)
// or be grayed where it stands.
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
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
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
  // The tool windows overlap, so each is looked at on its own. An
  // interrupt request shows in the registers window at its next refresh
  // (the next step), so the pending level counts as seen.
  struct Scene {
    std::vector<QImage> windows;
    std::string menu;
    size_t modals;
    int32_t pendingLevel;
    bool operator==(const Scene&) const = default;
  };

  Scene Look() {
    std::ostringstream menu;
    DescribeMenu(GetMenu(GetFrameWindow()), &menu);
    std::vector<QImage> windows;
    for (HWND w :
         {GetFrameWindow(), GetRegistersWindow(), GetMemoryWindow(), GetDisassemblyWindow(), GetBreakpointsWindow()})
      windows.push_back(Win32GrabClient(w));
    return {windows, menu.str(), Win32ModalLog().size(), CpuGetIntLevel()};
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
  // windows open so that the processor's state shows.
  void SetScene() {
    if (CpuIsRunning()) Command(CMD_RUN);
    if (!IsRegistersWindowOpen()) OpenRegistersWindow();
    if (!IsMemoryWindowOpen()) OpenMemoryWindow();
    if (!IsDisassemblyWindowOpen()) OpenDisassemblyWindow();
    if (!IsBreakpointsWindowOpen()) OpenBreakpointsWindow();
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

  std::vector<MenuCommand> commands;
  CollectCommands(GetMenu(GetFrameWindow()), {}, &commands);
  ASSERT_FALSE(commands.empty());
  // Exit ends everything and comes last.
  for (const MenuCommand& c : commands) {
    if (c.id == CMD_EXIT) continue;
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
    Try("key " + std::to_string(a.cmd), grayed, [&] {
      SetFocus(GetMdiClient());
      Press(QtKeyOf(a.key), mods);
    });
  }

  // Ctrl+E is the one entry with no action: it shows, too, that choosing
  // nothing leaves the scene alone.
  const std::vector<std::string> noAction = {"key " + std::to_string(CMD_NO_ACTION)};
  // Commands still without a window of their own.
  const std::set<std::string> notYetBuilt = {
      "menu 40041", "menu 40042", "menu 40046", "key 40041", "key 40042",
  };
  std::vector<std::string> unexpected;
  for (const std::string& name : inert_)
    if (name != noAction.front() && !notYetBuilt.count(name)) unexpected.push_back(name);
  EXPECT_EQ(unexpected, std::vector<std::string>{}) << "chosen, these changed nothing and are not grayed";
  EXPECT_NE(std::find(inert_.begin(), inert_.end(), noAction.front()), inert_.end());

  // With no source window the editing commands are the grayed ones.
  for (UINT id : {CMD_CLOSE_SOURCE, CMD_SAVE_SOURCE, CMD_SAVE_SOURCE_AS, CMD_EDIT_UNDO, CMD_FIND, CMD_FIND_NEXT})
    EXPECT_TRUE(grayed_.count("menu " + std::to_string(id))) << id;

  // Exit (chosen by Finish) ends the loop with the frame gone.
  SetScene();
  EXPECT_EQ(Finish(), 0);
  EXPECT_FALSE(IsWindow(GetFrameWindow()));
}

}  // namespace
