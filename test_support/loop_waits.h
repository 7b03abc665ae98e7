#pragma once
// Counts the times the thread's event loop goes to wait for another event
// from the window system while counting. Each such wait is woken at once,
// so a loop that should have returned without one fails its test at once
// instead of returning only when some later event happens to come.

#include <QAbstractEventDispatcher>
#include <QObject>

class LoopWaits {
 public:
  LoopWaits() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    connection_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this, dispatcher] {
      if (!counting_) return;
      ++waits_;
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
  QMetaObject::Connection connection_;
  bool counting_ = false;
  int waits_ = 0;
};
