/*
 * Exceptions thrown while Qt delivers an event are caught in notify and passed as an exception_ptr
 * to ReportOneAtATime, which runs the callback that shows them or falls back to
 * WriteFailureToStderr. One static flag, shared by every call, decides which.
 */
#include "platform/application/guarded_application.h"

#include <cerrno>
#include <cstdio>
#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv, Report report)
    : QApplication(argc, argv), report_(report) {}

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
  // Set before showBox because a box runs its own event loop, and a failure there re-enters this
  // function.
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
    // The text belongs to the exception object, which failure keeps alive after this handler, so
    // it can be printed below without a copy.
    reason = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "%s: an action could not be completed: %s\n", program_invocation_short_name, reason);
}
