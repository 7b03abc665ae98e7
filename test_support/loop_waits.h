#pragma once
// Counts the times the thread's event loop goes to wait for another event
// from the window system while counting. The first such wait gets the
// rescue a loop that should have returned by then needs (by default none:
// a loop that looks again once woken), and every one is woken at once, so
// the test fails at once instead of when some later event happens to come.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>

#include <functional>
#include <utility>

#include "test_support/hang_guard.h"

class LoopWaits {
 public:
  explicit LoopWaits(std::function<void()> rescue = {}) : rescue_(std::move(rescue)) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    connection_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this, dispatcher] {
      if (!counting_) return;
      if (++waits_ == 1 && rescue_) QMetaObject::invokeMethod(qApp, rescue_, Qt::QueuedConnection);
      dispatcher->wakeUp();
    });
  }
  ~LoopWaits() { QObject::disconnect(connection_); }
  LoopWaits(const LoopWaits&) = delete;
  LoopWaits& operator=(const LoopWaits&) = delete;

  void Start() { counting_ = true; }
  // The waits counted since Start.
  int Stop() {
    counting_ = false;
    return waits_;
  }

 private:
  std::function<void()> rescue_;
  QMetaObject::Connection connection_;
  bool counting_ = false;
  int waits_ = 0;
};

// Waits for what the program's own handling of its events brings about: on
// the offscreen platform nothing acts from outside, so once the loop finds
// nothing more to deliver and the condition still does not hold, it never
// will, and the wait fails at once. The time limit only guards against a
// loop that never runs out of events.
inline bool HoldsOnceDelivered(const std::function<bool()>& condition) {
  // Rounds with nothing delivered before the loop counts as quiet.
  constexpr int QUIET_ROUNDS = 3;
  QElapsedTimer guard;
  guard.start();
  for (int quiet = 0; !condition();) {
    QEventLoop loop;
    quiet = loop.processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    if (quiet >= QUIET_ROUNDS || guard.hasExpired(HANG_GUARD_MS)) return condition();
  }
  return true;
}
