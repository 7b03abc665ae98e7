// What a window procedure throws ends at the call that delivered the
// message, and what escapes Qt's own handling of an event (painting, layout,
// text) ends that event: the user is told what failed and the program goes
// on, so one failed command (memory running out, say) does not take every
// unsaved window with it.
#include "platform/filewrite/file_error.h"
#include "platform/win32/application.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/internal.h"

#include <QCoreApplication>
#include <QLocale>

#include <exception>
#include <new>
#include <system_error>

namespace w32 {

namespace {

// A system error's text ends in the system's reason, worded in the
// locale's language; the program says it in its own. The names in it are
// the file system's.
std::string InProgramLanguage(const std::system_error& e) {
  std::string text = e.what();
  const std::error_category& category = e.code().category();
  const std::string local = e.code().message();
  const size_t at = text.rfind(local);
  if ((category == std::generic_category() || category == std::system_category()) && !local.empty() &&
      at != std::string::npos)
    text.replace(at, local.size(), FileErrorText(e.code().value()));
  return ProgramText(text);
}

std::string Reason(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "There is not enough memory.";
  } catch (const std::system_error& e) {
    return InProgramLanguage(e);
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
// when it closes. The programs speak English whatever the locale, and so
// do the words Qt takes from the system in their windows (the type of a
// file in the file dialogs).
Win32Application::Win32Application(int& argc, char** argv)
    : GuardedApplication(argc, argv,
                         [](const std::exception_ptr& failure) { w32::ShowFailureBox(GetActiveWindow(), failure); }) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::system().territory()));
}
