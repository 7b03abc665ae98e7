// Painting: a window draws through the GDI subset and its pixels are read back.
#include "test_support/test_pictures.h"
#include "platform/win32/tests/recorder.h"

#include <QColor>

namespace {

using PaintTest = RecorderTest;

// Draws text, a copied bitmap, regions, edges and fills at fixed places in answer to WM_PAINT,
// then grabs the client area as an image and tests single pixels. The coordinates in Paint and in
// the test that reads them belong together: moving a shape means moving its probes. The other
// tests need no picture and check text measuring and how GDI calls answer bad or busy handles.
constexpr int TEXT_X = 82;
constexpr int TEXT_Y = 2;
const char TEXT[] = "8888";

bool Dark(QRgb c) { return qGray(c) < 128; }

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  TextOut(hdc, TEXT_X, TEXT_Y, TEXT, 4);

  // Drawn off-screen, then copied in one blit.
  HDC memory = CreateCompatibleDC(hdc);
  // The bitmap is made to match the window's DC: a fresh memory DC holds a monochrome bitmap, and
  // one made to match that could not show blue.
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, 40, 20);
  HGDIOBJ replaced = SelectObject(memory, bitmap);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT all{0, 0, 40, 20};
  FillRect(memory, &all, blue);
  BitBlt(hdc, 150, 50, 40, 20, memory, 0, 0, SRCCOPY);
  // The old bitmap goes back first, because a bitmap still selected into a DC cannot be deleted.
  SelectObject(memory, replaced);
  DeleteObject(bitmap);
  DeleteDC(memory);

  RECT inverted{200, 100, 210, 110};
  InvertRect(hdc, &inverted);

  POINT diamond[] = {{22, 100}, {26, 96}, {30, 100}, {26, 104}};
  HRGN region = CreatePolygonRgn(diamond, 4, ALTERNATE);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRgn(hdc, region, red);
  // The frame is one pixel wide and drawn after the fill, so the middle of the diamond, (26, 100),
  // stays red.
  FrameRgn(hdc, region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
  DeleteObject(region);
  DeleteObject(red);
  DeleteObject(blue);

  RECT groove{10, 130, 100, 160};
  // An etched edge is a sunken line with a raised one inside it, hence dark gray at (10, 130) and
  // white at (11, 131).
  DrawEdge(hdc, &groove, EDGE_ETCHED, BF_RECT);

  RECT gutter{0, 170, 12, 190};
  FillRect(hdc, &gutter, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  RECT right{0, 170, 290, 190};
  SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  DrawText(hdc, "right", -1, &right, DT_RIGHT | DT_SINGLELINE);
  EndPaint(hwnd, &ps);
}

TEST_F(PaintTest, WindowPaintsTextAndShapesWhereTheProgramPutThem) {
  HWND top = MakeTop("paint", 320, 240);
  // Returning true marks the message as handled; the others go on to their usual handling.
  hook = [top](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (hwnd != top || msg != WM_PAINT) return false;
    Paint(hwnd);
    return true;
  };
  InvalidateRect(top, nullptr, TRUE);
  QImage image = Win32GrabClient(top);
  ASSERT_FALSE(image.isNull());
  image.save(QString::fromStdString(TestPicturePath("paint_test.png")));

  // Each of the four characters lies in its own 8-pixel cell.
  for (int cell = 0; cell < 4; ++cell) {
    // Cell 0 covers x 82 to 89 and cell 3 covers 106 to 113; one dark pixel is enough.
    bool ink = false;
    for (int x = TEXT_X + 8 * cell; x < TEXT_X + 8 * cell + 8; ++x)
      for (int y = TEXT_Y; y < TEXT_Y + 16; ++y) ink = ink || Dark(image.pixel(x, y));
    EXPECT_TRUE(ink) << "cell " << cell;
  }
  for (int y = 0; y < TEXT_Y + 16; ++y) {
    for (int x = 0; x < TEXT_X; ++x) ASSERT_FALSE(Dark(image.pixel(x, y))) << x << "," << y;
    // The cells end before x = 114, and one more column is left as slack. The scan stops at 140,
    // short of the blit at 150.
    for (int x = TEXT_X + 33; x < 140; ++x) ASSERT_FALSE(Dark(image.pixel(x, y))) << x << "," << y;
  }
  EXPECT_EQ(QColor(image.pixel(5, 60)), QColor(Qt::white)) << "erased with the class brush";
  EXPECT_EQ(QColor(image.pixel(160, 60)), QColor(0, 0, 255));
  // One pixel left of the blit, this shows that the copy starts exactly at 150.
  EXPECT_EQ(QColor(image.pixel(149, 60)), QColor(Qt::white));
  EXPECT_EQ(QColor(image.pixel(205, 105)), QColor(Qt::black)) << "white inverted";
  EXPECT_EQ(QColor(image.pixel(26, 100)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(10, 130)), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(QColor(image.pixel(11, 131)), QColor(Qt::white));
  EXPECT_EQ(QColor(image.pixel(5, 180)), QColor(0xC0, 0xC0, 0xC0));
  bool rightInk = false;
  for (int x = 250; x < 290; ++x)
    for (int y = 170; y < 190; ++y) rightInk = rightInk || Dark(image.pixel(x, y));
  EXPECT_TRUE(rightInk) << "right-aligned text ends at the rectangle's right";
}

TEST_F(PaintTest, FixedFontMeasuresEightPixelsPerCharacter) {
  HWND top = MakeTop();
  HDC hdc = GetDC(top);
  SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32(hdc, "0123456789", 10, &size));
  EXPECT_EQ(size.cx, 80);
  EXPECT_GT(size.cy, 10);
  ReleaseDC(top, hdc);
}

TEST_F(PaintTest, GdiRefusesBadHandlesAndKeepsSelectedBitmaps) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 8, 8);
  SelectObject(memory, bitmap);
  EXPECT_FALSE(DeleteObject(bitmap)) << "a bitmap in use is kept";
  // A zero width gives no bitmap at all.
  EXPECT_EQ(CreateCompatibleBitmap(memory, 0, 5), nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "one bitmap, one DC";
  // Deleting the DC releases the bitmap, so the same DeleteObject that failed above now succeeds.
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(other));
  RECT r{0, 0, 1, 1};
  // From here on memory and bitmap are stale handles, and calls on them must fail without drawing.
  EXPECT_EQ(FillRect(memory, &r, GetSysColorBrush(COLOR_WINDOW)), 0);
  EXPECT_FALSE(TextOut(memory, 0, 0, "x", 1));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects survive deletion";
  EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
  EXPECT_EQ(GetStockObject(999), nullptr);
}

}  // namespace
