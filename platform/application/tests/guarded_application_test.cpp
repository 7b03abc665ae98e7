// What escapes Qt's delivery of an event, delivered the way a window system
// delivers it: a paint the backing store asks for, a key pressed.
#include "platform/application/guarded_application.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> reported;
std::function<void()> whileReporting;

std::string ReasonOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "?";
  }
}

void Report(const std::exception_ptr& failure) {
  reported.push_back(ReasonOf(failure));
  if (whileReporting) whileReporting();
}

class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = new GuardedApplication(argc_, argv_, Report); }
  void TearDown() override { delete app_; }

 private:
  int argc_ = 1;
  char name_[32] = "plat_application_test";
  char* argv_[2] = {name_, nullptr};
  GuardedApplication* app_ = nullptr;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Paints itself in one colour; the next paint or key press may fail.
class Swatch : public QWidget {
 public:
  explicit Swatch(QColor colour) : colour_(colour) {
    resize(40, 30);
    show();
  }
  std::function<void()> failPaint, failKey;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    if (auto fail = std::exchange(failPaint, nullptr)) fail();
  }
  void keyPressEvent(QKeyEvent*) override {
    if (auto fail = std::exchange(failKey, nullptr)) fail();
  }

 private:
  QColor colour_;
};

// Runs the event loop until what was queued (a repaint, a key) has been
// delivered and a timer queued after it has fired.
void RunQueued() {
  bool after = false;
  QTimer::singleShot(0, [&] { after = true; });
  for (int i = 0; i < 100 && !after; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(after) << "the event loop stopped";
}

QRgb Middle(QWidget& w) { return w.grab().toImage().pixel(w.width() / 2, w.height() / 2); }

class GuardedApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reported.clear();
    whileReporting = nullptr;
    RunQueued();
  }
  void TearDown() override { whileReporting = nullptr; }

  Swatch failing{Qt::red};
  Swatch other{Qt::green};
};

TEST_F(GuardedApplicationTest, AFailedPaintOrKeyIsReportedAndTheLoopAndOtherWindowsGoOn) {
  const struct {
    const char* name;
    std::function<void(Swatch&)> arm;
    std::string reason;
  } cases[] = {
      {"paint, out of memory", [](Swatch& s) { s.failPaint = [] { throw std::bad_alloc(); }; }, "std::bad_alloc"},
      {"key, a library's error", [](Swatch& s) { s.failKey = [] { throw std::length_error("too long"); }; },
       "too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reported.clear();
    c.arm(failing);
    failing.update();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&failing, &key);
    RunQueued();
    EXPECT_EQ(reported, std::vector<std::string>{c.reason});
    EXPECT_EQ(Middle(other), QColor(Qt::green).rgb());
    EXPECT_EQ(Middle(failing), QColor(Qt::red).rgb()) << "the failed window paints again";
  }
}

// A box is a loop of its own: what fails while it stands goes to stderr,
// and so does a failure the box itself cannot be shown for.
TEST_F(GuardedApplicationTest, WhatCannotBeBoxedGoesToStderr) {
  whileReporting = [this] {
    failing.failKey = [] { throw std::runtime_error("second failure"); };
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&failing, &key);
    throw std::bad_alloc();  // no memory for the box
  };
  failing.failPaint = [] { throw std::runtime_error("first failure"); };
  failing.update();
  ::testing::internal::CaptureStderr();
  RunQueued();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported, std::vector<std::string>{"first failure"});
  EXPECT_EQ(errors,
            "plat_application_test: an action could not be completed: second failure\n"
            "plat_application_test: an action could not be completed: first failure\n");

  // The next failure gets its box again.
  whileReporting = nullptr;
  failing.failPaint = [] { throw std::bad_alloc(); };
  failing.update();
  RunQueued();
  EXPECT_EQ(reported.size(), 2u);
}

}  // namespace
