// The number fields as a user meets them with the mouse and the keys: menus
// opened and closed and runs started and stopped around a field write
// nothing into the processor, and a paste takes only what typing would.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <string>

#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/entry_field.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"

namespace {

constexpr uint32_t START = 0x400;
// START MOVE.L #0,D0 / LOOP ADDQ.L #1,D0 / ADDQ.L #1,A1 / BRA LOOP
constexpr std::initializer_list<uint16_t> COUNTING = {0x203C, 0x0000, 0x0000, 0x5280, 0x5289, 0x60FA};
// What D0 shows before each run, so that a write of that text shows.
constexpr uint32_t D0_BEFORE = 0x0EA442AC;
constexpr int RUN_TURNS = 300;

class FieldInputTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    // A key that lands somewhere unplanned must not leave a test waiting.
    Win32SetModalResponder([](ModalRecord& r) {
      if (r.kind == ModalKind::DIALOG) EndDialog(r.window, 0);
    });
  }

  void StartCounting() {
    Start();
    Program(START, COUNTING);
    Command(CMD_WINDOW_REGISTERS);
    Settle();
  }

  // Lets Qt deliver what it has, then runs the workbench's loop over what
  // that queued (while running, one instruction a turn besides).
  void Settle(int turns = 20) {
    QCoreApplication::processEvents();
    // Offscreen, a menu that closes takes the activation with it: no window
    // manager hands it back to the frame.
    if (QWidget* active = QApplication::activeWindow(); (!active || !active->isVisible()) && FrameWidget()) {
      FrameWidget()->activateWindow();
      QCoreApplication::processEvents();
    }
    Turns(turns);
  }

  // The count starts again from the program's start, D0 showing its old text.
  void ReadyToCount() {
    CpuSetRegister(REG_PC, START);
    CpuSetRegister(REG_D0, D0_BEFORE);
    CpuSetRegister(REG_A1, 0);
    RefreshRegisters();
  }

  // D0 and A1 count together; a field that wrote its old text into D0
  // would have parted them.
  static void ExpectCounted(const char* when) {
    const uint32_t d0 = CpuGetRegister(REG_D0);
    const uint32_t a1 = CpuGetRegister(REG_A1);
    EXPECT_GT(a1, 0u) << when;
    EXPECT_TRUE(d0 == a1 || d0 == a1 + 1) << when << ": D0 " << std::hex << d0 << ", A1 " << a1;
  }

  static void ExpectFieldsShowTheProcessor() {
    for (int i = 0; i <= REG_USP; ++i)
      EXPECT_EQ(WindowText(GetRegisterEdit(i)), FieldText(FIELD_LONG, CpuGetRegister(i))) << "register " << i;
  }

  void Click(HWND control, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* widget = Win32WidgetOf(control);
    ASSERT_TRUE(widget);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    QTest::mouseClick(widget, button, {}, QPoint(widget->width() / 2, widget->height() / 2));
    Settle();
  }

  // A key where Qt sends it: an open menu, the focused widget, else the
  // active window.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, int turns = 20) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = FrameWidget();
    ASSERT_TRUE(target);
    QTest::keyClick(target, key, mods);
    Settle(turns);
  }

  static QMenuBar* MenuBar() { return FrameWidget() ? FrameWidget()->findChild<QMenuBar*>() : nullptr; }

  static QAction* Titled(const QList<QAction*>& actions, const QString& start) {
    for (QAction* a : actions)
      if (a->text().startsWith(start)) return a;
    return nullptr;
  }

  // A click on a menu of the bar, which opens it.
  void ClickMenu(const QString& title) {
    QAction* popup = Titled(MenuBar()->actions(), title);
    ASSERT_TRUE(popup && popup->menu());
    QTest::mouseClick(MenuBar(), Qt::LeftButton, {}, MenuBar()->actionGeometry(popup).center());
    ASSERT_TRUE(popup->menu()->isVisible());
  }

  void ChooseByMouse(const QString& title, const QString& item) {
    ClickMenu(title);
    QMenu* menu = Titled(MenuBar()->actions(), title)->menu();
    QAction* chosen = Titled(menu->actions(), item);
    ASSERT_TRUE(chosen);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    Settle();
  }

  // Escape until no menu is open or chosen.
  void LeaveMenus() {
    for (int i = 0; i < 3 && (QApplication::activePopupWidget() || MenuBar()->activeAction()); ++i)
      Key(Qt::Key_Escape);
    ASSERT_FALSE(QApplication::activePopupWidget());
  }

  enum class Opened { CLICK, ALT, F10 };

  void OpenAndCloseMenu(Opened how) {
    switch (how) {
      case Opened::CLICK: ClickMenu("&Window"); break;
      case Opened::ALT: Key(Qt::Key_Alt); break;
      case Opened::F10: Key(Qt::Key_F10); break;
    }
    LeaveMenus();
    Settle(RUN_TURNS);
  }

  // The edit's own menu, opened with the right button on the field, and
  // its item chosen (none: the menu is closed with Escape).
  void ContextMenu(HWND edit, const QString& item) {
    QTimer::singleShot(0, [item] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      if (QAction* chosen = item.isEmpty() ? nullptr : Titled(menu->actions(), item))
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
      else QTest::keyClick(menu, Qt::Key_Escape);
    });
    QWidget* widget = Win32WidgetOf(edit);
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {},
                      widget->mapTo(widget->window(), QPoint(4, widget->height() / 2)));
    Settle();
  }
};

TEST_F(FieldInputTest, AMenuOpenedAndClosedWritesNoRegisterDuringARunOrAfterIt) {
  StartCounting();
  for (Opened how : {Opened::CLICK, Opened::ALT, Opened::F10}) {
    SCOPED_TRACE(static_cast<int>(how));
    ReadyToCount();
    Click(GetRegisterEdit(REG_A1));
    Key(Qt::Key_F2, Qt::NoModifier, RUN_TURNS);
    ASSERT_TRUE(CpuIsRunning());
    OpenAndCloseMenu(how);
    EXPECT_EQ(GetFocus(), nullptr) << "the disabled field lost the focus, and a menu gives none";
    EXPECT_TRUE(CpuIsRunning());
    ExpectCounted("menu during the run");
    ChooseByMouse("&CPU", "Stop");
    ASSERT_FALSE(CpuIsRunning());
    ExpectCounted("stopped through the menu");
    ExpectFieldsShowTheProcessor();

    // The processor moved on behind the fields: any write of their text
    // would show.
    CpuSetRegister(REG_D0, D0_BEFORE);
    CpuSetRegister(REG_A1, D0_BEFORE);
    OpenAndCloseMenu(how);
    Click(GetRegisterEdit(REG_A3));
    OpenAndCloseMenu(how);
    ContextMenu(GetRegisterEdit(REG_A3), {});
    EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_A3));
    EXPECT_EQ(CpuGetRegister(REG_D0), D0_BEFORE) << "menu after the run";
    EXPECT_EQ(CpuGetRegister(REG_A1), D0_BEFORE) << "menu after the run";
  }
}

// Every kind of control the registers, memory and disassembly windows have,
// holding the focus as a run starts and ends, by the key or the menu.
TEST_F(FieldInputTest, ARunStartedAndStoppedWithTheFocusAnywhereKeepsItsCount) {
  StartCounting();
  Command(CMD_WINDOW_MEMORY);
  Command(CMD_WINDOW_DISASSEMBLY);
  Settle();
  const std::pair<const char*, HWND> focused[] = {
      {"D0", GetRegisterEdit(REG_D0)},        {"A1", GetRegisterEdit(REG_A1)},
      {"A3", GetRegisterEdit(REG_A3)},        {"PC", GetRegisterEdit(REG_PC)},
      {"SSP", GetRegisterEdit(REG_SSP)},      {"USP", GetRegisterEdit(REG_USP)},
      {"Carry", GetFlagCheckBox(FLAG_C)},     {"memory", GetMemoryViewer()},
      {"From", GetDisassemblyFromEdit()},
  };
  for (const auto& [name, control] : focused)
    for (bool byMenu : {false, true}) {
      SCOPED_TRACE(std::string(name) + (byMenu ? ", stopped through the menu" : ", stopped by F2"));
      ReadyToCount();
      Click(control);
      ASSERT_EQ(GetFocus(), control);
      Key(Qt::Key_F2, Qt::NoModifier, RUN_TURNS);
      ASSERT_TRUE(CpuIsRunning());
      EXPECT_EQ(GetFocus(), nullptr) << "a disabled control has no focus";
      if (byMenu) ChooseByMouse("&CPU", "Stop");
      else Key(Qt::Key_F2);
      ASSERT_FALSE(CpuIsRunning());
      ExpectCounted("stopped");
      ExpectFieldsShowTheProcessor();
      Key(Qt::Key_F1);
      ExpectCounted("a step after");
    }
}

// Qt gives its focus back to the widget that had it before a menu or the
// menu bar took the keys, whatever the program did with the focus since:
// that is no change of focus. The field the user is typing into keeps the
// focus and its text, writing nothing until Enter.
TEST_F(FieldInputTest, QtsFocusComingBackFromAMenuMovesNoFocusAndWritesNoRegister) {
  StartCounting();
  for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
    SCOPED_TRACE(reason);
    CpuSetRegister(REG_D1, 0x11);
    CpuSetRegister(REG_D2, 0x22);
    RefreshRegisters();
    Click(GetRegisterEdit(REG_D1));
    Key(Qt::Key_A, Qt::ControlModifier);
    for (Qt::Key k : {Qt::Key_4, Qt::Key_2}) Key(k);
    QWidget* other = Win32WidgetOf(GetRegisterEdit(REG_D2));
    ASSERT_TRUE(other);
    other->setFocus(reason);
    Settle();
    EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_D1));
    EXPECT_EQ(CpuGetRegister(REG_D1), 0x11u) << "the typed text was written";
    EXPECT_EQ(WindowText(GetRegisterEdit(REG_D1)), "42");
    Key(Qt::Key_Return);
    EXPECT_EQ(CpuGetRegister(REG_D1), 0x42u) << "Enter writes it";
    EXPECT_EQ(CpuGetRegister(REG_D2), 0x22u);
  }
}

// A field the user changed still commits as the focus leaves it, and the
// run then starts from what was typed.
TEST_F(FieldInputTest, ATypedFieldCommitsWhenARunDisablesIt) {
  StartCounting();
  ReadyToCount();
  Click(GetRegisterEdit(REG_A1));
  Key(Qt::Key_A, Qt::ControlModifier);
  for (Qt::Key k : {Qt::Key_1, Qt::Key_0, Qt::Key_0}) Key(k);
  Key(Qt::Key_F2, Qt::NoModifier, RUN_TURNS);
  ChooseByMouse("&CPU", "Stop");
  ASSERT_FALSE(CpuIsRunning());
  const uint32_t gap = CpuGetRegister(REG_A1) - CpuGetRegister(REG_D0);
  EXPECT_TRUE(gap == 0x100 || gap == 0xFF) << "A1 counted on from 100, not from 0: " << std::hex << gap;
}

// The processor's value moved on behind a field the user only visited:
// leaving it keeps that value; typing into it and leaving writes the text.
TEST_F(FieldInputTest, LeavingARegisterFieldWritesOnlyATextTheUserChanged) {
  StartCounting();
  for (int i = 0; i <= REG_USP; ++i) {
    SCOPED_TRACE(i);
    HWND field = GetRegisterEdit(i);
    HWND other = GetRegisterEdit(i == REG_D0 ? REG_D1 : REG_D0);
    RefreshRegisters();
    Click(field);
    const uint32_t behind = 0x1000 + 2 * static_cast<uint32_t>(i);
    CpuSetRegister(i, behind);
    Click(other);
    EXPECT_EQ(CpuGetRegister(i), behind) << "only visited";
    Click(field);
    Key(Qt::Key_A, Qt::ControlModifier);
    for (Qt::Key k : {Qt::Key_4, Qt::Key_2}) Key(k);
    Click(other);
    EXPECT_EQ(CpuGetRegister(i), 0x42u) << "typed";
  }
}

// A paste by any of the ways in takes what typing its characters would
// take there, within the field's limit: with the whole text selected,
// "xyz1234ABCD5678EF" gives 1234ABCD, and a text with nothing to take
// leaves the field as it was, without a word.
TEST_F(FieldInputTest, APasteIntoAHexFieldTakesOnlyWhatTypingWould) {
  enum class Way { MENU, CTRL_V, SHIFT_INSERT };
  struct Paste {
    const char* clipboard;
    const char* shown;  // nullptr: as it was
  };
  const Paste pastes[] = {{"xyz1234ABCD5678EF", "1234ABCD"}, {"zq-", nullptr}, {" 1.2\r\n", "1.2"}};
  StartCounting();
  Command(CMD_WINDOW_DISASSEMBLY);
  Settle();
  Win32ClearModalLog();
  for (HWND field : {GetRegisterEdit(REG_D1), GetRegisterEdit(REG_PC), GetDisassemblyFromEdit()})
    for (Way way : {Way::MENU, Way::CTRL_V, Way::SHIFT_INSERT})
      for (const Paste& paste : pastes) {
        SCOPED_TRACE(WindowText(GetParent(field)) + ", way " + std::to_string(static_cast<int>(way)) + ", " +
                     paste.clipboard);
        RefreshRegisters();
        Click(field);
        Key(Qt::Key_A, Qt::ControlModifier);
        const std::string before = WindowText(field);
        QApplication::clipboard()->setText(QString::fromLatin1(paste.clipboard));
        switch (way) {
          case Way::MENU: ContextMenu(field, "&Paste"); break;
          case Way::CTRL_V: Key(Qt::Key_V, Qt::ControlModifier); break;
          case Way::SHIFT_INSERT: Key(Qt::Key_Insert, Qt::ShiftModifier); break;
        }
        EXPECT_EQ(WindowText(field), paste.shown ? paste.shown : before);
      }
  EXPECT_TRUE(Win32ModalLog().empty()) << "nothing is said";

  Click(GetRegisterEdit(REG_D1));
  Key(Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText("xyz1234ABCD5678EF");
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_F1);
  EXPECT_EQ(CpuGetRegister(REG_D1), 0x1234ABCDu) << "the step takes the pasted text";
}

// The dialogs' fields paste alike, hexadecimal and decimal; User
// Interrupt's number fields take digits only, as typing does there, and a
// paste with none leaves the field as it was.
TEST_F(FieldInputTest, ADialogsFieldsPasteOnlyWhatTypingWould) {
  struct Case {
    WORD command;
    int field;
    const char* clipboard;
    const char* shown;
  };
  const Case cases[] = {
      {CMD_SHOW_ADDRESS, IDC_SHOW_ADDRESS, "xyz1234ABCD5678EF", "1234ABCD"},
      {CMD_FILL_MEMORY, IDC_FILL_VALUE, "-0x7fG", "07F"},
      {CMD_FILL_MEMORY, IDC_FILL_LENGTH, "x1a2b3", "123"},
      {CMD_USER_INTERRUPT, IDC_INTERRUPT_VECTOR, "v1.x2y8z", "128"},
      {CMD_USER_INTERRUPT, IDC_INTERRUPT_LEVEL, "level 5", "5"},
      {CMD_USER_INTERRUPT, IDC_INTERRUPT_LEVEL, "F.", "1"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    std::string shown;
    Win32SetModalResponder([&](ModalRecord& r) {
      if (r.kind != ModalKind::DIALOG) return;
      const HWND dialog = r.window;
      auto pump = [dialog] {
        QCoreApplication::processEvents();
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
          if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
          }
      };
      QWidget* field = Win32WidgetOf(GetDlgItem(dialog, c.field));
      QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
      pump();
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      pump();
      QApplication::clipboard()->setText(c.clipboard);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      pump();
      shown = WindowText(GetDlgItem(dialog, c.field));
      EndDialog(dialog, IDCANCEL);
    });
    Command(c.command);
    EXPECT_EQ(shown, c.shown);
  }
}

// Whatever brings the frame or the registers window back during a run, the
// focus finds no disabled field there, so the keys typed then write no
// register.
TEST_F(FieldInputTest, KeysAfterTheRegistersWindowComesBackDuringARunWriteNoRegister) {
  enum class Back { FRAME_ACTIVATED, REGISTERS_CAPTION_AFTER_ANOTHER_PROGRAM, REGISTERS_CAPTION_AFTER_DISASSEMBLY };
  StartCounting();
  Command(CMD_WINDOW_DISASSEMBLY);
  Settle();
  for (Back back :
       {Back::FRAME_ACTIVATED, Back::REGISTERS_CAPTION_AFTER_ANOTHER_PROGRAM, Back::REGISTERS_CAPTION_AFTER_DISASSEMBLY}) {
    SCOPED_TRACE(static_cast<int>(back));
    ReadyToCount();
    Click(GetRegisterEdit(REG_A1));
    Key(Qt::Key_F2, Qt::NoModifier, RUN_TURNS);
    ASSERT_TRUE(CpuIsRunning());
    if (back == Back::REGISTERS_CAPTION_AFTER_DISASSEMBLY) {
      QWidget* sub = Win32WidgetOf(GetDisassemblyWindow());
      QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, 8));
    } else {
      // Another program's window takes the activation, and the window
      // system hands it back to the frame.
      QWidget other;
      other.show();
      other.activateWindow();
      QCoreApplication::processEvents();
      ASSERT_EQ(QApplication::activeWindow(), &other);
      Turns(RUN_TURNS);
      other.hide();
      FrameWidget()->activateWindow();
    }
    Settle(RUN_TURNS);
    if (back != Back::FRAME_ACTIVATED) {
      QWidget* sub = Win32WidgetOf(GetRegistersWindow());
      QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, 8));
      Settle(RUN_TURNS);
    }
    ASSERT_TRUE(CpuIsRunning());
    EXPECT_TRUE(!GetFocus() || IsWindowEnabled(GetFocus())) << "a disabled control has no focus";
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_1, Qt::Key_2, Qt::Key_Backspace, Qt::Key_Return})
      Key(k, Qt::NoModifier, RUN_TURNS);
    ChooseByMouse("&CPU", "Stop");
    ASSERT_FALSE(CpuIsRunning());
    ExpectCounted("keys after coming back");
    ExpectFieldsShowTheProcessor();
  }
}

}  // namespace
