// The Qt side of custom windows: a frame widget (menu bar, edges, scroll
// bars) around a client widget that turns Qt's paint, mouse and size events
// into window messages, and the application filter that queues every key.
#include "platform/win32/internal.h"

#include "platform/style/focus_mark_style.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QTimer>

namespace w32 {

namespace {

constexpr int EXIT_SIZE_MOVE_DELAY_MS = 250;

class ClientWidget : public QWidget {
 public:
  ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    Window* w = FindWin(hwnd_);
    if (!w) return;
    // A paint the program did not ask for (first show, exposure, a grab)
    // starts from nothing, so it always erases.
    if (!w->invalid) w->erasePending = true;
    QPainter painter(this);
    w->paintPainter = &painter;
    w->paintRect = event->rect();
    w->invalid = false;
    SendMessage(hwnd_, WM_PAINT, 0, 0);
    if ((w = FindWin(hwnd_))) {
      w->paintPainter = nullptr;
      if (w->overlay) painter.drawImage(0, 0, *w->overlay);
    }
  }

  void resizeEvent(QResizeEvent*) override {
    if (Window* w = FindWin(hwnd_)) w->erasePending = true;
    NotifyClientSize(hwnd_);
  }

  void mousePressEvent(QMouseEvent* e) override {
    PostMouse(e, e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    PostMouse(e, e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    PostMouse(e, e->button() == Qt::RightButton ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK);
  }
  void mouseMoveEvent(QMouseEvent* e) override { PostMouse(e, WM_MOUSEMOVE); }

 private:
  void PostMouse(QMouseEvent* e, UINT msg) {
    if (e->button() != Qt::NoButton && e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
    WPARAM keys = 0;
    if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    QPoint p = e->position().toPoint();
    HWND target = GetCapture() ? GetCapture() : hwnd_;
    if (target != hwnd_) {
      POINT pt{p.x(), p.y()};
      MapWindowPoints(hwnd_, target, &pt, 1);
      p = QPoint(pt.x, pt.y);
    }
    PostInput(target, msg, keys, MAKELPARAM(static_cast<uint32_t>(p.x()), static_cast<uint32_t>(p.y())));
  }

  HWND hwnd_;
};

class FrameWidget : public QWidget {
 public:
  FrameWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), hwnd_(hwnd) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    PostMessage(hwnd_, WM_CLOSE, 0, 0);
  }
  void resizeEvent(QResizeEvent*) override {
    if (Window* w = FindWin(hwnd_)) LayoutFrame(*w);
    UserGeometryChange();
  }
  void moveEvent(QMoveEvent*) override { UserGeometryChange(); }
  void paintEvent(QPaintEvent*) override {
    Window* w = FindWin(hwnd_);
    if (!w || !w->client || !(w->exStyle & WS_EX_CLIENTEDGE)) return;
    QPainter p(this);
    QRect r = w->client->geometry().adjusted(-2, -2, 1, 1);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    r.adjust(1, 1, -1, -1);
    p.setPen(Qt::black);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }

 private:
  // Only a change the layer did not make itself (a user's drag, or the
  // window manager's echo of something else) ends in WM_EXITSIZEMOVE.
  void UserGeometryChange() {
    Window* w = FindWin(hwnd_);
    if (w && !InProgrammaticGeometry() && geometry() != w->placed) ScheduleExitSizeMove(hwnd_);
  }

  HWND hwnd_;
};

// Our windows never see a key from Qt directly: it is queued for the
// program's loop. Menus, popups and Qt's own dialogs keep their keys.
Window* KeyWindowOf(QObject* obj) {
  if (!obj->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(obj);
  if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) return nullptr;
  if (widget->window()->windowType() == Qt::Popup) return nullptr;
  for (QWidget* o = widget; o; o = o->parentWidget()) {
    if (Window* w = WindowOfWidget(o); w && (w->outer == o || w->client == o)) return w;
    if (o->isWindow()) return nullptr;
  }
  return nullptr;
}

class InputFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      // Accepting the override keeps Qt's own shortcuts (the MDI
      // sub-window's Ctrl+W and Ctrl+F4 among them) from acting on a key
      // the program's loop has not seen.
      case QEvent::ShortcutOverride:
        if (PassingKeys() || !KeyWindowOf(obj)) return false;
        e->accept();
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        if (PassingKeys()) return false;
        Window* w = KeyWindowOf(obj);
        if (!w) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        WPARAM vk = VirtualKeyOf(ke->key(), ke->modifiers());
        if (!vk) return true;
        bool up = e->type() == QEvent::KeyRelease;
        Qt::KeyboardModifiers mods = ke->modifiers();
        // Window systems differ on whether Alt's own press and release carry
        // the Alt modifier; here the press does and the release does not.
        if (vk == VK_MENU) mods = up ? mods & ~Qt::AltModifier : mods | Qt::AltModifier;
        bool sys = (mods & Qt::AltModifier) || vk == VK_F10 || vk == VK_MENU;
        UINT msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
        QChar ch = ke->text().isEmpty() ? QChar() : ke->text().front();
        HWND target = FocusOwner() ? FocusOwner() : TopLevelOf(w->handle);
        PostInput(target, msg, vk, KeyLParam(mods, ch, ke->isAutoRepeat(), up));
        return true;
      }
      case QEvent::FocusIn: {
        // A menu takes no focus from our windows, so coming back from one
        // is no change of focus, wherever Qt puts its own.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) return false;
        if (Window* w = KeyWindowOf(obj)) FocusFromQt(w->handle, reason == Qt::MouseFocusReason);
        return false;
      }
      default: return false;
    }
  }
};

// Check boxes and radio buttons were laid out with a few pixels between the
// box and the text; Fusion's wider gap would cut their captions.
class ClassicStyle : public FocusMarkStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return BOX_TEXT_GAP;
    return FocusMarkStyle::pixelMetric(metric, option, widget);
  }

  // Fusion highlights a menu bar item only while its menu is open; one
  // chosen from the keyboard (Alt, F10) must show too.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
      QStyleOptionMenuItem chosen = *item;
      chosen.state |= State_Sunken;
      FocusMarkStyle::drawControl(element, &chosen, painter, widget);
      return;
    }
    FocusMarkStyle::drawControl(element, option, painter, widget);
  }

 private:
  static constexpr int BOX_TEXT_GAP = 3;
};

}  // namespace

QPalette ClassicPalette() {
  QPalette pal;
  QColor face(0xC0, 0xC0, 0xC0);
  pal.setColor(QPalette::Window, face);
  pal.setColor(QPalette::Button, face);
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::AlternateBase, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::ButtonText, Qt::black);
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::Highlight, QColor(0, 0, 0x80));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  pal.setColor(QPalette::Light, Qt::white);
  pal.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
  pal.setColor(QPalette::Mid, QColor(0x80, 0x80, 0x80));
  pal.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
  pal.setColor(QPalette::Shadow, Qt::black);
  for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  return pal;
}

bool EnsureQt() {
  if (!qApp || !qobject_cast<QApplication*>(qApp)) return false;
  static QPointer<InputFilter> filter;
  if (!filter) {
    filter = new InputFilter(qApp);
    qApp->installEventFilter(filter);
    QApplication::setStyle(new ClassicStyle);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  RegisterBuiltInClasses();
  return true;
}

QWidget* CreateHostWidgets(Window& w, QWidget* qtParent, Qt::WindowFlags flags) {
  auto* frame = new FrameWidget(w.handle, qtParent, flags);
  if (!qtParent || flags) {
    frame->setPalette(ClassicPalette());
    frame->setFont(FontOf(DefaultGuiFont()));
  }
  frame->setAutoFillBackground(true);
  auto* client = new ClientWidget(w.handle, frame);
  w.outer = frame;
  w.client = client;
  MapWidget(frame, w.handle);
  MapWidget(client, w.handle);
  return frame;
}

void ScheduleExitSizeMove(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w || !w->outer || !w->outer->isVisible()) return;
  auto* timer = w->outer->findChild<QTimer*>(QStringLiteral("exitSizeMove"), Qt::FindDirectChildrenOnly);
  if (!timer) {
    timer = new QTimer(w->outer);
    timer->setObjectName(QStringLiteral("exitSizeMove"));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [hwnd] { SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0); });
  }
  timer->start(EXIT_SIZE_MOVE_DELAY_MS);
}

}  // namespace w32
