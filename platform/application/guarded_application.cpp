#include "platform/application/guarded_application.h"

#include <QThreadPool>

#include <malloc.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>

// Ignored signals stay ignored across exec: a program started from here
// must be given the default back (as the launchers give it to MATLAB).
LabLimitsHeeded::LabLimitsHeeded() {
  std::signal(SIGXFSZ, SIG_IGN);
  mallopt(M_ARENA_MAX, 1);
}

// Qt draws and converts large pictures on the threads of its global pool
// and waits for them; a thread it cannot start once the address space runs
// short would leave that wait, and the program, hanging. The pool's one
// thread is started now, while there is room, and kept.
GuardedApplication::GuardedApplication(int& argc, char** argv, Report report)
    : QApplication(argc, argv), report_(report) {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  pool->setMaxThreadCount(1);
  pool->start([] {});
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    ReportOneAtATime(failure, [&] { report_(failure); });
    return false;
  }
}

void ReportOneAtATime(const std::exception_ptr& failure, const std::function<void()>& showBox) noexcept {
  static bool reporting = false;
  if (reporting) {
    WriteFailureToStderr(failure);
    return;
  }
  reporting = true;
  try {
    showBox();
  } catch (...) {
    WriteFailureToStderr(failure);
  }
  reporting = false;
}

void WriteFailureToStderr(const std::exception_ptr& failure) noexcept {
  const char* reason = "an unknown error occurred";
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    reason = "there is not enough memory";
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "%s: an action could not be completed: %s\n", program_invocation_short_name, reason);
}
