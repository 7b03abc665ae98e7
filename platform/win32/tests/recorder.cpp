/*
 * Creates windows whose messages end up in one shared log that tests read back. SetUp registers
 * the class, the Make functions create windows of it, and each message passes through
 * RecorderProc: the hook first, then the log, then DefWindowProc. Log and hook are static because
 * a plain window procedure has no fixture object to reach.
 */
#include "platform/win32/tests/recorder.h"

#include <QApplication>
#include <QWidget>

QWidget* QtWindowTitled(const char* title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QLatin1String(title) && w->isVisible()) return w;
  return nullptr;
}

std::vector<Recorded> RecorderTest::log;
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> RecorderTest::hook;

namespace {

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A message the hook handles is neither logged nor given its default handling.
  if (RecorderTest::hook && RecorderTest::hook(hwnd, msg, wParam, lParam, &result)) return result;
  RecorderTest::log.push_back({hwnd, msg, wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RecorderTest::SetUp() {
  log.clear();
  hook = nullptr;
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecorderProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = CLASS_NAME;
  RegisterClassEx(&wc);
}

void RecorderTest::TearDown() {
  hook = nullptr;
  // Windows go before their class, which cannot be unregistered while one exists. Messages still
  // queued are then discarded undelivered.
  Win32DestroyAllWindows();
  UnregisterClass(CLASS_NAME, nullptr);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

HWND RecorderTest::MakeTop(const char* title, int width, int height) {
  return CreateWindowEx(0, CLASS_NAME, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, width, height, nullptr, nullptr,
                        nullptr, nullptr);
}

HWND RecorderTest::MakeChild(HWND parent, int id, int x, int y, int width, int height) {
  return CreateWindowEx(0, CLASS_NAME, "child", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

std::vector<Recorded> RecorderTest::Of(UINT msg) const {
  std::vector<Recorded> out;
  for (const Recorded& r : log)
    if (r.msg == msg) out.push_back(r);
  return out;
}

void RecorderTest::Drain() {
  MSG m;
  // Stops after 200 empty polls in a row; one message restarts the count.
  for (int idle = 0; idle < 200;) {
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
      idle = 0;
    } else {
      ++idle;
    }
  }
}
