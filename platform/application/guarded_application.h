#pragma once
// The Qt application object every program starts in. Nothing the program
// meets in its work ends it behind the user's back:
// - a write past the file size limit (ulimit -f) fails with EFBIG, which the
//   writer reports as it reports a full disk, instead of raising SIGXFSZ,
//   whose default action ends the process;
// - an exception that escapes Qt's delivery of an event (painting, layout,
//   text handling: code the layers' own guards do not wrap) ends that
//   event, is reported, and the event loop goes on.

#include <QApplication>

#include <exception>
#include <functional>

// Set before Qt starts, for the limits a lab may give its users:
// - Qt's first warnings may already be writes past the file size limit
//   (stderr appended to a long log);
// - an address-space limit (ulimit -v) counts what is reserved, not what is
//   used, and the C library would reserve 64 MiB for each thread Qt starts
//   (a file dialog starts several), while the programs allocate almost all
//   on one thread: one arena serves them all.
struct LabLimitsHeeded {
  LabLimitsHeeded();
};

class GuardedApplication : private LabLimitsHeeded, public QApplication {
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
