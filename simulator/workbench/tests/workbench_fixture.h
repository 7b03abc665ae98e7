#pragma once
// A workbench started in a scratch folder, driven turn by turn through its
// own message loop, with keys typed into the focused Qt widget and modal
// boxes answered by a responder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/win32/testing.h"
#include "platform/win32/win32.h"
#include "simulator/config/config.h"
#include "simulator/core/cpu.h"
#include "simulator/core/debug_access.h"
#include "simulator/core/exceptions.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/main_loop.h"

class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startDir_ = std::filesystem::current_path();
    scratch_ = std::filesystem::temp_directory_path() /
               ("workbench_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_);
    std::filesystem::current_path(scratch_);
  }

  void TearDown() override {
    if (started_) Finish();
    Win32SetModalResponder(nullptr);
    Win32ClearModalLog();
    std::filesystem::current_path(startDir_);
    std::filesystem::remove_all(scratch_);
  }

  void WriteConfig(const ConfigRecord& record) {
    std::ofstream out(scratch_ / CONFIG_FILE_NAME, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&record), sizeof record);
  }

  ConfigRecord ReadConfig() {
    ConfigRecord record{};
    std::ifstream in(scratch_ / CONFIG_FILE_NAME, std::ios::binary);
    in.read(reinterpret_cast<char*>(&record), sizeof record);
    return record;
  }

  void Start() {
    WorkbenchStart(GetModuleHandle(nullptr));
    started_ = true;
    ended_ = false;
    exitCode_ = -1;
  }

  // Exit from the menu (a source still changed is not saved), the loop to
  // its end, then shutdown.
  int Finish() {
    if (CpuIsRunning()) CpuStop();
    if (IsWindow(GetFrameWindow())) {
      Win32SetModalResponder([](ModalRecord& r) { r.answer = IDNO; });
      Command(40001);
    }
    for (int turns = 0; turns < 10000 && !ended_; ++turns) Turn();
    WorkbenchShutdown();
    started_ = false;
    return exitCode_;
  }

  void Command(WORD id) { SendMessage(GetFrameWindow(), WM_COMMAND, id, 0); }

  // Runs turns while something can happen without blocking: a run in
  // progress, or messages queued.
  void Turns(int limit) {
    MSG m{};
    for (int i = 0; i < limit && !ended_; ++i) {
      if (!CpuIsRunning() && !PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
      Turn();
    }
  }

  // One turn of the loop; the queue must not be empty while stopped. The
  // loop's end is kept for Finish, which must not wait for a second one.
  void Turn() { ended_ = ended_ || !MainLoopTurn(&exitCode_); }

  static QWidget* FrameWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == FRAME_TITLE && w->isVisible()) return w;
    return nullptr;
  }

  // Presses and releases a key where the keyboard focus is.
  static void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* frame = FrameWidget();
    ASSERT_TRUE(frame);
    SendKey(frame->focusWidget() ? frame->focusWidget() : frame, key, mods);
  }

  // A key and then its modifiers let go, as a keyboard sends them: a
  // modifier left down would reach the next test's key state.
  static void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(target, &release);
    const std::pair<Qt::KeyboardModifier, int> modifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    for (const auto& [modifier, modifierKey] : modifierKeys) {
      if (!(mods & modifier)) continue;
      // Qt takes a modifier key's own event to carry the state before it.
      QKeyEvent letGo(QEvent::KeyRelease, modifierKey, mods);
      QCoreApplication::sendEvent(target, &letGo);
      mods &= ~modifier;
    }
  }

  // A text put into a field as typing puts it: changed by the user, so that
  // leaving the field commits it.
  static void TypeText(HWND edit, const char* text) {
    SetWindowText(edit, text);
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
  }

  static std::string WindowText(HWND hwnd) {
    char text[256] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
  }

  // How many message boxes with this text and caption were shown.
  static int MessageBoxCount(const std::string& text, const std::string& caption) {
    int n = 0;
    for (const ModalRecord& r : Win32ModalLog())
      if (r.kind == ModalKind::MESSAGE_BOX && r.text == text && r.caption == caption) ++n;
    return n;
  }

  static std::string StatusText() {
    char text[256] = "";
    SendMessage(GetStatusBar(), SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return text;
  }

  static bool Grayed(UINT id) { return (GetMenuState(GetMenu(GetFrameWindow()), id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  static bool PopupGrayed(int position) {
    return (GetMenuState(GetMenu(GetFrameWindow()), static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) != 0;
  }
  static std::string MenuText(UINT id) {
    char text[128] = "";
    GetMenuString(GetMenu(GetFrameWindow()), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }

  // Words at an address, and the reset vectors pointing at it with the
  // stack at 0x8000; the processor is then reset onto them.
  static void Program(uint32_t address, std::initializer_list<uint16_t> words) {
    MemPokeLong(0, 0x8000);
    MemPokeLong(4, address);
    for (uint16_t w : words) {
      MemPokeWord(address, w);
      address += 2;
    }
    CpuReset();
  }

  std::filesystem::path startDir_;
  std::filesystem::path scratch_;
  bool started_ = false;
  bool ended_ = false;
  int exitCode_ = -1;
};
