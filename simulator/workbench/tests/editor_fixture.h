#pragma once
// A workbench with source editors: keys typed as a user types them, file
// dialogs and message boxes answered from a script, files in the scratch
// folder.

#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/source_editor.h"
#include "simulator/workbench/tests/workbench_fixture.h"

class EditorTest : public WorkbenchTest {
 protected:
  // Nothing ever waits on a person: unscripted boxes take their first button.
  void SetUp() override {
    WorkbenchTest::SetUp();
    Script({});
  }

  // File dialogs take the next of files (empty: cancelled), message boxes
  // the next of answers (none left: their first button).
  void Script(std::vector<std::string> files, std::vector<int> answers = {}) {
    files_.assign(files.begin(), files.end());
    answers_.assign(answers.begin(), answers.end());
    Win32SetModalResponder([this](ModalRecord& r) {
      if (r.kind == ModalKind::OPEN_FILE || r.kind == ModalKind::SAVE_FILE) {
        r.fileName = files_.empty() ? "" : files_.front();
        if (!files_.empty()) files_.pop_front();
      } else if (r.kind == ModalKind::MESSAGE_BOX) {
        r.answer = answers_.empty() ? 0 : answers_.front();
        if (!answers_.empty()) answers_.pop_front();
      } else if (r.kind == ModalKind::DIALOG && onDialog_) {
        const std::function<void(HWND)> act = onDialog_;
        act(r.window);
      }
    });
  }

  // A key as the keyboard gives it, taken by the workbench's own loop.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QWidget* frame = FrameWidget();
    ASSERT_TRUE(frame);
    SendKey(frame, key, mods, text);
    Turns(16);
  }

  // Ctrl and a letter, with the control character Qt gives for them.
  void Ctrl(char letter) { Key(Qt::Key_A + (letter - 'A'), Qt::ControlModifier, QString(QChar(letter - 'A' + 1))); }

  void Type(const std::string& text) {
    for (const char c : text) {
      if (c == '\n') Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      else if (c == '\t') Key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
      else if (c >= 'a' && c <= 'z') Key(Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
      else if (c >= 'A' && c <= 'Z') Key(Qt::Key_A + (c - 'A'), Qt::ShiftModifier, QString(QChar(c)));
      else Key(static_cast<unsigned char>(c), Qt::NoModifier, QString(QChar(c)));
    }
  }

  std::string Path(const std::string& name) const { return (scratch_ / name).string(); }

  void WriteFile(const std::string& name, const std::string& contents) const {
    std::filesystem::create_directories((scratch_ / name).parent_path());
    std::ofstream(scratch_ / name, std::ios::binary) << contents;
  }

  std::string FileContents(const std::string& name) const {
    std::ifstream in(scratch_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The boxes shown since the log was cleared, by caption.
  static std::vector<std::string> BoxCaptions() {
    std::vector<std::string> captions;
    for (const ModalRecord& r : Win32ModalLog())
      if (r.kind == ModalKind::MESSAGE_BOX) captions.push_back(r.caption);
    return captions;
  }

  // Plays the user's part in a modal dialog, which it must end.
  std::function<void(HWND)> onDialog_;
  std::deque<std::string> files_;
  std::deque<int> answers_;
};
