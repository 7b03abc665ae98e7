#pragma once
// A window class whose procedure records the messages it gets, and a
// fixture that registers it and cleans up every window after each test.

#include "platform/win32/testing.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QWidget;

// The visible Qt window with this title.
QWidget* QtWindowTitled(const char* title);

struct Recorded {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class RecorderTest : public ::testing::Test {
 protected:
  static constexpr const char* CLASS_NAME = "RECORDER";

  void SetUp() override;
  void TearDown() override;

  // A visible top-level window or child of the recording class.
  HWND MakeTop(const char* title = "top", int width = 300, int height = 200);
  HWND MakeChild(HWND parent, int id, int x = 0, int y = 0, int width = 100, int height = 50);

  // Messages of one kind, in the order they arrived.
  std::vector<Recorded> Of(UINT msg) const;
  // Runs the loop as a program would until nothing is queued.
  void Drain();

 public:
  static std::vector<Recorded> log;
  // Called by the recording procedure before it records; returns true when
  // it handled the message itself.
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;
};
