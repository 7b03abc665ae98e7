#pragma once

// The running program as the forms runtime starts it: the toolkit under the
// forms, the program's name, version and icon, its folder and its command
// line. One lives in main for as long as the program's forms do.

#include <memory>

#include "platform/vbrt/controls.h"

class QApplication;

namespace vbrt {

class Program {
 public:
  Program(int argc, char** argv, const char* name, const char* version);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The icon of every form.
  void SetIcon(const StdPicture& icon);

 private:
  int argc_;
  std::unique_ptr<QApplication> application_;
};

}  // namespace vbrt
