#pragma once
// A wait that should end by itself fails its test instead of hanging it:
// when the time runs out the watchdog notes that it had to step in, and
// its rescue gives the wait what another event from the window system
// would have given it.

#include <QTimer>

#include <functional>
#include <utility>

class Watchdog {
 public:
  explicit Watchdog(std::function<void()> rescue, int ms = 4000) : rescue_(std::move(rescue)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      fired_ = true;
      rescue_();
    });
    timer_.start(ms);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool Fired() const { return fired_; }

 private:
  std::function<void()> rescue_;
  QTimer timer_;
  bool fired_ = false;
};
