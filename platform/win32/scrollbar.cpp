// Window scroll bars. Like the originals, they do not move by themselves:
// a user's action becomes WM_VSCROLL or WM_HSCROLL, and the window sets the
// new position with SetScrollInfo or SetScrollPos.
#include "platform/win32/controls.h"
#include "platform/win32/internal.h"

#include <QScrollBar>

namespace w32 {

namespace {

// Highest position that still leaves a full page in view: range 0 to 99 with page 10 stops at 90.
// Page 0 or 1 leaves max itself, and a page larger than the range gives min.
int MaxPos(const ScrollBarState& s) { return std::max(s.min, s.max - std::max(0, static_cast<int>(s.page) - 1)); }

// Brings the Qt bar in line with the stored state, creating it on first use. A window whose client
// is its outer widget gets no bar, though SetScrollInfo has stored its numbers by then.
void Apply(HWND hwnd, int bar, bool keepWhenEmpty) {
  Window* w = FindWin(hwnd);
  if (!w || !w->client || w->client == w->outer) return;
  ScrollBarState& s = w->scroll[bar];
  QPointer<QScrollBar>& q = w->bars[bar];
  if (!q) {
    q = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, w->client->parentWidget());
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The handler looks the window up afresh from its handle at each action.
    QObject::connect(q, &QScrollBar::actionTriggered, [hwnd, bar, msg](int action) {
      Window* win = FindWin(hwnd);
      if (!win || !win->bars[bar]) return;
      // Qt has moved the slider but not yet the value. The wanted position is read first, then the
      // slider goes back to the stored one, so the bar stays put until the program sets a
      // position.
      int tracked = win->bars[bar]->sliderPosition();
      win->bars[bar]->setSliderPosition(win->scroll[bar].pos);
      WORD code;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        default: return;
      }
      SendMessage(hwnd, msg, MAKEWPARAM(code, static_cast<uint32_t>(tracked)), 0);
    });
    QObject::connect(q, &QScrollBar::sliderReleased, [hwnd, bar, msg] {
      Window* win = FindWin(hwnd);
      if (!win || !win->bars[bar]) return;
      int tracked = win->bars[bar]->sliderPosition();
      win->bars[bar]->setSliderPosition(win->scroll[bar].pos);
      SendMessage(hwnd, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<uint32_t>(tracked)), 0);
      SendMessage(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    });
  }
  {
    // The range goes in before the value, because Qt bounds a value to the range in force.
    QSignalBlocker quiet(q);
    q->setRange(s.min, MaxPos(s));
    q->setPageStep(std::max(1, static_cast<int>(s.page)));
    q->setValue(s.pos);
  }
  // A page that covers the range leaves nothing to scroll: 0 to 9 is ten lines, so page 10 fails
  // and page 9 passes.
  bool scrollable = s.max > s.min && (s.page == 0 || static_cast<int>(s.page) <= s.max - s.min);
  DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (scrollable || keepWhenEmpty) w->style |= flag;
  else w->style &= ~flag;
  q->setEnabled(s.enabled && scrollable);
  LayoutFrame(*w);
  NotifyClientSize(hwnd);
}

}  // namespace

}  // namespace w32

using namespace w32;

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL) {
  Window* w = FindWin(hwnd);
  if (!w || !info || (bar != SB_VERT && bar != SB_HORZ)) return 0;
  ScrollBarState& s = w->scroll[bar];
  if (info->fMask & SIF_RANGE) {
    s.min = info->nMin;
    s.max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) s.page = info->nPage;
  if (info->fMask & SIF_POS) s.pos = info->nPos;
  // Clamped even when the mask names no position: 95 in 0 to 99 becomes 90 once the page is 10.
  // The range step keeps max at or above min, which clamp requires.
  s.pos = std::clamp(s.pos, s.min, MaxPos(s));
  int pos = s.pos;
  Apply(hwnd, bar, (info->fMask & SIF_DISABLENOSCROLL) != 0);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  Window* w = FindWin(hwnd);
  if (!w || !info || (bar != SB_VERT && bar != SB_HORZ)) return FALSE;
  const ScrollBarState& s = w->scroll[bar];
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.page;
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = w->bars[bar] ? w->bars[bar]->sliderPosition() : s.pos;
  return TRUE;
}

// Returns the position before the call, where SetScrollInfo returns the clamped new one.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  Window* w = FindWin(hwnd);
  if (!w || (bar != SB_VERT && bar != SB_HORZ)) return 0;
  int old = w->scroll[bar].pos;
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  Window* w = FindWin(hwnd);
  return w && (bar == SB_VERT || bar == SB_HORZ) ? w->scroll[bar].pos : 0;
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  Window* w = FindWin(hwnd);
  if (!w) return FALSE;
  for (int b : {SB_HORZ, SB_VERT}) {
    if (bar != SB_BOTH && bar != b) continue;
    // Stored as well as applied, so that a bar created later starts in this state.
    w->scroll[b].enabled = arrows != ESB_DISABLE_BOTH;
    if (w->bars[b]) w->bars[b]->setEnabled(w->scroll[b].enabled);
  }
  return TRUE;
}
