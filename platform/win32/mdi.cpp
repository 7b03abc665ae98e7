// MDI over QMdiArea. The client keeps its children in creation order; that
// order is the one of WM_MDINEXT and of the Window menu's list.
#include "platform/win32/mdi.h"

#include "platform/win32/controls.h"
#include "platform/win32/internal.h"
#include "platform/win32/menus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>

namespace w32 {

namespace {

// Turns the MDI messages and calls of the Win32 API into operations on a Qt area, with one state
// per client window shared by its procedure, the frame's and children's default processing, and
// the hooks that follow a child's life. A child is wrapped in a sub-window after it is created;
// from then on activation from Qt, the keyboard, a menu or the program runs through Activate,
// which informs both children and refreshes the Window menu. Closing goes the other way: Qt's
// close event becomes WM_CLOSE, and the default child processing asks the client to destroy the
// child.
constexpr int MAX_LISTED = 9;

// Held by the client window's record. The area is a QPointer because Qt can delete the widget
// while the state still exists, so each use tests it first. The active handle may likewise outlive
// its window, which is why it is checked with IsWindow before messages go to it.
struct MdiState : ControlState {
  QPointer<QMdiArea> area;
  HMENU windowMenu = nullptr;
  UINT idFirst = 0;
  std::vector<HWND> children;
  HWND active = nullptr;
  int listed = 0;  // items of the Window menu that are ours
};

// Finds the MDI state through the child's parent. The client handle is written before the state is
// looked up, so a caller must judge success by the returned pointer: null means that the parent is
// no MDI client.
MdiState* ClientOf(HWND child, HWND* client = nullptr) {
  Window* w = FindWin(child);
  if (!w) return nullptr;
  if (client) *client = w->parent;
  return StateOf<MdiState>(w->parent);
}

void UpdateWindowMenu(HWND client) {
  auto* s = StateOf<MdiState>(client);
  if (!s || GetMenuItemCount(s->windowMenu) < 0) return;
  // Our entries are taken off by position from the end, so they have to be the last ones in the
  // menu. With three children listed is 4, the separator included, and four deletions restore the
  // program's own items.
  for (; s->listed > 0; --s->listed)
    DeleteMenu(s->windowMenu, static_cast<UINT>(GetMenuItemCount(s->windowMenu) - 1), MF_BYPOSITION);
  if (s->children.empty()) return;
  AppendMenu(s->windowMenu, MF_SEPARATOR, 0, nullptr);
  ++s->listed;
  int n = 0;
  for (HWND child : s->children) {
    if (n == MAX_LISTED) break;
    char title[256];
    GetWindowText(child, title, sizeof title);
    std::string text = "&";
    text += std::to_string(n + 1);
    text += ' ';
    text += title;
    // The id is the child's index counted from idFirst, and DefFrameProc subtracts idFirst again
    // to find the child. Ids and list order must therefore change together, which is why the whole
    // list is rewritten on each update.
    AppendMenu(s->windowMenu, MF_STRING | (child == s->active ? MF_CHECKED : 0), s->idFirst + static_cast<UINT>(n),
               text.c_str());
    ++s->listed;
    ++n;
  }
}

// Activation by the keyboard, a menu or the program gives the child the
// focus, and its own procedure passes it on; a click into one of its
// controls leaves the focus on what was clicked.
void Activate(HWND client, HWND child, bool byQt = false) {
  auto* s = StateOf<MdiState>(client);
  Window* c = FindWin(child);
  if (!s || (child && (!c || c->parent != client))) return;
  HWND old = s->active;
  if (old == child) return;
  // Set before anything is called. Both setActiveSubWindow and SetFocus can lead back here for the
  // same child, and the test above then ends the nested call instead of sending the messages
  // twice.
  s->active = child;
  if (c) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(c->outer.data()); sub && s->area && s->area->activeSubWindow() != sub)
      s->area->setActiveSubWindow(sub);
  }
  // The child losing activation hears of it first, and both messages carry the old handle in
  // wParam and the new one in lParam. A handler may destroy either window, so the new child is
  // checked only after the old one has answered.
  if (IsWindow(old)) SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  if (IsWindow(child)) {
    SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    if (!(byQt && FocusTakenByClick() && IsChild(child, GetFocus()))) SetFocus(child);
  }
  UpdateWindowMenu(client);
}

// Qt's sub-window acts on the caption box it last saw the pointer over,
// and stops looking while it counts a move as begun: a release on the
// caption begins one, so the first press on a box after a click or a drag
// on the caption was taken for nothing. Two moves with no button held where
// the press is first end that move, then find the box.
void ShowPointerAt(QWidget* sub, const QMouseEvent& press) {
  for (int i = 0; i < 2; ++i) {
    QMouseEvent hover(QEvent::MouseMove, press.position(), press.scenePosition(), press.globalPosition(),
                      Qt::NoButton, Qt::NoButton, press.modifiers(), press.pointingDevice());
    // Sent, not posted, so that both moves are handled before the press that is still waiting in
    // the event filter. The moves pass through that same filter, which lets them by.
    QCoreApplication::sendEvent(sub, &hover);
  }
}

// Watches a child's sub-window: a press on a caption box acts on that box,
// its close box asks the child, a user's move or resize ends in
// WM_EXITSIZEMOVE.
class SubWindowWatch : public QObject {
 public:
  // The sub-window is the parent and so owns the filter. The handle is kept in place of a pointer
  // to the record, and is looked up for each event, since Qt events can still arrive once the
  // record is gone.
  SubWindowWatch(HWND hwnd, QObject* parent) : QObject(parent), hwnd_(hwnd) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    Window* w = FindWin(hwnd_);
    if (!w) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
          ShowPointerAt(static_cast<QWidget*>(obj), *static_cast<QMouseEvent*>(e));
        return false;
      case QEvent::Close:
        // Qt's own close is stopped by ignoring the event and consuming it. WM_CLOSE is posted so
        // that the child's procedure can refuse, and so that the sub-window is not destroyed while
        // it is still delivering this event.
        e->ignore();
        PostMessage(hwnd_, WM_CLOSE, 0, 0);
        return true;
      case QEvent::Move:
      case QEvent::Resize:
        // A geometry set by the layer, or one equal to the last placement, is no user action and
        // must not end in WM_EXITSIZEMOVE. The layout and size notice below follow any resize,
        // whoever caused it.
        if (!InProgrammaticGeometry() && static_cast<QWidget*>(obj)->geometry() != w->placed)
          ScheduleExitSizeMove(hwnd_);
        if (e->type() == QEvent::Resize) {
          LayoutFrame(*w);
          NotifyClientSize(hwnd_);
        }
        return false;
      default: return false;
    }
  }

 private:
  HWND hwnd_;
};

LRESULT CALLBACK MdiClientWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<MdiState>(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      // Without creation parameters the Window menu stays null and the first id stays 0.
      if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams)) {
        s->windowMenu = ccs->hWindowMenu;
        s->idFirst = ccs->idFirstChild;
      }
      return 0;
    }
    case WM_MDICREATE: {
      auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lParam);
      if (!mcs) return 0;
      // A child can't be a popup, so that style is swapped for WS_CHILD. The MDICREATESTRUCT
      // itself goes along as the creation parameter, which lets the child reach the caller's
      // lParam in its WM_CREATE.
      HWND child =
          CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, (mcs->style & ~WS_POPUP) | WS_CHILD, mcs->x,
                         mcs->y, mcs->cx, mcs->cy, hwnd, nullptr, static_cast<HINSTANCE>(mcs->hOwner), mcs);
      return reinterpret_cast<LRESULT>(child);
    }
    case WM_MDIDESTROY:
      // Only a direct child of this client is destroyed; a stale handle or some other window's is
      // passed over.
      if (FindWin(reinterpret_cast<HWND>(wParam)) && GetParent(reinterpret_cast<HWND>(wParam)) == hwnd)
        DestroyWindow(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIACTIVATE: Activate(hwnd, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIGETACTIVE:
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = IsZoomed(s->active);
      return reinterpret_cast<LRESULT>(IsWindow(s->active) ? s->active : nullptr);
    case WM_MDINEXT: {
      if (s->children.empty()) return 0;
      HWND from = wParam && IsWindow(reinterpret_cast<HWND>(wParam)) ? reinterpret_cast<HWND>(wParam) : s->active;
      auto it = std::find(s->children.begin(), s->children.end(), from);
      // An unknown starting window counts as index 0. Adding n before subtracting keeps the
      // unsigned index from wrapping: of three children, backwards from 0 gives (0 + 3 - 1) % 3 =
      // 2, and forwards from 2 gives 0.
      size_t i = it == s->children.end() ? 0 : static_cast<size_t>(it - s->children.begin());
      size_t n = s->children.size();
      Activate(hwnd, s->children[lParam ? (i + n - 1) % n : (i + 1) % n]);
      return 0;
    }
    case WM_MDIMAXIMIZE: ShowWindow(reinterpret_cast<HWND>(wParam), SW_MAXIMIZE); return 0;
    case WM_MDIRESTORE: ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE); return 0;
    case WM_MDITILE:
      if (s->area) s->area->tileSubWindows();
      return TRUE;
    case WM_MDICASCADE:
      if (s->area) s->area->cascadeSubWindows();
      return TRUE;
    case WM_MDIICONARRANGE:
      for (HWND child : s->children)
        if (IsIconic(child)) ShowWindow(child, SW_SHOWMINIMIZED);
      return 0;
    case WM_SETFOCUS:
      // Second step of a chain: the frame hands its focus to the client, and the client hands it
      // to the active child.
      if (IsWindow(s->active)) SetFocus(s->active);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// QMdiArea watches every key of the application for its own Ctrl+Tab
// cycling; here the keys go to the program's loop, whose
// TranslateMDISysAccel gives MDI its keys.
class MdiArea : public QMdiArea {
 public:
  using QMdiArea::QMdiArea;

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    // Calling the grandparent's filter skips just QMdiArea's handling of keys; its other events
    // still need QMdiArea's filter.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
      return QAbstractScrollArea::eventFilter(obj, e);
    return QMdiArea::eventFilter(obj, e);
  }
};

QWidget* CreateMdiClient(Window& w, QWidget* parent) {
  auto state = std::make_unique<MdiState>();
  HWND hwnd = w.handle;
  auto* area = new MdiArea(parent);
  area->setBackground(QColor(0x80, 0x80, 0x80));
  area->setHorizontalScrollBarPolicy((w.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  QObject::connect(area, &QMdiArea::subWindowActivated, [hwnd](QMdiSubWindow* sub) {
    // Qt reports null when no sub-window is active. The last active child is kept then, so focus
    // can return to it later.
    if (!sub) return;
    if (Window* child = WindowOfWidget(sub)) Activate(hwnd, child->handle, true);
  });
  state->area = area;
  // Sub-windows live in the viewport, not in the area around it, so the viewport serves as the
  // client widget and is mapped to the handle.
  w.client = area->viewport();
  MapWidget(area->viewport(), hwnd);
  w.control = std::move(state);
  return area;
}

}  // namespace

// Puts a new MDI child's host widgets into a sub-window of its client.
void WrapMdiChild(Window& w, int x, int y, int width, int height) {
  auto* s = StateOf<MdiState>(w.parent);
  if (!s || !s->area || !w.outer) return;
  QWidget* frame = w.outer;
  Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (w.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (w.style & WS_MINIMIZEBOX && w.style & WS_THICKFRAME) flags |= Qt::WindowMinimizeButtonHint;
  if (w.style & WS_MAXIMIZEBOX && w.style & WS_THICKFRAME) flags |= Qt::WindowMaximizeButtonHint;
  QMdiSubWindow* sub = s->area->addSubWindow(frame, flags);
  // addSubWindow turns this attribute on for a sub-window it makes. The window's handle decides
  // its lifetime here, so Qt must not delete it on a close.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  sub->setWindowIcon(w.cls->icon ? IconOf(w.cls->icon) : QIcon(blank));
  sub->installEventFilter(new SubWindowWatch(w.handle, sub));
  // From here the sub-window is the child's outer widget. Activate casts this pointer to reach
  // Qt's side, and the mapping lets subWindowActivated find the handle.
  w.outer = sub;
  MapWidget(sub, w.handle);
  s->children.push_back(w.handle);
  // The layer's frame metrics are the sub-window's own, so the outer size
  // asked for is the one drawn.
  QSize outer(std::max(0, width), std::max(0, height));
  // A default width makes the height default too. A viewport of 800 by 600 gives a client area of
  // 600 by 450, to which the decoration's margins are added.
  if (width == CW_USEDEFAULT) {
    QMargins deco = sub->contentsMargins();
    outer = QSize(s->area->viewport()->width() * 3 / 4 + deco.left() + deco.right(),
                  s->area->viewport()->height() * 3 / 4 + deco.top() + deco.bottom());
  }
  if (!(w.style & WS_THICKFRAME)) sub->setFixedSize(outer);
  sub->resize(outer);
  // Qt would put off the layout until a later event; LayoutFrame below needs the inner geometry
  // now.
  if (sub->layout()) sub->layout()->activate();
  // With a default x the position QMdiArea chose stands, and y is ignored.
  if (x != CW_USEDEFAULT) sub->move(x, y);
  LayoutFrame(w);
}

// Has to run while the child's record still exists, because the client is found through it. A
// second call for the same child finds no entry and does nothing.
void ForgetMdiChild(HWND hwnd) {
  HWND client = nullptr;
  auto* s = ClientOf(hwnd, &client);
  if (!s) return;
  auto it = std::find(s->children.begin(), s->children.end(), hwnd);
  if (it == s->children.end()) return;
  size_t i = static_cast<size_t>(it - s->children.begin());
  s->children.erase(it);
  if (s->active == hwnd) {
    // Cleared so that Activate sends no deactivation to the child that is going away. The one that
    // moved into its place follows, or else the last: of A, B, C, losing B activates C, and losing
    // C activates B.
    s->active = nullptr;
    if (!s->children.empty()) {
      Activate(client, s->children[std::min(i, s->children.size() - 1)]);
      return;
    }
  }
  UpdateWindowMenu(client);
}

void MdiChildTitleChanged(HWND hwnd) {
  HWND client = nullptr;
  if (ClientOf(hwnd, &client)) UpdateWindowMenu(client);
}

}  // namespace w32

using namespace w32;

HWND CreateMDIWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND client,
                     HINSTANCE instance, LPARAM param) {
  // The structure may live on the stack because SendMessage returns only after the client has used
  // it.
  MDICREATESTRUCT mcs{className, title, instance, x, y, width, height, style, param};
  return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<MdiState>(client);
  switch (msg) {
    case WM_COMMAND:
      // With idFirst 100 and three children, 100 to 102 pick a child. The program's own command
      // ids must stay out of this range, or they would be taken for a child's.
      if (s && LOWORD(wParam) >= s->idFirst && LOWORD(wParam) < s->idFirst + s->children.size()) {
        HWND child = s->children[LOWORD(wParam) - s->idFirst];
        if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
        Activate(client, child);
        return 0;
      }
      return 0;
    case WM_SIZE:
      // The client fills the frame's whole client area. A frame that keeps room for toolbars has
      // to place the client itself and not pass WM_SIZE on.
      if (IsWindow(client)) MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (IsWindow(client)) SetFocus(client);
      return 0;
    case WM_SYSCOMMAND:
      // While the active child is maximized, system commands such as restore are meant for it.
      // Closing and the keyboard's menu command stay with the frame.
      if (s && IsZoomed(s->active) && wParam != SC_CLOSE && wParam != SC_KEYMENU)
        return SendMessage(s->active, msg, wParam, lParam);
      return DefWindowProc(frame, msg, wParam, lParam);
    default: return DefWindowProc(frame, msg, wParam, lParam);
  }
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND client = nullptr;
  MdiState* s = ClientOf(hwnd, &client);
  switch (msg) {
    case WM_CLOSE:
      if (s) SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
      return 0;
    case WM_SETTEXT: {
      // The new title must be stored first, since the menu update reads it back with
      // GetWindowText.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      MdiChildTitleChanged(hwnd);
      return r;
    }
    case WM_SYSCOMMAND:
      if (wParam == SC_NEXTWINDOW && s) {
        SendMessage(client, WM_MDINEXT, 0, 0);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SIZE: return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
  auto* s = StateOf<MdiState>(client);
  if (!s || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // The modifiers come from bits in the message's lParam, not from the keyboard's present state.
  // Ctrl is required and Alt rules the key out.
  if (!(msg->lParam & KF_CONTROL_DOWN) || (msg->lParam & KF_ALT_DOWN) || !IsWindow(s->active)) return FALSE;
  if (msg->wParam == VK_F4) {
    // Sent as a system command, so that the child's procedure gets its say before the close. TRUE
    // tells the message loop not to dispatch the key as well.
    SendMessage(s->active, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
  }
  if (msg->wParam == VK_F6) {
    SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(s->active), (msg->lParam & KF_SHIFT_DOWN) ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}

namespace w32 {

void RegisterMdiClientClass() { RegisterControlClass(MDICLIENT_CLASS, MdiClientWndProc, CreateMdiClient); }

}  // namespace w32
