#pragma once
// The user's hand in the tests of the programs' windows: Qt's own mouse and
// key events, handed to the window as the window system hands them, so that
// Qt picks the widget under the pointer, moves the focus, selects, checks
// and notifies in the order users meet. Each action lets through what it
// queued before it returns.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string_view>
#include "test_support/hang_guard.h"

namespace user_input {

inline void Settle() { QCoreApplication::processEvents(); }

// The window manager's part: the window the user works in is the active
// one, so that Qt's focus is in it. The time limit only guards against
// hanging.
inline void Activate(QWidget* window) {
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window, HANG_GUARD_MS)) << "the window did not become active";
  // The offscreen platform keeps a hidden window as the focus window, so
  // when it shows again Qt's widgets never hear that it is active.
  if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
}

// Where the user points: a check box or radio button at its box, which is
// all of it that takes a click when the text is short; else the middle.
inline QPoint Spot(QWidget* widget) {
  const bool radio = qobject_cast<QRadioButton*>(widget) != nullptr;
  if (!radio && !qobject_cast<QCheckBox*>(widget)) return widget->rect().center();
  QStyleOptionButton option;
  option.initFrom(widget);
  option.text = static_cast<QAbstractButton*>(widget)->text();
  return widget->style()
      ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, widget)
      .center();
}

inline void Click(QWidget* widget, QPoint at) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
  Settle();
}
inline void Click(QWidget* widget) { Click(widget, Spot(widget)); }

inline void DoubleClick(QWidget* widget, QPoint at) {
  QWidget* top = widget->window();
  QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
  Settle();
}

// A row of a list (or a cell of a table), where it is drawn.
inline QPoint ItemSpot(QAbstractItemView* view, int row, int column = 0) {
  const QModelIndex index = view->model()->index(row, column);
  view->scrollTo(index);
  return view->visualRect(index).center();
}
inline void ClickItem(QAbstractItemView* view, int row, int column = 0) {
  Click(view->viewport(), ItemSpot(view, row, column));
}
inline void DoubleClickItem(QAbstractItemView* view, int row, int column = 0) {
  DoubleClick(view->viewport(), ItemSpot(view, row, column));
}

// Opens the combo box's list with a click and clicks the row in it.
inline void ChooseItem(QComboBox* combo, int row) {
  Click(combo);
  ASSERT_TRUE(combo->view()->isVisible()) << "the list did not open";
  ClickItem(combo->view(), row);
}

// Keys go to the window that has the focus, and there to its focused widget.
inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWindow* target = QGuiApplication::focusWindow();
  ASSERT_TRUE(target) << "no window has the focus";
  QTest::keyClick(target, key, modifiers);
  Settle();
}

inline void Type(std::string_view text) {
  QWindow* target = QGuiApplication::focusWindow();
  ASSERT_TRUE(target) << "no window has the focus";
  for (char c : text) QTest::keyClick(target, c);
  Settle();
}

// Any text, letters beyond ASCII too, typed into one widget: each
// character with the key a keyboard gives it (Qt names the Latin-1 letters
// by their capitals), or none for a character no key of its own gives.
inline void TypeInto(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    const char16_t capital = c.toUpper().unicode();
    const int key = capital <= 0xFF ? capital : c.unicode() <= 0xFF ? c.unicode() : static_cast<int>(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &release);
  }
  Settle();
}

}  // namespace user_input
