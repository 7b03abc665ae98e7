// What a parent reads back from a control when the control tells it of a
// change made by Qt's own mouse and key events: the change already made,
// told once. Qt moves a list's current row before it selects the row on a
// press, so a notice sent in between would be read as no selection at all.
#include "platform/win32/tests/recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <string>

namespace {

using NotificationTest = RecorderTest;

constexpr int CONTROL_ID = 5;

enum class Input { MOUSE, KEYS };

std::string TextOf(HWND hwnd) {
  char text[64] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

struct Control {
  HWND control;
  HWND buddy;  // an up-down's edit, which takes its arrow keys
};

struct Case {
  const char* name;
  Control (*make)(HWND parent);
  // The gesture: a click, or keys with the focus on the control.
  void (*click)(QWidget* widget);
  std::initializer_list<Qt::Key> keys;
  // What the parent reads at each notice, and after the click or keys.
  const char* byClick;
  const char* byKeys;
};

HWND Make(HWND parent, const char* cls, DWORD style, int width = 120, int height = 90) {
  return CreateWindowEx(0, cls, "Box", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(CONTROL_ID)), nullptr, nullptr);
}

void Fill(HWND box, UINT add, UINT select) {
  for (const char* row : {"zero", "one", "two", "three"}) SendMessage(box, add, 0, reinterpret_cast<LPARAM>(row));
  SendMessage(box, select, 0, 0);
}

void ClickMiddle(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// A check box or radio button takes a click on its box or its text.
void ClickBox(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2)); }

const Case CASES[] = {
    {"list box",
     [](HWND parent) {
       HWND list = Make(parent, WC_LISTBOX, WS_VSCROLL | LBS_NOTIFY);
       Fill(list, LB_ADDSTRING, LB_SETCURSEL);
       return Control{list, nullptr};
     },
     [](QWidget* widget) {
       auto* list = qobject_cast<QListWidget*>(widget);
       QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
     },
     {Qt::Key_Down, Qt::Key_Down}, "sel 2 | sel 2", "sel 1 sel 2 | sel 2"},
    {"drop-down list",
     [](HWND parent) {
       HWND combo = Make(parent, WC_COMBOBOX, WS_VSCROLL | CBS_DROPDOWNLIST);
       Fill(combo, CB_ADDSTRING, CB_SETCURSEL);
       return Control{combo, nullptr};
     },
     [](QWidget* widget) {
       // Two notches of the wheel over the closed box.
       const QPoint at = widget->rect().center();
       for (int notch = 0; notch < 2; ++notch) {
         QWheelEvent turn(at, widget->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
         QApplication::sendEvent(widget, &turn);
       }
     },
     {Qt::Key_Down, Qt::Key_Down}, "sel 1 sel 2 | sel 2", "sel 1 sel 2 | sel 2"},
    {"check box", [](HWND parent) { return Control{Make(parent, WC_BUTTON, BS_AUTOCHECKBOX, 120, 20), nullptr}; },
     ClickBox, {Qt::Key_Space}, "checked 1 | checked 1", "checked 1 | checked 1"},
    {"radio button",
     [](HWND parent) { return Control{Make(parent, WC_BUTTON, BS_AUTORADIOBUTTON, 120, 20), nullptr}; }, ClickBox,
     {Qt::Key_Space}, "checked 1 | checked 1", "checked 1 | checked 1"},
    {"push button", [](HWND parent) { return Control{Make(parent, WC_BUTTON, BS_PUSHBUTTON, 80, 24), nullptr}; },
     ClickMiddle, {Qt::Key_Space}, "clicked | ", "clicked | "},
    {"up-down with its buddy",
     [](HWND parent) {
       HWND buddy = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER, 10,
                                   10, 40, 20, parent, nullptr, nullptr, nullptr);
       HWND updown = Make(parent, UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ARROWKEYS, 12, 20);
       SendMessage(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
       SendMessage(updown, UDM_SETRANGE, 0, MAKELPARAM(10, 0));
       SendMessage(updown, UDM_SETPOS, 0, 5);
       return Control{updown, buddy};
     },
     [](QWidget* widget) { ClickMiddle(widget->findChild<QToolButton*>(QStringLiteral("up"))); }, {Qt::Key_Up},
     "delta 5+1 scroll 6 buddy 6 | pos 6", "delta 5+1 scroll 6 buddy 6 | pos 6"},
};

std::string ClassOf(HWND hwnd) {
  char name[32] = "";
  GetClassName(hwnd, name, sizeof name);
  return name;
}

// The state a control shows: its row, its check or its position.
std::string ShownState(HWND control) {
  const std::string cls = ClassOf(control);
  if (cls == WC_LISTBOX) return "sel " + std::to_string(SendMessage(control, LB_GETCURSEL, 0, 0));
  if (cls == WC_COMBOBOX) return "sel " + std::to_string(SendMessage(control, CB_GETCURSEL, 0, 0));
  if (cls == UPDOWN_CLASS) return "pos " + std::to_string(SendMessage(control, UDM_GETPOS, 0, 0));
  const DWORD type = static_cast<DWORD>(GetWindowLongPtr(control, GWL_STYLE)) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON ? "" : "checked " + std::to_string(SendMessage(control, BM_GETCHECK, 0, 0));
}

// What the parent reads when it hears of a change.
std::string Heard(const Control& c, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (change->hdr.hwndFrom != c.control || change->hdr.code != UDN_DELTAPOS) return "";
    return "delta " + std::to_string(change->iPos) + (change->iDelta > 0 ? "+" : "") + std::to_string(change->iDelta);
  }
  if (msg == WM_VSCROLL && reinterpret_cast<HWND>(lParam) == c.control && LOWORD(wParam) == SB_THUMBPOSITION)
    return "scroll " + std::to_string(HIWORD(wParam)) + " buddy " + TextOf(c.buddy);
  if (msg != WM_COMMAND || reinterpret_cast<HWND>(lParam) != c.control) return "";
  const std::string cls = ClassOf(c.control);
  const WORD change = cls == WC_LISTBOX ? LBN_SELCHANGE : cls == WC_COMBOBOX ? CBN_SELCHANGE : BN_CLICKED;
  if (HIWORD(wParam) != change) return "notice " + std::to_string(HIWORD(wParam));
  return ShownState(c.control).empty() ? "clicked" : ShownState(c.control);
}

TEST_F(NotificationTest, ANoticeComesOnceTheClickOrKeyHasChangedTheControl) {
  for (const Case& c : CASES) {
    for (Input how : {Input::MOUSE, Input::KEYS}) {
      SCOPED_TRACE(std::string(c.name) + (how == Input::MOUSE ? " by mouse" : " by keys"));
      HWND top = MakeTop("notices", 300, 200);
      const Control control = c.make(top);
      Drain();
      std::string seen;
      hook = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
        if (hwnd != top) return false;
        const std::string one = Heard(control, msg, wParam, lParam);
        if (!one.empty()) seen += (seen.empty() ? "" : " ") + one;
        return false;
      };
      if (how == Input::MOUSE) {
        c.click(Win32WidgetOf(control.control));
      } else {
        HWND target = control.buddy ? control.buddy : control.control;
        SetFocus(target);
        for (Qt::Key key : c.keys) {
          QTest::keyClick(Win32WidgetOf(target), key);
          Drain();
        }
      }
      Drain();
      hook = nullptr;
      EXPECT_EQ(seen + " | " + ShownState(control.control), how == Input::MOUSE ? c.byClick : c.byKeys);
      DestroyWindow(top);
    }
  }
}

// A program's own changes tell the parent nothing.
TEST_F(NotificationTest, AProgramsChangesToAListAreNotTold) {
  HWND top = MakeTop("quiet", 300, 200);
  HWND list = Make(top, WC_LISTBOX, WS_VSCROLL | LBS_NOTIFY);
  Fill(list, LB_ADDSTRING, LB_SETCURSEL);
  SendMessage(list, LB_SETCURSEL, 2, 0);
  SendMessage(list, LB_DELETESTRING, 2, 0);
  SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first"));
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  Drain();
  for (const Recorded& r : Of(WM_COMMAND)) ADD_FAILURE() << "notice " << HIWORD(r.wParam);
}

}  // namespace
