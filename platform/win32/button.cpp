// BUTTON (push, default push, auto check box, auto radio button, group
// box) and STATIC (text, sunken text, icon).
#include "platform/win32/controls.h"
#include "platform/win32/internal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace w32 {

namespace {

// One of the two is set, by style: group for a group box, button for the rest. A QPointer does not
// own its widget and turns null when Qt deletes it, hence the checks before use.
struct ButtonState : ControlState {
  QPointer<QAbstractButton> button;
  QPointer<QGroupBox> group;
};

// Gives 0 for a handle with no window, which is the same value as BS_PUSHBUTTON.
DWORD ButtonType(HWND hwnd) {
  Window* w = FindWin(hwnd);
  return w ? (w->style & BS_TYPEMASK) : 0;
}

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<ButtonState>(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  // Null for a group box, so each use below checks it first.
  QAbstractButton* b = s->button;
  switch (msg) {
    case WM_SETTEXT:
      // The stored text and the widget's caption are set together, or the two would drift apart.
      SetStoredText(hwnd, reinterpret_cast<const char*>(lParam));
      if (b) b->setText(FromAnsi(reinterpret_cast<const char*>(lParam)));
      if (s->group) s->group->setTitle(FromAnsi(reinterpret_cast<const char*>(lParam)));
      return TRUE;
    case BM_GETCHECK: return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      if (b && b->isCheckable()) {
        // Setting the check by message must not look like a user's action, so the button's signals
        // are held back while it changes.
        QSignalBlocker quiet(b);
        b->setChecked(wParam == BST_CHECKED);
      }
      return 0;
    case BM_CLICK:
      // click() emits clicked, and the connection made in CreateButton passes that to the parent
      // as BN_CLICKED.
      if (b && b->isEnabled()) b->click();
      return 0;
    case BM_SETSTYLE: {
      Window* w = FindWin(hwnd);
      // Swaps the type bits and keeps the rest of the style. The widget stays the kind it was
      // created as; for a push button the default mark follows the new type.
      w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      if (auto* push = qobject_cast<QPushButton*>(b)) push->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      return 0;
    }
    case WM_CHAR:
      if (wParam == ' ' && b) b->click();
      return 0;
    case WM_GETDLGCODE: {
      // Read from the current style, so the answer changes after BM_SETSTYLE: a push button made
      // default then reports DLGC_DEFPUSHBUTTON.
      DWORD type = ButtonType(hwnd);
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Makes the Qt widget the type bits ask for and hands its state to the window. A type without a
// case of its own becomes a push button.
QWidget* CreateButton(Window& w, QWidget* parent) {
  auto state = std::make_unique<ButtonState>();
  HWND hwnd = w.handle;
  QString text = FromAnsi(w.text.c_str());
  QWidget* widget = nullptr;
  switch (w.style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
      state->button = new QCheckBox(text, parent);
      state->colorMessage = WM_CTLCOLORSTATIC;
      break;
    case BS_AUTORADIOBUTTON:
      state->button = new QRadioButton(text, parent);
      state->colorMessage = WM_CTLCOLORSTATIC;
      break;
    case BS_GROUPBOX:
      state->group = new QGroupBox(text, parent);
      widget = state->group;
      break;
    default: {
      auto* push = new QPushButton(text, parent);
      push->setDefault((w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      // Otherwise Qt could make a push button inside a dialog the default by itself when it gets
      // the focus; here the style decides.
      push->setAutoDefault(false);
      state->button = push;
      state->colorMessage = WM_CTLCOLORBTN;
      break;
    }
  }
  if (state->button) {
    widget = state->button;
    // Captures the handle and not the state, which is moved away at the end of this function.
    QObject::connect(state->button.data(), &QAbstractButton::clicked, [hwnd] { NotifyParent(hwnd, BN_CLICKED); });
    // Check boxes and radio buttons fill their own background and have their colours asked for
    // before painting. A push button records its colour message but gets neither step here.
    if (state->colorMessage == WM_CTLCOLORSTATIC) {
      widget->setAutoFillBackground(true);
      AskColoursBeforePaint(hwnd, widget, WM_CTLCOLORSTATIC);
    }
  }
  widget->setFont(FontOf(DefaultGuiFont()));
  w.control = std::move(state);
  return widget;
}

// A one-line static sized for a smaller font than ours (the registers
// window's PC line) would lose the bottom of its glyphs and the end of its
// text: such a line sits on the control's bottom edge, with its descenders
// inside, and is narrowed to fit.
class StaticLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override {
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text());
    // Qt draws the label itself when it wraps, shows a picture, is empty, or fits in both
    // directions. What remains is a single line that is too tall or too wide.
    if (wordWrap() || !pixmap().isNull() || text().isEmpty() ||
        (metrics.height() <= area.height() && width <= area.width())) {
      QLabel::paintEvent(e);
      return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    // Uses the normal baseline unless the descenders would fall below the area. With a top of 0, a
    // height of 13, an ascent of 12 and a descent of 4, it is min(12, 13 - 4) = 9: the descenders
    // end at the bottom edge and the top 3 pixels are cut.
    const int baseline = std::min(area.top() + metrics.ascent(), area.bottom() + 1 - metrics.descent());
    painter.translate(area.left(), baseline);
    // Scales after moving the origin to the start of the text, so the left edge stays in place.
    // Text 120 wide in an area of 90 is drawn at 0.75 of its width and full height.
    if (width > area.width()) painter.scale(static_cast<qreal>(area.width()) / width, 1.0);
    painter.drawText(0, 0, text());
  }
};

struct StaticState : ControlState {
  QPointer<QLabel> label;
};

// A static text shows "&x" as x and "&&" as "&".
QString WithoutPrefix(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Steps over the ampersand and copies the next character whatever it is, so "a&&b" gives
    // "a&b". An ampersand at the very end has nothing after it and is kept.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Reads the text stored in the window, so a new text must be stored before this is called.
void ShowStaticText(HWND hwnd, QLabel* label) {
  Window* w = FindWin(hwnd);
  QString text = FromAnsi(w->text.c_str());
  label->setText((w->style & SS_NOPREFIX) ? text : WithoutPrefix(text));
}

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<StaticState>(hwnd);
  if (!s || !s->label) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SETTEXT:
      SetStoredText(hwnd, reinterpret_cast<const char*>(lParam));
      ShowStaticText(hwnd, s->label);
      return TRUE;
    case STM_SETICON: s->label->setPixmap(IconOf(reinterpret_cast<HICON>(wParam)).pixmap(32, 32)); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

QWidget* CreateStatic(Window& w, QWidget* parent) {
  auto state = std::make_unique<StaticState>();
  auto* label = new StaticLabel(parent);
  state->label = label;
  DWORD type = w.style & SS_TYPEMASK;
  if (type == SS_ICON) {
    // The text names the icon resource: "#104" or a number.
    QString name = FromAnsi(w.text.c_str());
    // "#104" becomes "104" and then 104. A text that is no number leaves the label without a
    // picture.
    if (name.startsWith(QLatin1Char('#'))) name.remove(0, 1);
    bool ok = false;
    uint id = name.toUInt(&ok);
    if (ok) label->setPixmap(IconOf(LoadIcon(w.instance, MAKEINTRESOURCE(id))).pixmap(32, 32));
  } else {
    // Looks the window up again by its handle, so the handle must already lead to the window when
    // this runs.
    ShowStaticText(w.handle, label);
    label->setAlignment(type == SS_CENTER  ? Qt::AlignHCenter | Qt::AlignTop
                        : type == SS_RIGHT ? Qt::AlignRight | Qt::AlignTop
                                           : Qt::AlignLeft | Qt::AlignTop);
    // Only SS_LEFTNOWORDWRAP turns wrapping off, and only unwrapped labels reach the squeezing in
    // StaticLabel.
    label->setWordWrap(type != SS_LEFTNOWORDWRAP);
  }
  if (w.style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setFont(FontOf(DefaultGuiFont()));
  label->setAutoFillBackground(true);
  state->colorMessage = WM_CTLCOLORSTATIC;
  AskColoursBeforePaint(w.handle, label, WM_CTLCOLORSTATIC);
  w.control = std::move(state);
  return label;
}

}  // namespace

// Ties each class name to its window procedure and the function that creates its widget.
void RegisterButtonClasses() {
  RegisterControlClass(WC_BUTTON, ButtonWndProc, CreateButton);
  RegisterControlClass(WC_STATIC, StaticWndProc, CreateStatic);
}

}  // namespace w32
