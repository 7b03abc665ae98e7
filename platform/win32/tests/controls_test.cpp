// Controls outside dialogs: the multi-line edit, the status bar, window
// scroll bars and colours asked of the parent.
#include "test_support/test_pictures.h"
#include "platform/win32/tests/recorder.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

using ControlsTest = RecorderTest;

// The reported length leaves out the closing NUL, but GetWindowText writes one. The buffer is
// therefore one longer and loses that character afterwards; an empty control gives an empty
// string.
std::string TextOf(HWND hwnd) {
  std::string s(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
  GetWindowText(hwnd, s.data(), static_cast<int>(s.size()));
  s.resize(s.size() - 1);
  return s;
}

// Text goes in with mixed line ends and comes back with CR LF throughout. Selections, clearing,
// undo and typed input are then checked against offsets in that form, not in Qt's, where a line
// end is one character.
TEST_F(ControlsTest, MultiLineEditSpeaksCrLfAndCountsItInOffsets) {
  HWND top = MakeTop();
  HWND edit = CreateWindowEx(
      WS_EX_CLIENTEDGE, WC_EDIT, "",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
      0, 0, 200, 100, top, reinterpret_cast<HMENU>(static_cast<uintptr_t>(7)), nullptr, nullptr);
  SendMessage(edit, EM_SETLIMITTEXT, 0x100000, 0);
  // Dropped here so that any WM_COMMAND found below comes from SetWindowText and not from the
  // setup.
  log.clear();
  SetWindowText(edit, "MOVE D0,D1\nNOP\r\nEND");
  EXPECT_EQ(TextOf(edit), "MOVE D0,D1\r\nNOP\r\nEND");
  ASSERT_FALSE(Of(WM_COMMAND).empty()) << "EN_CHANGE after WM_SETTEXT";
  EXPECT_EQ(Of(WM_COMMAND).back().wParam, MAKEWPARAM(7, EN_CHANGE));

  // The first line is ten characters and its CR LF takes 10 and 11, so NOP covers 12 up to 15.
  SendMessage(edit, EM_SETSEL, 12, 15);  // "NOP", after the first CR LF
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 12u);
  EXPECT_EQ(end, 15u);
  SendMessage(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(TextOf(edit), "MOVE D0,D1\r\n\r\nEND");
  EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
  SendMessage(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(edit), "MOVE D0,D1\r\nNOP\r\nEND");

  SendMessage(edit, EM_SETSEL, 0, 0);
  // Enter arrives as a lone CR character and must still become a whole CR LF.
  for (char c : std::string("AB\r")) SendMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
  EXPECT_EQ(TextOf(edit).substr(0, 4), "AB\r\n");
  // An end of -1 means the end of the text, so the end reported back must equal the full length,
  // line ends counted as two.
  SendMessage(edit, EM_SETSEL, 0, -1);
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end, TextOf(edit).size());
  int tabs = 16;
  EXPECT_TRUE(SendMessage(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabs)));
}

// A no-break space among them, which Qt's plain text turns into a space.
TEST_F(ControlsTest, EditsGiveBackEveryCharacterTheyWereGiven) {
  std::string every;
  // Zero would end the C string, and CR and LF are line ends that the control rewrites. That
  // leaves 253 characters.
  for (int c = 1; c <= 0xFF; ++c)
    if (c != '\r' && c != '\n') every += static_cast<char>(c);
  HWND top = MakeTop();
  for (const DWORD style : {ES_MULTILINE | ES_AUTOVSCROLL, ES_AUTOHSCROLL}) {
    SCOPED_TRACE(style & ES_MULTILINE ? "multi-line" : "one line");
    HWND edit =
        CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, top, nullptr, nullptr, nullptr);
    SendMessage(edit, EM_SETLIMITTEXT, 0x1000, 0);
    const std::string text = style & ES_MULTILINE ? every + "\r\n" + every : every;
    SetWindowText(edit, text.c_str());
    EXPECT_EQ(TextOf(edit), text);
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_COPY, 0, 0);
    // A start of -1 drops the selection, so the paste adds to the text and does not replace it.
    // The result is the text twice, whether the caret stands at its start or its end.
    SendMessage(edit, EM_SETSEL, -1, 0);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), text + text) << "through the clipboard";
  }
}

// The control shows what the program reads back: a pasted character the
// code page lacks is the program's '?' at once, not a sign of another text.
TEST_F(ControlsTest, APastedCharacterTheCodePageLacksShowsAsTheProgramReadsIt) {
  HWND top = MakeTop();
  for (const DWORD style : {ES_MULTILINE | ES_AUTOVSCROLL, ES_AUTOHSCROLL}) {
    SCOPED_TRACE(style & ES_MULTILINE ? "multi-line" : "one line");
    HWND edit =
        CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, top, nullptr, nullptr, nullptr);
    // The euro sign and the Chinese character take three bytes each in UTF-8 but are one character
    // each, so they give two question marks.
    QApplication::clipboard()->setText(QString::fromUtf8("se\xC3\xB1" "al \xE2\x82\xAC\xE4\xB8\xAD"));
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), "se\xF1" "al ??");
    // The edit is one of two Qt widgets depending on its style, so one of these casts is null.
    // Reading the widget directly checks what is shown, apart from what GetWindowText returns.
    const auto* line = qobject_cast<const QLineEdit*>(Win32WidgetOf(edit));
    const auto* multi = qobject_cast<const QPlainTextEdit*>(Win32WidgetOf(edit));
    ASSERT_TRUE(line || multi);
    EXPECT_EQ(line ? line->text() : multi->toPlainText(), QString::fromUtf8("se\xC3\xB1" "al ??"));
  }
}

// A line end takes two of the limit, as the CR LF the program reads: it
// goes in whole or not at all.
TEST_F(ControlsTest, AMultiLineEditsLimitCountsEachLineEndAsTwo) {
  HWND top = MakeTop();
  HWND edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 200, 100,
                             top, nullptr, nullptr, nullptr);
  SendMessage(edit, EM_SETLIMITTEXT, 8, 0);
  // Two letters, two for the line end and three letters make 7, which leaves room for one
  // character.
  SetWindowText(edit, "ab\ncde");  // 7 of 8
  SendMessage(edit, EM_SETSEL, 7, 7);
  SendMessage(edit, WM_CHAR, '\r', 1);
  EXPECT_EQ(TextOf(edit), "ab\r\ncde") << "Enter needs two";
  QApplication::clipboard()->setText(QStringLiteral("\nxy"));
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit), "ab\r\ncde") << "nothing of a paste that starts with a line end";
  // The x fills the eighth place. The line end then finds no room, and the y behind it is dropped
  // too, although it comes later in the paste.
  QApplication::clipboard()->setText(QStringLiteral("x\ny"));
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit), "ab\r\ncdex");
  // Selecting the x would free one place, but the line end at the start of the paste needs two.
  SendMessage(edit, EM_SETSEL, 7, 8);
  QApplication::clipboard()->setText(QStringLiteral("\nxy"));
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit), "ab\r\ncdex") << "a paste of which nothing fits leaves the selection";
  // Selecting "ex" leaves 6 of 8, exactly enough for Enter's two.
  SendMessage(edit, EM_SETSEL, 6, 8);
  SendMessage(edit, WM_CHAR, '\r', 1);
  EXPECT_EQ(TextOf(edit), "ab\r\ncd\r\n") << "the selection gives its room";
}

// The menu the right button opens is the control's own: its Paste is the
// control's, within the limit and the code page.
TEST_F(ControlsTest, TheRightButtonsPasteKeepsToTheLimitAndTheCodePage) {
  HWND top = MakeTop("context", 300, 200);
  for (const DWORD style : {ES_MULTILINE | ES_AUTOVSCROLL, ES_AUTOHSCROLL}) {
    SCOPED_TRACE(style & ES_MULTILINE ? "multi-line" : "one line");
    HWND edit =
        CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, top, nullptr, nullptr, nullptr);
    // Six letters under a limit of 8 leave room for two: the euro sign becomes a question mark, ñ
    // becomes F1, and xyz is cut off.
    SendMessage(edit, EM_LIMITTEXT, 8, 0);
    SetWindowText(edit, "abcdef");
    SendMessage(edit, EM_SETSEL, 6, 6);
    QApplication::clipboard()->setText(QString::fromUtf8("\xE2\x82\xAC\xC3\xB1xyz"));  // €ñxyz
    std::vector<std::string> items;
    // Queued before the click, so that it runs while the menu is open. It first notes the labels,
    // leaving out separators, then clicks Paste at the place where the menu draws it.
    QTimer::singleShot(0, [&items] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) items.push_back(action->text().toStdString());
      for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&Paste"))
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    QWidget* widget = Win32WidgetOf(edit);
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    // The multi-line edit is a scroll area whose viewport takes the mouse; the one-line edit takes
    // it itself.
    QWidget* target = area ? area->viewport() : widget;
    // The click goes to the window's handle, not the widget, because Qt turns a right click into a
    // context menu request at window level. The point is mapped to window coordinates for that.
    QTest::mouseClick(target->window()->windowHandle(), Qt::RightButton, {},
                      target->mapTo(target->window(), QPoint(5, 5)));
    QCoreApplication::processEvents();
    EXPECT_EQ(items, (std::vector<std::string>{"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"}));
    EXPECT_EQ(TextOf(edit), "abcdef?\xF1");
  }
}

// What each WM_PASTE the subclass below got found on the clipboard.
std::vector<std::string> pastesSeen;

// A subclass procedure that keeps WM_PASTE to itself: it records the clipboard's text and returns
// without calling the control, so nothing is inserted. All other messages go on to the earlier
// procedure, which the test stores in the window's user data.
LRESULT CALLBACK ReadPastes(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PASTE) {
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "read only while open";
    EXPECT_TRUE(OpenClipboard(hwnd));
    HANDLE data = GetClipboardData(CF_TEXT);
    pastesSeen.emplace_back(data ? static_cast<const char*>(GlobalLock(data)) : "(none)");
    GlobalUnlock(data);
    CloseClipboard();
    return 0;
  }
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  return CallWindowProc(previous, hwnd, msg, wParam, lParam);
}

// Every way a user pastes (Ctrl+V, Shift+Insert, the right button's menu,
// the middle button where the window system has a selection) is the
// control's WM_PASTE, so that a subclass decides what a paste takes; it
// reads the clipboard's text in the code page.
TEST_F(ControlsTest, EveryWayOfPastingIsTheControlsWmPaste) {
  HWND top = MakeTop("paste", 300, 100);
  HWND edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 24, top, nullptr, nullptr, nullptr);
  // The inner call installs ReadPastes and returns the procedure it replaces; the outer call
  // stores that where ReadPastes looks for it.
  SetWindowLongPtr(edit, GWLP_USERDATA, SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ReadPastes)));
  pastesSeen.clear();
  QApplication::clipboard()->setText(QString::fromUtf8("\xE2\x82\xAC\xC3\xB1xyz"));  // €ñxyz
  SetFocus(edit);
  QWidget* widget = Win32WidgetOf(edit);
  QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
  Drain();
  QTest::keyClick(widget, Qt::Key_Insert, Qt::ShiftModifier);
  Drain();
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions())
      if (action->text() == QStringLiteral("&Paste"))
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  });
  QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {}, widget->mapTo(widget->window(), QPoint(5, 5)));
  QCoreApplication::processEvents();
  // Two keystrokes and the menu make three equal pastes. The middle button adds a fourth with its
  // own text, since it takes the selection and not the clipboard.
  std::vector<std::string> expected(3, "?\xF1xyz");
  if (QApplication::clipboard()->supportsSelection()) {
    QApplication::clipboard()->setText("selected", QClipboard::Selection);
    QTest::mouseClick(widget, Qt::MiddleButton, {}, QPoint(5, 5));
    expected.emplace_back("selected");
  }
  EXPECT_EQ(pastesSeen, expected);
  EXPECT_EQ(TextOf(edit), "") << "the subclass took every paste";
}

TEST_F(ControlsTest, StatusBarKeepsItsTextAndSitsAtTheBottom) {
  HWND top = MakeTop("status", 400, 300);
  HWND bar = CreateWindowEx(0, STATUSCLASSNAME, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, top,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(1000)), nullptr, nullptr);
  SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("Processor Ready"));
  char text[64] = "";
  LRESULT r = SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Processor Ready");
  // The low word of the result is the text's length: 9 for "Processor", a space, and 5 for
  // "Ready".
  EXPECT_EQ(LOWORD(r), 15);
  RECT client{}, barRect{};
  GetClientRect(top, &client);
  // The bar was created with no size. Passing it the parent's client size in WM_SIZE is what makes
  // it place itself.
  SendMessage(bar, WM_SIZE, 0, MAKELPARAM(static_cast<uint32_t>(client.right), static_cast<uint32_t>(client.bottom)));
  GetWindowRect(bar, &barRect);
  // GetWindowRect answers in screen coordinates, so the bottom left corner is converted before it
  // is compared with the client area.
  POINT corner{barRect.left, barRect.bottom};
  ScreenToClient(top, &corner);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, client.bottom);
  EXPECT_EQ(barRect.right - barRect.left, client.right);
}

TEST_F(ControlsTest, ScrollBarsReportActionsAndMoveOnlyWhenTold) {
  HWND top = MakeTop();
  HWND view = MakeChild(top, 1, 0, 0, 150, 100);
  RECT before{};
  GetClientRect(view, &before);
  // With a page of 1 the last position is max itself, 32752.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 32752, 1, 0, 0};
  SetScrollInfo(view, SB_VERT, &si, TRUE);
  RECT after{};
  GetClientRect(view, &after);
  EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL)) << "the bar takes its room from the client";
  // The return value is the position before the call, 0. The stored one is 40000 cut to 32752.
  EXPECT_EQ(SetScrollPos(view, SB_VERT, 40000, TRUE), 0);
  EXPECT_EQ(GetScrollPos(view, SB_VERT), 32752) << "positions stay in the range";
  EXPECT_TRUE(EnableScrollBar(view, SB_VERT, ESB_DISABLE_BOTH));
  SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_TRUE(GetScrollInfo(view, SB_VERT, &got));
  EXPECT_EQ(got.nMax, 32752);
  EXPECT_EQ(got.nPage, 1u);
}

// At namespace scope so that the hook, which captures nothing, can return it.
HBRUSH g_window = nullptr;

TEST_F(ControlsTest, EditAsksItsParentForColours) {
  HWND top = MakeTop("colours", 300, 120);
  HWND edit = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "CHANGED", WS_CHILD | WS_VISIBLE, 10, 10, 120, 22, top,
                             reinterpret_cast<HMENU>(static_cast<uintptr_t>(3)), nullptr, nullptr);
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), TRUE);
  g_window = GetSysColorBrush(COLOR_WINDOW);
  hook = [](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    if (msg != WM_CTLCOLOREDIT) return false;
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
    *result = reinterpret_cast<LRESULT>(g_window);
    return true;
  };
  QImage image = Win32GrabClient(top);
  image = Win32GrabClient(top);
  image.save(QString::fromStdString(TestPicturePath("controls_test.png")));
  int red = 0;
  // The loops cover the edit's own rectangle, 120 by 22 from (10, 10). The colour limits are loose
  // so that smoothed glyph edges count as red too.
  for (int y = 10; y < 32; ++y)
    for (int x = 10; x < 130; ++x) {
      QColor c(image.pixel(x, y));
      if (c.red() > 180 && c.green() < 100 && c.blue() < 100) ++red;
    }
  EXPECT_GT(red, 10) << "the text is drawn in the colour the parent chose";
}

// Rows and columns of a grab that hold dark ink, inside a rectangle.
struct Ink {
  // -1 stands for no ink found.
  int top = -1, bottom = -1, right = -1;
};

// QRect's bottom and right are its last row and column, hence the inclusive loops. Rows run
// downwards, so the first hit fixes the top and the latest one the bottom, while the right edge is
// the largest column over all rows.
Ink InkIn(const QImage& image, QRect area) {
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (QColor(image.pixel(x, y)).lightness() < 100) {
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

// A sunken one-line static sized for a smaller fixed font (the registers
// window's PC line) shows its text whole: the full height of the glyphs,
// the full length of the line.
TEST_F(ControlsTest, OneLineStaticShowsItsWholeText) {
  HWND top = MakeTop("static", 400, 140);
  const char* text = "00001000:   MOVEM.L     D0-D7/A0-A6,-(A7)";
  auto makeStatic = [&](int y, int height) {
    HWND label = CreateWindowEx(0, WC_STATIC, text, WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP, 10, y, 270,
                                height, top, nullptr, nullptr, nullptr);
    SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), TRUE);
    return label;
  };
  // The same text in a tight label and a roomy one: the second shows how tall the glyphs are when
  // nothing can cut them.
  makeStatic(10, 16);
  makeStatic(40, 30);
  const QImage image = Win32GrabClient(top);
  // Each area lies inside its label by two columns at the sides and one row above and below, to
  // keep the sunken edge from counting as ink.
  const Ink line = InkIn(image, QRect(12, 11, 266, 14));
  const Ink roomy = InkIn(image, QRect(12, 41, 266, 28));
  // Checked before the heights are compared: two labels without ink would both give a height of 0
  // and pass as equal.
  ASSERT_GE(line.top, 0);
  ASSERT_GE(roomy.top, 0);
  EXPECT_EQ(line.bottom - line.top, roomy.bottom - roomy.top) << "no row of the glyphs is cut";
  // The label spans columns 10 to 279, so ink at 270 or beyond means that the line reaches its
  // end.
  EXPECT_GE(line.right, 270) << "the line's last character is shown";
}

}  // namespace
