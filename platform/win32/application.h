#pragma once
// The Qt application a program on the layer runs in: main makes it before
// WinMain. What escapes Qt's own delivery of an event is reported as a
// window procedure's failure is, and the program goes on. It speaks
// English whatever the locale.

#include "platform/application/guarded_application.h"

class Win32Application : public GuardedApplication {
 public:
  Win32Application(int& argc, char** argv);
};
