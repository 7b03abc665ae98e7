// What a window procedure throws ends at the call that delivered the
// message, and what escapes Qt's own handling of an event (painting, layout,
// text) ends that event: the user is told what failed and the program goes
// on, so one failed command (memory running out, say) does not take every
// unsaved window with it.
#include "platform/win32/application.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/internal.h"

#include <QCoreApplication>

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

void ShowFailureBox(HWND hwnd, const std::exception_ptr& failure) {
  const std::string text = "The action could not be completed.\n\n" + Reason(failure);
  MessageBox(IsWindow(hwnd) ? hwnd : nullptr, text.c_str(), ToAnsi(QCoreApplication::applicationName()).c_str(),
             MB_OK | MB_ICONERROR);
}

void ReportEscapedException(HWND hwnd) noexcept {
  const std::exception_ptr failure = std::current_exception();
  ReportOneAtATime(failure, [&] { ShowFailureBox(hwnd, failure); });
}

}  // namespace w32

// The box belongs to the window the user was in, which has the focus back
// when it closes.
Win32Application::Win32Application(int& argc, char** argv)
    : GuardedApplication(argc, argv,
                         [](const std::exception_ptr& failure) { w32::ShowFailureBox(GetActiveWindow(), failure); }) {}
