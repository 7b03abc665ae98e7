// Painting: WM_PAINT runs inside Qt's paint event of the client widget, so
// BeginPaint hands out a DC over that event's painter. What a window draws
// through GetDC outside a paint is kept over it until it is invalidated.
#include "platform/win32/internal.h"

#include <QPainter>

using namespace w32;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  Window* w = FindWin(hwnd);
  if (!w || !paint) return nullptr;
  HDC hdc;
  if (w->paintPainter) {
    hdc = CreatePaintDC(hwnd, w->paintPainter);
    QRect r = w->paintRect;
    paint->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  } else {
    // Not inside a paint of this window: the drawing goes nowhere.
    hdc = CreateOwnedImageDC(QSize(1, 1), hwnd);
    paint->rcPaint = RECT{0, 0, 0, 0};
  }
  paint->hdc = hdc;
  paint->fErase = FALSE;
  if (w->erasePending) {
    w->erasePending = false;
    paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  }
  return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  if (!ReleaseOwnedImageDC(paint->hdc)) ReleaseTempDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  Window* w = FindWin(hwnd);
  QSize size = w && w->client ? w->client->size() : QSize(1, 1);
  return CreateOwnedImageDC(size, w ? hwnd : nullptr);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  std::unique_ptr<QImage> image = ReleaseOwnedImageDC(hdc);
  if (!image) return 0;
  Window* w = FindWin(hwnd);
  if (!w || !w->client) return 1;
  if (!w->overlay || w->overlay->size() != w->client->size()) {
    w->overlay =
        std::make_unique<QImage>(w->client->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    w->overlay->fill(Qt::transparent);
  }
  QPainter p(w->overlay.get());
  p.drawImage(0, 0, *image);
  p.end();
  w->client->update();
  return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (HWND h : AllWindows()) InvalidateRect(h, nullptr, erase);
    return TRUE;
  }
  Window* w = FindWin(hwnd);
  if (!w || !w->client) return FALSE;
  w->invalid = true;
  if (erase) w->erasePending = true;
  QRect r = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) : w->client->rect();
  if (w->overlay) {
    QPainter p(w->overlay.get());
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(r, Qt::transparent);
  }
  w->client->update(r);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w || !w->client) return FALSE;
  if (w->invalid && w->client->isVisible()) w->client->repaint();
  return TRUE;
}
