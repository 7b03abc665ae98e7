// What a window procedure throws ends at the call that delivered the
// message: the user is told what failed and the program goes on, so one
// failed command (memory running out, say) does not take every unsaved
// window with it.
#include "platform/win32/dialogs.h"
#include "platform/win32/internal.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <new>

namespace w32 {

namespace {

std::string Reason(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "There is not enough memory.";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "An unknown error occurred.";
  }
}

}  // namespace

void ReportEscapedException(HWND hwnd) noexcept {
  static bool reporting = false;
  bool boxShown = false;
  try {
    const std::string text = "The action could not be completed.\n\n" + Reason(std::current_exception());
    // A failure while the box stands (a procedure that fails at every paint)
    // would stack boxes without end.
    if (reporting) {
      std::fprintf(stderr, "%s\n", text.c_str());
      return;
    }
    reporting = boxShown = true;
    MessageBox(IsWindow(hwnd) ? hwnd : nullptr, text.c_str(), ToAnsi(QCoreApplication::applicationName()).c_str(),
               MB_OK | MB_ICONERROR);
  } catch (...) {
    std::fputs("An action failed, and so did its report.\n", stderr);
  }
  if (boxShown) reporting = false;
}

}  // namespace w32
