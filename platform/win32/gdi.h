/*
 * Gives program code the Win32 drawing names and signatures with a numbering of its own, so pass
 * the names and not numbers taken from Windows headers. A device context comes from BeginPaint,
 * GetDC or CreateCompatibleDC and has its own closing call: EndPaint, ReleaseDC or DeleteDC.
 * Colours, modes and selected objects are state of that context, set before the drawing calls that
 * use them. The functions have C linkage, so their names cannot be overloaded.
 */
#pragma once
// The drawing subset: device contexts for windows and memory bitmaps, stock
// and solid objects, text, rectangles, lines and polygon regions.

#include "platform/win32/types.h"

// System colour indices. The colours are fixed, so pixels are the same on
// every desktop.
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_WINDOW = 2;
inline constexpr int COLOR_WINDOWTEXT = 3;
inline constexpr int COLOR_BTNFACE = 4;
inline constexpr int COLOR_BTNSHADOW = 5;
inline constexpr int COLOR_BTNTEXT = 6;
inline constexpr int COLOR_BTNHIGHLIGHT = 7;
inline constexpr int COLOR_GRAYTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 9;
inline constexpr int COLOR_HIGHLIGHTTEXT = 10;
inline constexpr int COLOR_3DDKSHADOW = 11;
inline constexpr int COLOR_3DLIGHT = 12;
inline constexpr int COLOR_APPWORKSPACE = 13;
// One past the last index. The indices run from 0 to 13 without a gap, so a table of this size can
// be indexed directly; a new colour must keep that and raise the count.
inline constexpr int COLOR_COUNT = 14;
// Second names for existing indices, so they add nothing to the count and cannot stand beside the
// first names as cases of one switch.
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

// Brushes (0 to 5), pens (6 to 8) and fonts (9 to 13) share one index range, because
// GetStockObject takes a single index for them.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int ANSI_FIXED_FONT = 9;
inline constexpr int ANSI_VAR_FONT = 10;
inline constexpr int SYSTEM_FONT = 11;
inline constexpr int DEFAULT_GUI_FONT = 12;
inline constexpr int SYSTEM_FIXED_FONT = 13;
inline constexpr int STOCK_OBJECT_COUNT = 14;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// In a five-pointed star drawn in one stroke, the outline goes round the centre twice: ALTERNATE
// leaves the centre out, WINDING fills it.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// Consecutive codes, not bits to combine: SRCCOPY | SRCINVERT would equal BLACKNESS.
inline constexpr DWORD SRCCOPY = 0x1;
inline constexpr DWORD SRCINVERT = 0x2;
inline constexpr DWORD BLACKNESS = 0x3;
inline constexpr DWORD WHITENESS = 0x4;

// DT_TOP and DT_LEFT are zero, the absence of the other alignments, so testing for them with &
// never succeeds.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// DrawEdge edges and borders.
inline constexpr UINT BDR_RAISEDOUTER = 0x1;
inline constexpr UINT BDR_SUNKENOUTER = 0x2;
inline constexpr UINT BDR_RAISEDINNER = 0x4;
inline constexpr UINT BDR_SUNKENINNER = 0x8;
// Each edge pairs one outer with one inner border: EDGE_RAISED is 0x1 | 0x4 = 0x5, EDGE_ETCHED is
// 0x2 | 0x4 = 0x6.
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x1;
inline constexpr UINT BF_TOP = 0x2;
inline constexpr UINT BF_RIGHT = 0x4;
inline constexpr UINT BF_BOTTOM = 0x8;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// A COLORREF keeps its colour in the low 24 bits, so no real colour equals this value.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
};

extern "C" {

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);

HDC CreateCompatibleDC(HDC hdc);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
BOOL DeleteDC(HDC hdc);
// Returns the object that was selected before; keep it and select it back before deleting the new
// one.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);

DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
HBRUSH CreateSolidBrush(COLORREF color);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length);
int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);

// The caller owns the region and frees it with DeleteObject.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);

}  // extern "C"
