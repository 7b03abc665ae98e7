#pragma once
// The Qt application object every program starts in. Nothing the program
// meets in its work ends it behind the user's back (a write past the file
// size limit is a failed write too: see process_settings.h):
// - an exception that escapes Qt's delivery of an event (painting, layout,
//   text handling: code the layers' own guards do not wrap) ends that
//   event, is reported, and the event loop goes on.

#include <QApplication>

#include <exception>
#include <functional>

class GuardedApplication : public QApplication {
 public:
  // Shows the failure as the layer shows a failed handler's. It may throw,
  // as when memory is too short even for its box: the reason then goes to
  // stderr. Called with no other report on screen (see ReportOneAtATime).
  using Report = void (*)(const std::exception_ptr& failure);

  GuardedApplication(int& argc, char** argv, Report report);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  Report report_;
};

// Shows a failure, unless the box of another is on screen: a failure while
// it stands (a window that fails at every paint) would stack boxes without
// end, so it goes to stderr, as does one whose box cannot be shown. Every
// report of the process goes through here, the layers' own included.
void ReportOneAtATime(const std::exception_ptr& failure, const std::function<void()>& showBox) noexcept;

// The reason of a failure that could not be shown in a box, as one line on
// stderr. Allocates nothing it can do without, since memory running out is
// the usual cause.
void WriteFailureToStderr(const std::exception_ptr& failure) noexcept;
