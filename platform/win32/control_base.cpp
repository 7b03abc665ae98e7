// What every built-in control shares: registration, notifications to the
// parent, colours asked of the parent, and keys handed to the Qt widget.
#include "platform/win32/controls.h"
#include "platform/win32/internal.h"

#include <QFontMetrics>
#include <QKeyEvent>

namespace w32 {

namespace {

// Asks the parent for colours when the control is about to paint.
class ColourAsker : public QObject {
 public:
  // The widget is passed as the parent, so Qt deletes the filter together with the widget it
  // watches.
  ColourAsker(HWND hwnd, UINT msg, QObject* parent) : QObject(parent), hwnd_(hwnd), msg_(msg) {}

 protected:
  // Runs before the widget handles its paint event, so the colours are in place when it draws.
  // Returning false lets the painting go on. The cast holds because AskColoursBeforePaint installs
  // the filter on a QWidget.
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == QEvent::Paint) Apply(static_cast<QWidget*>(obj));
    return false;
  }

 private:
  void Apply(QWidget* widget) {
    Window* w = FindWin(hwnd_);
    if (!w) return;
    // A read-only or disabled edit asks as a static text does.
    UINT msg = msg_ == WM_CTLCOLOREDIT && (w->style & (ES_READONLY | WS_DISABLED)) ? WM_CTLCOLORSTATIC : msg_;
    // The parent's handler needs a device context to set its colours in, so it gets one of a
    // single pixel. The text colour has to be read back before that context is released.
    HDC hdc = CreateOwnedImageDC(QSize(1, 1), hwnd_);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(w->parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd_)));
    COLORREF text = GetTextColor(hdc);
    ReleaseOwnedImageDC(hdc);
    bool isNull = true;
    QColor background = brush ? BrushColor(brush, &isNull) : QColor();
    QPalette pal = widget->palette();
    // The roles follow msg_, not msg: a read-only edit asks as a static but still paints with Text
    // and Base.
    QPalette::ColorRole textRole =
        msg_ == WM_CTLCOLOREDIT || msg_ == WM_CTLCOLORLISTBOX ? QPalette::Text : QPalette::WindowText;
    QPalette::ColorRole backRole =
        msg_ == WM_CTLCOLOREDIT || msg_ == WM_CTLCOLORLISTBOX ? QPalette::Base : QPalette::Window;
    // Setting a palette makes Qt repaint the widget, so doing it without a change would make each
    // paint cause another.
    bool changed = false;
    if (text != CLR_INVALID && pal.color(QPalette::Active, textRole) != ColorOf(text)) {
      pal.setColor(QPalette::Active, textRole, ColorOf(text));
      pal.setColor(QPalette::Inactive, textRole, ColorOf(text));
      changed = true;
    }
    if (!isNull && pal.color(backRole) != background) {
      pal.setColor(backRole, background);
      changed = true;
    }
    if (changed) widget->setPalette(pal);
  }

  HWND hwnd_;
  UINT msg_;
};

}  // namespace

void RegisterBuiltInClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterEditClass();
  RegisterButtonClasses();
  RegisterListClasses();
  RegisterCommonControlClasses();
  RegisterMdiClientClass();
}

void RegisterControlClass(const char* name, WNDPROC proc, WidgetFactory factory, HBRUSH background) {
  ClassInfo info;
  info.name = name;
  info.proc = proc;
  info.factory = factory;
  info.background = background;
  RegisterSystemClass(std::move(info));
}

// The identifier goes in the low word and the code in the high one: control 5 with EN_CHANGE
// (0x0300) sends 0x03000005.
void NotifyParent(HWND hwnd, WORD code) {
  Window* w = FindWin(hwnd);
  if (!w || !w->parent) return;
  SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(w->id), code), reinterpret_cast<LPARAM>(hwnd));
}

void AskColoursBeforePaint(HWND hwnd, QWidget* widget, UINT colorMessage) {
  widget->installEventFilter(new ColourAsker(hwnd, colorMessage, widget));
}

// Modifiers come from the flags in lParam, not from the current keyboard state. The event carries
// no text, only the key.
void DeliverKeyDown(QWidget* widget, WPARAM vk, LPARAM lParam) {
  Qt::KeyboardModifiers mods;
  if (lParam & KF_SHIFT_DOWN) mods |= Qt::ShiftModifier;
  if (lParam & KF_CONTROL_DOWN) mods |= Qt::ControlModifier;
  if (lParam & KF_ALT_DOWN) mods |= Qt::AltModifier;
  QKeyEvent press(QEvent::KeyPress, QtKeyOf(vk), mods);
  DeliverToWidget(widget, &press);
}

QSize DialogBaseUnits(HFONT font) {
  QFontMetrics fm(FontOf(font));
  // Adding 26, half of 52, rounds to the nearest pixel: a width of 389 gives 7, one of 390 gives
  // 8.
  int average =
      (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) + 26) / 52;
  return QSize(average, fm.height());
}

}  // namespace w32
