// The message queue and the loop calls. The program's loop polls
// PeekMessage once per simulated instruction, so its empty path only counts
// down the calls it may answer without looking; every 256th call reads the
// clock, and Qt gets its turn once a millisecond has passed since the last
// one.
#include "platform/win32/internal.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <map>

namespace w32 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t CLOCK_EVERY_CALLS = 256;
constexpr auto PUMP_EVERY_TIME = std::chrono::milliseconds(1);
constexpr UINT MIN_TIMER_MS = 10;

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  TIMERPROC proc;
  Clock::time_point due;
};

struct Queue {
  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
  Clock::time_point lastPump = Clock::now();
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 1;
  std::vector<void (*)()> pumpHooks;
  std::map<std::string, UINT> registered;
  UINT nextRegistered = WM_REGISTERED_FIRST;
  int dispatchDepth = 0;
};

// A plain file-level object, so the polling path reads it without a guard
// test or a call. It is never destroyed: windows torn down late at exit
// still drop their messages and timers here.
union ImmortalQueue {
  Queue q;
  ImmortalQueue() : q() {}
  ~ImmortalQueue() {}
};
ImmortalQueue TheQueue;

inline Queue& Q() { return TheQueue.q; }

bool SomethingWaits(const Queue& q) { return !q.posted.empty() || q.quitPosted; }

DWORD NowMs() {
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

bool TakeTimer(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove) {
  auto& q = Q();
  if (q.timers.empty()) return false;
  Clock::time_point now = Clock::now();
  for (Timer& t : q.timers) {
    if (now < t.due) continue;
    MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), NowMs(), {0, 0}};
    if (!Matches(m, hwnd, lo, hi)) continue;
    if (remove) t.due = now + std::chrono::milliseconds(t.period);
    *msg = m;
    return true;
  }
  return false;
}

bool TakeMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove, bool withTimers) {
  auto& q = Q();
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!Matches(*it, hwnd, lo, hi)) continue;
    *msg = *it;
    if (remove) {
      q.posted.erase(it);
      NoteKeyState(*msg);
    }
    return true;
  }
  if (q.quitPosted && (hi == 0 || (WM_QUIT >= lo && WM_QUIT <= hi))) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, NowMs(), {0, 0}};
    if (remove) q.quitPosted = false;
    return true;
  }
  return withTimers && TakeTimer(msg, hwnd, lo, hi, remove);
}

// Lets Qt deliver what it has, then the work other modules need done before
// Qt paints (menu bars) and the deletion of widgets of destroyed windows.
void Pump(QEventLoop::ProcessEventsFlags flags) {
  auto& q = Q();
  for (auto hook : q.pumpHooks) hook();
  QCoreApplication::processEvents(flags);
  FlushDeletes();
  q.lastPump = Clock::now();
}

// Wakes a blocked GetMessage when the next timer is due.
void ArmWakeTimer() {
  auto& q = Q();
  static QPointer<QTimer> wake;
  if (!wake) {
    wake = new QTimer(qApp);
    wake->setSingleShot(true);
  }
  if (q.timers.empty()) {
    wake->stop();
    return;
  }
  auto next = std::min_element(q.timers.begin(), q.timers.end(), [](const Timer& a, const Timer& b) {
                return a.due < b.due;
              })->due;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
  wake->start(static_cast<int>(std::clamp<long long>(ms + 1, 0, 1 << 30)));
}

// Blocks in Qt's loop until a message is queued. A modal loop's end may be
// set while Qt delivers an event (a click, a Qt timer) that queues nothing
// for us, so it is looked at after every turn Qt gets; what is queued by
// then stays for the loop outside.
int WaitForMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi, const std::function<bool()>* ended) {
  for (;;) {
    if (ended && (*ended)()) return MODAL_ENDED;
    if (TakeMessage(msg, hwnd, lo, hi, true, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    Pump(QEventLoop::AllEvents);
    if (ended && (*ended)()) return MODAL_ENDED;
    if (TakeMessage(msg, hwnd, lo, hi, true, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    ArmWakeTimer();
    Pump(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Q().posted.push_back(MSG{hwnd, msg, wParam, lParam, NowMs(), {0, 0}});
  QuietPolls = 0;
}

// A key let go over a window that is gone is still let go.
void DropWindowMessages(HWND hwnd) {
  std::erase_if(Q().posted, [hwnd](const MSG& m) {
    if (m.hwnd != hwnd) return false;
    NoteKeyState(m);
    return true;
  });
}

void KillWindowTimers(HWND hwnd) {
  std::erase_if(Q().timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void AddPumpHook(void (*hook)()) { Q().pumpHooks.push_back(hook); }

DispatchScope::DispatchScope() { ++Q().dispatchDepth; }
DispatchScope::~DispatchScope() { --Q().dispatchDepth; }
int DispatchDepth() { return Q().dispatchDepth; }

void FlushDeletes() {
  if (Q().dispatchDepth == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace w32

using namespace w32;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWin(hwnd);
  if (!w || !w->proc) return 0;
  return CallWindowProc(w->proc, hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !FindWin(hwnd)) return FALSE;
  PostInput(hwnd, msg, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Q().quitPosted = true;
  QuietPolls = 0;
  Q().quitCode = exitCode;
}

uint32_t w32::QuietPolls = 0;

// Taken when something may wait or the clock is due.
BOOL w32::PeekMessageLooking(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  auto& q = Q();
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  BOOL found = FALSE;
  if (SomethingWaits(q) && TakeMessage(msg, hwnd, filterMin, filterMax, remove, false)) {
    found = TRUE;
  } else if (Clock::now() - q.lastPump >= PUMP_EVERY_TIME && EnsureQt()) {
    Pump(QEventLoop::AllEvents);
    found = TakeMessage(msg, hwnd, filterMin, filterMax, remove, true) ? TRUE : FALSE;
  }
  QuietPolls = SomethingWaits(q) ? 0 : CLOCK_EVERY_CALLS;
  return found;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg || !EnsureQt()) return -1;
  return WaitForMessage(msg, hwnd, filterMin, filterMax, nullptr);
}

int w32::GetModalMessage(LPMSG msg, const std::function<bool()>& ended) {
  if (!msg || !EnsureQt()) return -1;
  return WaitForMessage(msg, nullptr, 0, 0, &ended);
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  char ch = CharOfKeyLParam(msg->lParam);
  bool control = (msg->lParam & KF_CONTROL_DOWN) != 0;
  if (control && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 1);
  else if (control && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 1);
  // Alt and a letter or digit names a mnemonic even where the window system
  // gives the key no text.
  if (!ch && !control && msg->message == WM_SYSKEYDOWN &&
      ((msg->wParam >= 'A' && msg->wParam <= 'Z') || (msg->wParam >= '0' && msg->wParam <= '9')))
    ch = static_cast<char>(std::tolower(static_cast<int>(msg->wParam)));
  if (!ch) {
    switch (msg->wParam) {
      case VK_BACK:
      case VK_TAB:
      case VK_RETURN:
      case VK_ESCAPE: ch = static_cast<char>(msg->wParam); break;
      default: return FALSE;
    }
  }
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character is handled before anything queued after its key.
  Q().posted.push_front(MSG{msg->hwnd, charMsg, static_cast<WPARAM>(static_cast<unsigned char>(ch)),
                            msg->lParam & 0xFFFF, msg->time, msg->pt});
  QuietPolls = 0;
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    if (!msg->hwnd || FindWin(msg->hwnd)) {
      DispatchScope scope;
      try {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
      } catch (...) {
        ReportEscapedException(msg->hwnd);
      }
    }
    return 0;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) return 0;
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  auto& q = Q();
  auto [it, added] = q.registered.try_emplace(key, q.nextRegistered);
  if (added) ++q.nextRegistered;
  return it->second;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd && !FindWin(hwnd)) return 0;
  auto& q = Q();
  if (!hwnd) id = q.nextThreadTimerId++;
  UINT period = std::max(elapseMs, MIN_TIMER_MS);
  Timer t{hwnd, id, period, proc, Clock::now() + std::chrono::milliseconds(period)};
  auto it =
      std::find_if(q.timers.begin(), q.timers.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
  if (it != q.timers.end()) *it = t;
  else q.timers.push_back(t);
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = Q().timers;
  auto n = std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return n ? TRUE : FALSE;
}
