#pragma once
// A window of Qt's own whose next paint throws, as Qt's painting, layout or
// text handling does when memory runs out: code no handler of a layer
// wraps. It takes no focus and no activation from the windows beside it.

#include <QPainter>
#include <QWidget>

#include <new>
#include <utility>

class FailingPaint : public QWidget {
 public:
  FailingPaint() {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(50, 50);
  }

  // Arms the failure and asks for the paint, which the event loop delivers.
  void FailNextPaint() {
    failNext_ = true;
    update();
  }
  // Whether the armed paint has run.
  bool Failed() const { return !failNext_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::gray);
    if (std::exchange(failNext_, false)) throw std::bad_alloc();
  }

 private:
  bool failNext_ = false;
};
