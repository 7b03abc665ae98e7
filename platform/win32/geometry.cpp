// Window and client rectangles, coordinate mapping and the layer's metrics.
#include "platform/win32/internal.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>

#include <cstdint>
#include <optional>

namespace w32 {

namespace {

// Counts the live GeometryScope objects. A flag would not do: a handler run during one placement
// may move another window, and the end of that inner scope must not end the outer one.
int g_programmaticGeometry = 0;

constexpr int BORDER = 1;
// The frame widget's paintEvent draws two one-pixel lines on each side of the client, which fill
// exactly this width.
constexpr int EDGE = 2;
constexpr int MENU_HEIGHT = 20;
constexpr int SCROLLBAR_SIZE = 16;

// For an MDI child the outer widget is Qt's sub-window, and the part to lay out is the widget
// inside it. The result can be null.
QWidget* FrameWidget(const Window& w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w.outer.data())) return sub->widget();
  return w.outer;
}

QRect ScreenRect() { return QGuiApplication::primaryScreen()->geometry(); }

// Border is the width of one side; caption is the title bar's height without the border above it.
struct DrawnFrame {
  int border;
  int caption;
};

// The only frame the layer draws itself is Qt's around an MDI child, so
// every conversion between window and client sizes counts that one: a
// child then has the size it was given. Top-level windows count the same,
// whatever the window system puts around them.
DrawnFrame Frame() {
  static std::optional<DrawnFrame> measured;
  if (measured) return *measured;
  // Before Qt runs nothing is drawn; these are its style's counts.
  if (!EnsureQt()) return {4, 20};
  // A sub-window has its margins only once it has a parent.
  QWidget host;
  // The host owns the sub-window and both go when the function returns; neither is ever shown.
  auto* sub = new QMdiSubWindow(&host, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const QMargins m = sub->contentsMargins();
  // The top margin holds border and title bar together: margins of 4 at the left and 24 at the top
  // give {4, 20}.
  measured = DrawnFrame{m.left(), m.top() - m.left()};
  return *measured;
}

}  // namespace

GeometryScope::GeometryScope(HWND h) : hwnd(h) { ++g_programmaticGeometry; }
// Records where the window ended up, so that a move or resize event arriving after the scope
// matches the record and is not taken for a user's drag. The window is looked up again because it
// may have been destroyed meanwhile.
GeometryScope::~GeometryScope() {
  --g_programmaticGeometry;
  if (Window* w = FindWin(hwnd); w && w->outer) w->placed = w->outer->geometry();
}
bool InProgrammaticGeometry() { return g_programmaticGeometry > 0; }

// With a measured frame of {4, 20}, a captioned, sizable window with a menu gets 4 at the sides
// and bottom and 4 + 20 + 20 = 44 at the top; a client edge makes these 6 and 46. Scroll bars are
// not counted.
QMargins NonClientInsets(DWORD style, DWORD exStyle, bool menu) {
  int frame = 0;
  if ((style & (WS_THICKFRAME | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) frame = Frame().border;
  else if (style & WS_BORDER) frame = BORDER;
  int top = frame;
  // WS_CAPTION is more than one bit in Win32 and shares them with the border styles, so the whole
  // mask must match; a plain border would otherwise gain a title bar.
  if ((style & WS_CAPTION) == WS_CAPTION) top += Frame().caption;
  if (menu) top += MENU_HEIGHT;
  QMargins m(frame, top, frame, frame);
  if (exStyle & WS_EX_CLIENTEDGE) m += QMargins(EDGE, EDGE, EDGE, EDGE);
  return m;
}

void LayoutFrame(Window& w) {
  QWidget* frame = FrameWidget(w);
  // A window whose client is the frame widget itself has nothing to arrange.
  if (!frame || !w.client || frame == w.client) return;
  // A scroll area (the MDI client) places its viewport and bars itself,
  // whenever it changes size; placed here too, the viewport would keep
  // room for bars it does not show.
  if (qobject_cast<QAbstractScrollArea*>(frame)) return;
  QRect r = frame->rect();
  if (w.menuBar && !w.menuBar->isHidden()) {
    w.menuBar->setGeometry(0, 0, r.width(), MENU_HEIGHT);
    r.setTop(MENU_HEIGHT);
  }
  int inset = 0;
  if (w.exStyle & WS_EX_CLIENTEDGE) inset += EDGE;
  // Only plain children draw their border inside the widget; top-level windows and MDI children
  // have their frame outside it.
  if ((w.style & WS_CHILD) && (w.style & WS_BORDER) && !(w.exStyle & WS_EX_MDICHILD)) inset += BORDER;
  r.adjust(inset, inset, -inset, -inset);
  bool showV = (w.style & WS_VSCROLL) != 0;
  bool showH = (w.style & WS_HSCROLL) != 0;
  QRect client = r;
  // QRect's right and bottom are the last pixels inside. In a width of 100 from 0, the client ends
  // at 99 - 16 = 83 and the bar covers 84 to 99. With both bars shown, the corner between them
  // stays free.
  if (showV) client.setRight(client.right() - SCROLLBAR_SIZE);
  if (showH) client.setBottom(client.bottom() - SCROLLBAR_SIZE);
  if (w.bars[1]) {
    w.bars[1]->setVisible(showV);
    w.bars[1]->setGeometry(client.right() + 1, r.top(), SCROLLBAR_SIZE, client.height());
  }
  if (w.bars[0]) {
    w.bars[0]->setVisible(showH);
    w.bars[0]->setGeometry(r.left(), client.bottom() + 1, client.width(), SCROLLBAR_SIZE);
  }
  // A frame smaller than its bars and edges would leave a negative size.
  if (client.width() < 0) client.setWidth(0);
  if (client.height() < 0) client.setHeight(0);
  w.client->setGeometry(client);
}

// Sends WM_SIZE only when the size differs from the last one reported, so the resize event and the
// call that caused it can both come here and the program hears once.
void NotifyClientSize(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w || !w->client) return;
  QSize size = w->client->size();
  if (size == w->reportedClient) return;
  // Stored before sending, because the handler may resize the window and come back here. It may
  // also destroy it, so w is not used after the send.
  w->reportedClient = size;
  WPARAM kind = IsIconic(hwnd) ? SIZE_MINIMIZED : IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessage(hwnd, WM_SIZE, kind,
              MAKELPARAM(static_cast<uint32_t>(size.width()), static_cast<uint32_t>(size.height())));
}

QPoint ClientOrigin(const Window& w) { return w.client ? w.client->mapToGlobal(QPoint(0, 0)) : QPoint(); }

}  // namespace w32

using namespace w32;

namespace {

QRect WindowRectOf(const Window& w) {
  if (!w.outer) return {};
  // A top-level window's rectangle adds the layer's own frame metrics to
  // what Qt places, whatever frame the window system really draws.
  if (w.outer->isWindow()) return w.outer->geometry().marginsAdded(w.systemFrame);
  Window* parent = FindWin(w.parent);
  QPoint origin = parent ? ClientOrigin(*parent) : w.outer->mapToGlobal(QPoint(0, 0));
  QPoint inParent = w.outer->pos();
  // Qt parents a sub-window to the MDI area's viewport, so its position must be mapped when the
  // parent's client is another widget.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w.outer.data()); sub && parent && sub->parentWidget() != parent->client)
    inParent = sub->parentWidget()->mapTo(parent->client, sub->pos());
  return QRect(origin + inParent, w.outer->size());
}

// RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel: 100
// wide from 10 gives 110, not 109.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Null and the desktop both stand for screen coordinates; an unknown handle fails.
bool OriginOf(HWND hwnd, QPoint* origin) {
  if (!hwnd || hwnd == DesktopHwnd()) {
    *origin = QPoint(0, 0);
    return true;
  }
  Window* w = FindWin(hwnd);
  if (!w) return false;
  *origin = ClientOrigin(*w);
  return true;
}

void PlaceOuter(Window& w, int x, int y, int width, int height) {
  GeometryScope programmatic(w.handle);
  QWidget* q = w.outer;
  if (!q) return;
  x = BoundedPosition(x);
  y = BoundedPosition(y);
  width = BoundedSize(width);
  height = BoundedSize(height);
  if (q->isWindow()) {
    // The exact reverse of WindowRectOf, so GetWindowRect gives back the size asked for. With a
    // system frame of 4, 24, 4, 4, a 200 by 100 window at 0, 0 gets a Qt geometry of 192 by 72 at
    // 4, 24.
    q->setGeometry(QRect(x, y, width, height).marginsRemoved(w.systemFrame));
  } else {
    q->setGeometry(x, y, width, height);
  }
  // Qt holds back the resize event of a hidden widget until it is shown, so the layout cannot wait
  // for it.
  LayoutFrame(w);
}

}  // namespace

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  Window* w = FindWin(hwnd);
  if (!w) return FALSE;
  PlaceOuter(*w, x, y, width, height);
  NotifyClientSize(hwnd);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  Window* w = FindWin(hwnd);
  if (!w || !w->outer) return FALSE;
  RECT r{};
  GetWindowRect(hwnd, &r);
  POINT p{r.left, r.top};
  // A child's position is given in its parent's client coordinates, so the current one is
  // converted before SWP_NOMOVE reuses it.
  if (!IsTopLevel(*w)) ScreenToClient(w->parent, &p);
  if (flags & SWP_NOMOVE) {
    x = p.x;
    y = p.y;
  }
  if (flags & SWP_NOSIZE) {
    cx = r.right - r.left;
    cy = r.bottom - r.top;
  }
  PlaceOuter(*w, x, y, cx, cy);
  // Placing the window can run program code that destroys it, hence the second lookup.
  if (!(flags & SWP_NOZORDER) && (w = FindWin(hwnd)) && w->outer) w->outer->raise();
  NotifyClientSize(hwnd);
  // Showing comes after WM_SIZE, so the program has laid out its contents first. If both flags are
  // set, hiding wins.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (hwnd == DesktopHwnd()) {
    QRect s = QGuiApplication::primaryScreen()->geometry();
    *rect = RECT{0, 0, s.width(), s.height()};
    return TRUE;
  }
  Window* w = FindWin(hwnd);
  if (!w || !w->client) return FALSE;
  *rect = RECT{0, 0, w->client->width(), w->client->height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (hwnd == DesktopHwnd()) {
    *rect = ToRect(QGuiApplication::primaryScreen()->geometry());
    return TRUE;
  }
  Window* w = FindWin(hwnd);
  if (!w || !w->outer) return FALSE;
  *rect = ToRect(WindowRectOf(*w));
  return TRUE;
}

// From an origin of (100, 50) to one of (30, 20) the shift is (70, 30), so (5, 5) becomes (75,
// 35). Zero is returned for an unknown handle, but also when the origins coincide. Null points
// still yield the shift.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  QPoint a, b;
  if (!OriginOf(from, &a) || !OriginOf(to, &b)) return 0;
  QPoint d = a - b;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += d.x();
    points[i].y += d.y();
  }
  return MAKELONG(static_cast<uint32_t>(d.x()), static_cast<uint32_t>(d.y()));
}

// Unlike MapWindowPoints, this refuses a null window; the desktop is accepted and leaves the point
// as it is.
BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  QPoint o;
  if (!point || !hwnd || !OriginOf(hwnd, &o)) return FALSE;
  point->x -= o.x();
  point->y -= o.y();
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  QPoint o;
  if (!point || !hwnd || !OriginOf(hwnd, &o)) return FALSE;
  point->x += o.x();
  point->y += o.y();
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Saturates at the ends of LONG rather than wrapping.
  const auto moved = [](LONG edge, int by) {
    // The sum is made in 64 bits, since in 32 it could overflow before the clamp sees it.
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{edge} + by, INT32_MIN, INT32_MAX));
  };
  QMargins m = NonClientInsets(style, exStyle, menu != FALSE);
  rect->left = moved(rect->left, -m.left());
  rect->top = moved(rect->top, -m.top());
  rect->right = moved(rect->right, m.right());
  rect->bottom = moved(rect->bottom, m.bottom());
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// Caption and frame come from the same measurement as NonClientInsets, so sizes a program adds up
// itself agree with AdjustWindowRectEx. An unknown index gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return ScreenRect().width();
    case SM_CYSCREEN: return ScreenRect().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return SCROLLBAR_SIZE;
    case SM_CYCAPTION: return Frame().caption;
    case SM_CXBORDER:
    case SM_CYBORDER: return BORDER;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return Frame().border;
    case SM_CYMENU: return MENU_HEIGHT;
    case SM_CXEDGE:
    case SM_CYEDGE: return EDGE;
    default: return 0;
  }
}

// Only the work area is answered; other actions return FALSE and leave the caller's memory
// untouched.
BOOL SystemParametersInfo(UINT action, UINT, LPVOID pvParam, UINT) {
  if (action != SPI_GETWORKAREA || !pvParam) return FALSE;
  *static_cast<RECT*>(pvParam) = ToRect(QGuiApplication::primaryScreen()->availableGeometry());
  return TRUE;
}
