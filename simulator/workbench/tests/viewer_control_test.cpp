// The viewer controls driven by their messages: keys, mouse, scrolling, the
// current line of the disassembly and its gutter.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <vector>

#include "test_support/test_pictures.h"
#include "platform/win32/testing.h"
#include "simulator/core/breakpoints.h"
#include "simulator/core/cpu.h"
#include "simulator/core/debug_access.h"
#include "simulator/workbench/viewer_control.h"

namespace {

constexpr int VIEWER_ID = 1000;
constexpr uint32_t RAM_SIZE = 0x80000;
// The highest top at which a full view of 16 rows of 16 bytes still ends inside RAM: 0x80000 - 256
// = 0x7FF00.
constexpr uint32_t LAST_TOP = RAM_SIZE - 16 * 16;
constexpr const char* PARENT_CLASS = "VIEWER_TEST_PARENT";

// Filled by ParentProc, which as a plain callback has no fixture object to write to, hence a
// global. SetUp empties it once the parent exists, so messages from creating the parent are not
// counted.
std::vector<WPARAM> g_commands;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) g_commands.push_back(wParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Tells black text from gray by the lowest red value in the picture; a lighter background drops
// out. An image without pixels gives 255.
int DarkestRed(const QImage& image) {
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, QColor(image.pixel(x, y)).red());
  return darkest;
}

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<uint16_t>(x), static_cast<uint16_t>(y)); }

// Each test gets a fresh processor, both viewer classes and a visible parent that records
// notifications. TearDown destroys the windows first, because a window class cannot be
// unregistered while windows of it exist.
class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CpuInit();
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = PARENT_CLASS;
    RegisterClassEx(&wc);
    RegisterMemViewerClass();
    RegisterDisasmViewerClass();
    parent = CreateWindowEx(0, PARENT_CLASS, "viewers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                            nullptr, nullptr, nullptr);
    g_commands.clear();
  }
  void TearDown() override {
    Win32DestroyAllWindows();
    UnregisterDisasmViewerClass();
    UnregisterMemViewerClass();
    UnregisterClass(PARENT_CLASS, nullptr);
    CpuShutdown();
  }

  HWND MemoryWindowViewer() {
    const MemViewerSetup setup{0, 0, 526, 288, 4, 16, static_cast<int32_t>(RAM_SIZE), 1, 1, 1, 1};
    return CreateMemViewer(parent, VIEWER_ID, &setup);
  }
  HWND DisasmViewer() {
    const DisasmViewerSetup setup{0, 30, 500, 351, 20, {}};
    return CreateDisasmViewer(parent, VIEWER_ID, &setup);
  }
  static void Key(HWND v, WPARAM key) { SendMessage(v, WM_KEYDOWN, key, 0); }
  // The view painted as the screen would show it now.
  static void Draw(HWND v) { Win32GrabClient(v); }
  // The button-up ends the press, so that a later mouse move is not taken for a drag.
  static void Click(HWND v, int x, int y) {
    SendMessage(v, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    SendMessage(v, WM_LBUTTONUP, 0, At(x, y));
  }
  // The thumb position travels in the high word of wParam, which has 16 bits; the largest one used
  // here, 32747, fits.
  static void Scroll(HWND v, WORD request, int thumb = 0) {
    SendMessage(v, WM_VSCROLL, MAKEWPARAM(request, static_cast<uint32_t>(thumb)), 0);
  }
  static int ScrollPos(HWND v) { return GetScrollPos(v, SB_VERT); }
  // A notification counts when both the control id and the code match, so one from a viewer with
  // another id is left out.
  size_t ChangedCount() const {
    size_t n = 0;
    for (WPARAM w : g_commands) n += LOWORD(w) == VIEWER_ID && HIWORD(w) == VN_CHANGED;
    return n;
  }

  HWND parent = nullptr;
};

TEST_F(ViewerTest, HexDigitsFillTheByteInTwoNibblesAndAdvance) {
  HWND v = MemoryWindowViewer();
  // A byte with two different nonzero nibbles shows that each key replaces one nibble: 0x3C
  // becomes 0xAC, then 0xA5.
  MemPokeByte(0x10, 0x3C);
  ViewerSetCurrent(v, 0x10);
  Key(v, 'A');
  EXPECT_EQ(MemPeekByte(0x10), 0xAC);
  EXPECT_EQ(ViewerGetCurrent(v), 0x10u);
  Key(v, VK_NUMPAD5);
  EXPECT_EQ(MemPeekByte(0x10), 0xA5);
  EXPECT_EQ(ViewerGetCurrent(v), 0x11u);
  EXPECT_EQ(ChangedCount(), 2u);
  // G is no hex digit: it must neither write nor notify the parent.
  Key(v, 'G');
  EXPECT_EQ(ChangedCount(), 2u);
  EXPECT_EQ(MemPeekByte(0x11), 0u);
}

// A move that would leave memory is dropped whole, not cut short: down from 0x7FFF0 would be
// 0x80000, so the cursor stays, while down from 0x7FFEF just reaches 0x7FFFF.
TEST_F(ViewerTest, CursorKeysStopAtTheFirstAndLastByte) {
  struct Case {
    uint32_t start;
    WPARAM key;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x0F, VK_UP, 0x0F},          {0x10, VK_UP, 0x00},         {0x00, VK_LEFT, 0x00},
      {0x7FFFF, VK_RIGHT, 0x7FFFF}, {0x7FFF0, VK_DOWN, 0x7FFF0}, {0x7FFEF, VK_DOWN, 0x7FFFF},
      {0x20, VK_RIGHT, 0x21},       {0x20, VK_LEFT, 0x1F},       {0x20, VK_DOWN, 0x30},
  };
  HWND v = MemoryWindowViewer();
  for (const Case& c : cases) {
    // Rounded down to a row start so that the cursor begins inside the view.
    ViewerSetTop(v, c.start & ~0xFu);
    ViewerSetCurrent(v, c.start);
    Key(v, c.key);
    EXPECT_EQ(ViewerGetCurrent(v), c.expected) << std::hex << c.start << " key " << c.key;
  }
}

// The second nibble normally advances the cursor, which here would give 0x80000, one past the end
// of RAM.
TEST_F(ViewerTest, TheLastByteTakesBothNibblesWithoutLeavingMemory) {
  HWND v = MemoryWindowViewer();
  ViewerSetTop(v, LAST_TOP);
  ViewerSetCurrent(v, 0x7FFFF);
  Key(v, '1');
  Key(v, '2');
  EXPECT_EQ(MemPeekByte(0x7FFFF), 0x12);
  EXPECT_EQ(ViewerGetCurrent(v), 0x7FFFFu);
}

// With the top at 0x100 the last byte shown is 0x1FF, so one step right needs a new row. The
// scroll position counts rows, not bytes: 0x110 / 16 = 0x11.
TEST_F(ViewerTest, TheCursorLeavingTheViewScrollsOneRow) {
  HWND v = MemoryWindowViewer();
  ViewerSetTop(v, 0x100);
  ViewerSetCurrent(v, 0x1FF);
  Key(v, VK_RIGHT);
  EXPECT_EQ(ViewerGetTop(v), 0x110u);
  EXPECT_EQ(ScrollPos(v), 0x11);
  ViewerSetCurrent(v, 0x110);
  Key(v, VK_UP);
  EXPECT_EQ(ViewerGetTop(v), 0x100u);
  EXPECT_EQ(ScrollPos(v), 0x10);
}

// One whole row up from 8 would be -8, which wraps to a huge address in an unsigned top; the view
// must end at 0 instead.
TEST_F(ViewerTest, AnUnalignedTopNeverScrollsBelowZero) {
  HWND v = MemoryWindowViewer();
  ViewerSetTop(v, 8);
  ViewerSetCurrent(v, 8);
  Key(v, VK_LEFT);
  EXPECT_EQ(ViewerGetCurrent(v), 7u);
  EXPECT_EQ(ViewerGetTop(v), 0u);
}

// Cells are 16 pixels wide from x = 84, with an extra gap after every fourth byte, and rows are 16
// pixels apart. So (156, 20) is row 1, byte 4: 0x200 + 0x14. Between the rows, y = 14 to 19 hits
// nothing.
TEST_F(ViewerTest, ClicksPickTheByteUnderTheMouseAndIgnoreGaps) {
  struct Case {
    int x;
    int y;
    uint32_t expected;  // 0x999 stands for "unchanged"
  };
  const Case cases[] = {
      {84, 4, 0x200},   {99, 4, 0x200},   {100, 4, 0x201},  {146, 13, 0x203}, {156, 20, 0x214},
      {228, 36, 0x228}, {361, 52, 0x23F}, {150, 4, 0x999},  {220, 4, 0x999},  {295, 4, 0x999},
      {83, 4, 0x999},   {362, 4, 0x999},  {100, 14, 0x999}, {100, 19, 0x999}, {100, 20, 0x211},
  };
  HWND v = MemoryWindowViewer();
  ViewerSetTop(v, 0x200);
  for (const Case& c : cases) {
    // 0x999 lies outside the 0x200 to 0x2FF on view, so no hit can produce it. The later cases
    // also rely on this call leaving the top alone.
    ViewerSetCurrent(v, 0x999);
    Click(v, c.x, c.y);
    EXPECT_EQ(ViewerGetCurrent(v), c.expected) << c.x << "," << c.y;
  }
}

// The 7 leaves byte 0 half entered. If the click did not reset the nibble, the 9 would land in the
// low half and give 0x09.
TEST_F(ViewerTest, ADigitAfterAClickStartsWithTheHighNibble) {
  HWND v = MemoryWindowViewer();
  Key(v, '7');
  Click(v, 100, 4);
  Key(v, '9');
  EXPECT_EQ(MemPeekByte(1), 0x90);
  EXPECT_EQ(MemPeekByte(0), 0x70);
}

TEST_F(ViewerTest, DraggingBelowOrAboveTheViewScrollsWithinMemory) {
  HWND v = MemoryWindowViewer();
  ViewerSetTop(v, 0x100);
  SendMessage(v, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 4));
  // Below the 288 pixel high view: one move scrolls one row and puts the cursor on the last byte
  // shown, 0x20F.
  SendMessage(v, WM_MOUSEMOVE, MK_LBUTTON, At(500, 300));
  EXPECT_EQ(ViewerGetTop(v), 0x110u);
  EXPECT_EQ(ViewerGetCurrent(v), 0x110u + 15 * 16 + 15);
  SendMessage(v, WM_MOUSEMOVE, MK_LBUTTON, At(10, 0));
  EXPECT_EQ(ViewerGetTop(v), 0x100u);
  EXPECT_EQ(ViewerGetCurrent(v), 0x100u);
  SendMessage(v, WM_LBUTTONUP, 0, At(10, 0));
  // From the first row there is nothing above to scroll to, so the same upward drag must leave the
  // top at 0.
  ViewerSetTop(v, 0);
  SendMessage(v, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 4));
  SendMessage(v, WM_MOUSEMOVE, MK_LBUTTON, At(100, 0));
  EXPECT_EQ(ViewerGetTop(v), 0u);
}

TEST_F(ViewerTest, ScrollingStaysWithinTheFirstAndLastPosition) {
  HWND v = MemoryWindowViewer();
  const int last = static_cast<int>(LAST_TOP / 16);
  ASSERT_EQ(last, 32752);
  Scroll(v, SB_LINEUP);
  EXPECT_EQ(ViewerGetTop(v), 0u);
  Scroll(v, SB_LINEDOWN);
  EXPECT_EQ(ViewerGetTop(v), 16u);
  // Three rows down is less than a page, so the page up has to be cut short at 0. The page down
  // from five rows before the end tests the same at the other limit.
  Scroll(v, SB_THUMBPOSITION, 3);
  Scroll(v, SB_PAGEUP);
  EXPECT_EQ(ViewerGetTop(v), 0u);
  EXPECT_EQ(ScrollPos(v), 0);
  Scroll(v, SB_THUMBTRACK, last - 5);
  Scroll(v, SB_PAGEDOWN);
  EXPECT_EQ(ViewerGetTop(v), LAST_TOP);
  Scroll(v, SB_PAGEDOWN);
  Scroll(v, SB_LINEDOWN);
  EXPECT_EQ(ViewerGetTop(v), LAST_TOP);
  EXPECT_EQ(ScrollPos(v), last);
  // Adding the view's 256 bytes to this top wraps round to 0xF0, so a limit check done that way in
  // 32 bits would let it pass.
  ViewerSetTop(v, 0xFFFFFFF0);
  EXPECT_EQ(ViewerGetTop(v), LAST_TOP);
}

TEST_F(ViewerTest, ADisabledViewerIgnoresTheMouseAndTheStackViewTakesNoInput) {
  HWND v = MemoryWindowViewer();
  EnableWindow(v, FALSE);
  Click(v, 100, 4);
  EXPECT_EQ(ViewerGetCurrent(v), 0u);
  // Unlike the memory window's setup, this one has its last two values at 0, and the view takes
  // neither keys nor clicks.
  const MemViewerSetup stack{140, 227, 206, 95, 1, 4, static_cast<int32_t>(RAM_SIZE), 1, 1, 0, 0};
  HWND s = CreateMemViewer(parent, VIEWER_ID + 1, &stack);
  Key(s, '5');
  Click(s, 100, 4);
  EXPECT_EQ(MemPeekByte(0), 0u);
  EXPECT_EQ(ViewerGetCurrent(s), 0u);
  // Four rows of 16 bytes are 64 bytes, so the top is held at 0x7FFC0.
  ViewerSetTop(s, 0x7FFFC);
  EXPECT_EQ(ViewerGetTop(s), RAM_SIZE - 64);
}

TEST_F(ViewerTest, SetupsThatCannotShowAreRefused) {
  const MemViewerSetup noRows{0, 0, 526, 288, 4, 0, static_cast<int32_t>(RAM_SIZE), 1, 1, 1, 1};
  // 0x80 bytes of memory cannot fill 16 rows, which need 0x100; no valid top would exist.
  const MemViewerSetup tooSmall{0, 0, 526, 288, 4, 16, 0x80, 1, 1, 1, 1};
  const DisasmViewerSetup noLines{0, 30, 500, 351, 0, {}};
  EXPECT_EQ(CreateMemViewer(parent, VIEWER_ID, &noRows), nullptr);
  EXPECT_EQ(CreateMemViewer(parent, VIEWER_ID, &tooSmall), nullptr);
  EXPECT_EQ(CreateDisasmViewer(parent, VIEWER_ID, &noLines), nullptr);
}

// NOPs are one word each, so line i of a view at top t shows t + 2i.
TEST_F(ViewerTest, TheCurrentLineKeepsTheTopWhileShownAndMovesItOtherwise) {
  for (uint32_t a = 0x1000; a < 0x1100; a += 2) MemPokeWord(a, 0x4E71);
  HWND v = DisasmViewer();
  ViewerSetTop(v, 0x1000);
  ViewerSetCurrent(v, 0x1026);
  EXPECT_EQ(ViewerGetTop(v), 0x1000u);
  EXPECT_EQ(ViewerGetCurrent(v), 0x1026u);
  ViewerSetCurrent(v, 0x1028);
  EXPECT_EQ(ViewerGetTop(v), 0x1028u);
  ViewerSetCurrent(v, 0x1000);
  EXPECT_EQ(ViewerGetTop(v), 0x1000u);
}

TEST_F(ViewerTest, AGutterClickTogglesTheLinesBreakpoint) {
  for (uint32_t a = 0x1000; a < 0x1100; a += 2) MemPokeWord(a, 0x4E71);
  HWND v = DisasmViewer();
  ViewerSetTop(v, 0x1000);
  // Clicks are matched to the lines as last painted, so the view needs one paint before the first
  // click.
  Draw(v);
  Click(v, 5, 16 * 3 + 4);
  EXPECT_TRUE(BpExists(0x1006));
  EXPECT_EQ(ChangedCount(), 1u);
  Click(v, 5, 16 * 3 + 4);
  EXPECT_FALSE(BpExists(0x1006));
  EXPECT_EQ(ChangedCount(), 2u);
  Click(v, 13, 4);
  Click(v, 0, 4);
  Click(v, 5, 16 * 20);
  EnableWindow(v, FALSE);
  Click(v, 5, 4);
  EXPECT_EQ(BpCount(), 0);
  EXPECT_EQ(ChangedCount(), 2u);
}

// A top set after the last paint is not what the user clicked on.
TEST_F(ViewerTest, AGutterClickActsOnTheLineAsLastDrawn) {
  for (uint32_t a = 0x1000; a < 0x1100; a += 2) MemPokeWord(a, 0x4E71);
  HWND v = DisasmViewer();
  ViewerSetTop(v, 0x1000);
  Draw(v);
  ViewerSetTop(v, 0x1080);
  Click(v, 5, 16 * 3 + 4);
  EXPECT_TRUE(BpExists(0x1006));
  EXPECT_FALSE(BpExists(0x1086));
  Draw(v);
  Click(v, 5, 16 * 3 + 4);
  EXPECT_TRUE(BpExists(0x1086)) << "once drawn, the new lines count";
}

TEST_F(ViewerTest, TheGutterShowsTheArrowAndTheDiamond) {
  for (uint32_t a = 0x1000; a < 0x1100; a += 2) MemPokeWord(a, 0x4E71);
  HWND v = DisasmViewer();
  ViewerSetTop(v, 0x1000);
  ViewerSetCurrent(v, 0x1004);
  BpAdd(0x1008, 0, 0, 0, 0, 0, 0);
  const QImage image = Win32GrabClient(v);
  image.save(QString::fromStdString(TestPicturePath("disasm_viewer.png")));
  const int arrowLine = 2 * 16 + 3;
  const int diamondLine = 4 * 16 + 3;
  EXPECT_EQ(QColor(image.pixel(20, arrowLine + 6)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(image.pixel(6, diamondLine + 6)), QColor(255, 0, 0));
  // Each column is also checked on the other line, so a mark drawn on every line would fail.
  EXPECT_NE(QColor(image.pixel(6, arrowLine + 6)), QColor(255, 0, 0));
  EXPECT_NE(QColor(image.pixel(20, diamondLine + 6)), QColor(0, 0, 255));
}

TEST_F(ViewerTest, TheMemoryCursorIsAnInvertedCell) {
  HWND v = MemoryWindowViewer();
  ViewerSetTop(v, 0x40);
  ViewerSetCurrent(v, 0x45);
  const QImage image = Win32GrabClient(v);
  image.save(QString::fromStdString(TestPicturePath("mem_viewer.png")));
  // Byte 5 of row 0: left edge at 16 * 5 + 91.
  EXPECT_EQ(QColor(image.pixel(16 * 5 + 91 + 1, 3)), QColor(0, 0, 0));
  EXPECT_EQ(QColor(image.pixel(16 * 5 + 91 - 2, 3)), QColor(255, 255, 255));
  // A disabled viewer hides the cursor cell and grays its text.
  EnableWindow(v, FALSE);
  const QImage disabled = Win32GrabClient(v);
  EXPECT_EQ(QColor(disabled.pixel(16 * 5 + 91 + 1, 3)), QColor(255, 255, 255));
  // Black text draws pixels darker than any the gray text draws.
  EXPECT_LT(DarkestRed(image), 0x40);
  EXPECT_GE(DarkestRed(disabled), 0x70);
}

}  // namespace
