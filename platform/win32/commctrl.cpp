// The status bar and the up-down control.
#include "platform/win32/controls.h"
#include "platform/win32/internal.h"

#include <QEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>

#include <unordered_map>

namespace w32 {

namespace {

// Implements two controls, each as a Qt widget factory paired with a window procedure, and
// registers both pairs under their class names. Procedure and widget meet in a state object stored
// in the window's control field; status bar messages change its texts and edges, then request a
// repaint that reads them back. In the up-down control, button clicks and arrow keys, its own or
// those of a subclassed buddy, end in Step, which asks the parent before it changes the position
// and reports afterwards.
constexpr int STATUS_HEIGHT = 20;
constexpr int MAX_PARTS = 16;

// Both vectors must keep the same length, at least one, because painting indexes rights with the
// index of texts. A negative right edge means the widget's own edge.
struct StatusState : ControlState {
  std::vector<std::string> texts{""};
  std::vector<int> rights{-1};
};

class StatusWidget : public QWidget {
 public:
  StatusWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    auto* s = StateOf<StatusState>(hwnd_);
    if (!s) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    p.setFont(FontOf(DefaultGuiFont()));
    int left = 0;
    for (size_t i = 0; i < s->texts.size(); ++i) {
      // With a width of 300 and edges 100, 200 and -1, the cells start at 0, 100 and 200 and are
      // 98 wide each, leaving a gap of two pixels. Edges beyond the widget are cut to its width.
      int right = s->rights[i] < 0 ? width() : std::min(width(), s->rights[i]);
      QRect cell(left, 2, right - left - 2, height() - 2);
      p.setPen(QColor(0x80, 0x80, 0x80));
      p.drawLine(cell.topLeft(), cell.topRight());
      p.drawLine(cell.topLeft(), cell.bottomLeft());
      p.setPen(Qt::white);
      p.drawLine(cell.bottomLeft(), cell.bottomRight());
      p.drawLine(cell.topRight(), cell.bottomRight());
      p.setPen(Qt::black);
      p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, FromAnsi(s->texts[i].c_str()));
      left = right;
    }
  }

 private:
  HWND hwnd_;
};

LRESULT CALLBACK StatusWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<StatusState>(hwnd);
  Window* w = FindWin(hwnd);
  if (!s || !w) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case SB_SETTEXT: {
      // Only the low byte is the part index; higher bits of wParam are ignored.
      size_t part = wParam & 0xFF;
      if (part >= s->texts.size()) return FALSE;
      s->texts[part] = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (w->client) w->client->update();
      return TRUE;
    }
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
      size_t part = wParam & 0xFF;
      if (part >= s->texts.size()) return 0;
      int n = static_cast<int>(s->texts[part].size());
      // No buffer size comes with the message, so the caller must have room for the text and its
      // NUL, the length SB_GETTEXTLENGTH reports plus one.
      if (msg == SB_GETTEXT && lParam) CopyOut(s->texts[part], reinterpret_cast<char*>(lParam), n + 1);
      return MAKELRESULT(static_cast<uint32_t>(n), 0);
    }
    case SB_SETPARTS: {
      int count = static_cast<int>(wParam);
      if (count < 1 || count > MAX_PARTS || !lParam) return FALSE;
      const int* rights = reinterpret_cast<const int*>(lParam);
      s->rights.assign(rights, rights + count);
      // Parts that remain keep their text and new ones start empty; resizing here keeps texts in
      // step with rights.
      s->texts.resize(static_cast<size_t>(count));
      if (w->client) w->client->update();
      return TRUE;
    }
    case SB_GETPARTS: {
      if (lParam)
        for (size_t i = 0; i < std::min<size_t>(wParam, s->rights.size()); ++i)
          reinterpret_cast<int*>(lParam)[i] = s->rights[i];
      // The full count is returned even when fewer edges were copied: asking for 2 of 3 parts
      // writes two ints and returns 3.
      return static_cast<LRESULT>(s->rights.size());
    }
    case WM_SIZE: {
      // The parent passes its own size on: sit along its bottom edge.
      RECT r{};
      GetClientRect(w->parent, &r);
      // The message's own size is ignored in favour of the parent's client area: 400 by 300 puts
      // the bar at y 280, 400 wide and 20 high.
      MoveWindow(hwnd, 0, r.bottom - STATUS_HEIGHT, r.right, STATUS_HEIGHT, TRUE);
      return 0;
    }
    case WM_SETTEXT:
      s->texts[0] = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (w->client) w->client->update();
      return TRUE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

QWidget* CreateStatusBar(Window& w, QWidget* parent) {
  auto* bar = new StatusWidget(w.handle, parent);
  if (w.style & SBARS_SIZEGRIP) {
    auto* grip = new QSizeGrip(bar);
    grip->setFixedSize(14, 14);
    grip->move(0, 0);
    // Keeps the grip in the bottom right corner: on a 400 by 20 bar the 14 pixel grip moves to
    // (386, 6). Returning false lets the bar handle the resize as well, and being the bar's child
    // ties the filter's lifetime to it.
    struct Placer : QObject {
      using QObject::QObject;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) {
          auto* owner = static_cast<QWidget*>(o);
          for (auto* g : owner->findChildren<QSizeGrip*>())
            g->move(owner->width() - g->width(), owner->height() - g->height());
        }
        return false;
      }
    };
    bar->installEventFilter(new Placer(bar));
  }
  auto state = std::make_unique<StatusState>();
  state->texts[0] = w.text;
  w.control = std::move(state);
  return bar;
}

// lower may be greater than upper, so range checks take the min and max of the two, and Step
// reverses its direction.
struct UpDownState : ControlState {
  int lower = 100;  // the control's own default: counting down from 100 to 0
  int upper = 0;
  int pos = 0;
  HWND buddy = nullptr;
};

// Buddies whose arrow keys step an up-down control, with the procedure
// each had before; it stays in the chain after the up-down is gone.
struct ArrowBuddy {
  // Null once the up-down has let go of a buddy whose procedure could not be restored; keys then
  // pass straight on to previous.
  HWND updown;
  WNDPROC previous;
};
std::unordered_map<uint32_t, ArrowBuddy>& ArrowBuddies() {
  static std::unordered_map<uint32_t, ArrowBuddy> map;
  return map;
}

void ShowPosInBuddy(HWND hwnd, const UpDownState& s) {
  Window* w = FindWin(hwnd);
  if (w && (w->style & UDS_SETBUDDYINT) && FindWin(s.buddy)) SetWindowText(s.buddy, std::to_string(s.pos).c_str());
}

// Moves the position one step towards upper (direction 1) or lower (-1). The parent can veto or
// alter the step through UDN_DELTAPOS, and hears of the result through WM_VSCROLL.
void Step(HWND hwnd, int direction) {
  auto* s = StateOf<UpDownState>(hwnd);
  Window* w = FindWin(hwnd);
  if (!s || !w || (w->style & WS_DISABLED)) return;
  // The buddy's text is the value that counts when the control shows it.
  if ((w->style & UDS_SETBUDDYINT) && FindWin(s->buddy)) {
    char text[32];
    GetWindowText(s->buddy, text, sizeof text);
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // Text without a leading number, or with one out of range, leaves the stored position as the
    // starting point; "12abc" counts as 12.
    if (end != text && v >= std::min(s->lower, s->upper) && v <= std::max(s->lower, s->upper))
      s->pos = static_cast<int>(v);
  }
  // Up heads for upper: with lower 100 and upper 0 it takes 50 to 49, with lower 0 and upper 100
  // to 51.
  int delta = s->lower <= s->upper ? direction : -direction;
  NMUPDOWN nm{{hwnd, static_cast<UINT_PTR>(w->id), UDN_DELTAPOS}, s->pos, delta};
  // A nonzero reply cancels the step. The handler may also change nm.iDelta, which is why the new
  // position is worked out only after the call.
  if (SendMessage(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&nm))) return;
  // The handler may have destroyed the control, so the earlier state pointer can't be used any
  // more.
  s = StateOf<UpDownState>(hwnd);
  if (!s) return;
  int next = std::clamp(s->pos + nm.iDelta, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
  // At the end of the range nothing changes, so neither the buddy's text nor the parent is
  // touched.
  if (next == s->pos) return;
  s->pos = next;
  ShowPosInBuddy(hwnd, *s);
  SendMessage(FindWin(hwnd)->parent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<uint32_t>(next)),
              reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK ArrowBuddyProc(HWND buddy, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = ArrowBuddies().find(IdFromHandle(buddy));
  if (it == ArrowBuddies().end()) return DefWindowProc(buddy, msg, wParam, lParam);
  // Copied because the erase below invalidates the iterator, while previous is still needed for
  // the final call.
  ArrowBuddy entry = it->second;
  if (msg == WM_NCDESTROY) ArrowBuddies().erase(it);
  if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && StateOf<UpDownState>(entry.updown)) {
    Step(entry.updown, wParam == VK_UP ? 1 : -1);
    return 0;
  }
  return CallWindowProc(entry.previous, buddy, msg, wParam, lParam);
}

// Releases the old buddy, then attaches the new one; a null or dead handle only releases.
void SetBuddy(HWND hwnd, UpDownState& s, HWND buddy) {
  auto& buddies = ArrowBuddies();
  if (auto it = buddies.find(IdFromHandle(s.buddy)); it != buddies.end() && it->second.updown == hwnd) {
    // The old procedure goes back only while ArrowBuddyProc is still the outermost one. If another
    // subclass was put on top, restoring would cut that one out, so the entry stays and merely
    // loses its up-down.
    if (GetWindowLongPtr(s.buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(ArrowBuddyProc)) {
      SetWindowLongPtr(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
      buddies.erase(it);
    } else {
      it->second.updown = nullptr;
    }
  }
  s.buddy = FindWin(buddy) ? buddy : nullptr;
  Window* w = FindWin(hwnd);
  if (s.buddy && (w->style & UDS_ARROWKEYS) && !buddies.count(IdFromHandle(s.buddy))) {
    auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ArrowBuddyProc)));
    buddies[IdFromHandle(s.buddy)] = ArrowBuddy{hwnd, previous};
  } else if (s.buddy && (w->style & UDS_ARROWKEYS)) {
    // ArrowBuddyProc is already in this buddy's chain. Hooking it again would overwrite the saved
    // previous procedure, so only the target changes.
    buddies[IdFromHandle(s.buddy)].updown = hwnd;
  }
}

LRESULT CALLBACK UpDownWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<UpDownState>(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case UDM_SETRANGE:
      // Both limits are signed 16-bit halves: 0xFFFB000A gives upper 10 and lower -5.
      s->upper = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
      s->lower = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
      s->pos = std::clamp(s->pos, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
      return 0;
    case UDM_GETRANGE: return MAKELRESULT(static_cast<uint32_t>(s->upper), static_cast<uint32_t>(s->lower));
    case UDM_SETPOS: {
      int old = s->pos;
      s->pos = std::clamp(static_cast<int>(lParam), std::min(s->lower, s->upper), std::max(s->lower, s->upper));
      ShowPosInBuddy(hwnd, *s);
      return old;
    }
    case UDM_GETPOS: return s->pos;
    case UDM_SETBUDDY: {
      HWND old = s->buddy;
      SetBuddy(hwnd, *s, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->buddy);
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) Step(hwnd, wParam == VK_UP ? 1 : -1);
      return 0;
    // Unhooks the buddy while this state still exists, so its arrow keys no longer lead here.
    case WM_DESTROY: SetBuddy(hwnd, *s, nullptr); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

QWidget* CreateUpDown(Window& w, QWidget* parent) {
  HWND hwnd = w.handle;
  auto* box = new QWidget(parent);
  auto* up = new QToolButton(box);
  auto* down = new QToolButton(box);
  up->setObjectName(QStringLiteral("up"));
  down->setObjectName(QStringLiteral("down"));
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setAutoRepeat(true);
    // Clicking an arrow must not take the keyboard focus away from the buddy.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(6, 6));
  }
  // The handlers capture the handle, not the Window, so Step looks it up afresh on each click.
  QObject::connect(up, &QToolButton::clicked, [hwnd] { Step(hwnd, 1); });
  QObject::connect(down, &QToolButton::clicked, [hwnd] { Step(hwnd, -1); });
  struct Splitter : QObject {
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Resize) {
        auto* owner = static_cast<QWidget*>(o);
        // An odd pixel goes to the lower button: a height of 21 splits into 10 and 11.
        int half = owner->height() / 2;
        owner->findChild<QToolButton*>(QStringLiteral("up"))->setGeometry(0, 0, owner->width(), half);
        owner->findChild<QToolButton*>(QStringLiteral("down"))
            ->setGeometry(0, half, owner->width(), owner->height() - half);
      }
      return false;
    }
  };
  box->installEventFilter(new Splitter(box));
  w.control = std::make_unique<UpDownState>();
  return box;
}

}  // namespace

void RegisterCommonControlClasses() {
  RegisterControlClass(STATUSCLASSNAME, StatusWndProc, CreateStatusBar);
  RegisterControlClass(UPDOWN_CLASS, UpDownWndProc, CreateUpDown);
}

}  // namespace w32
