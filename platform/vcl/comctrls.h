// Common controls: the status bar and the progress bar.
#pragma once

#include "platform/vcl/controls.h"

class QLabel;
class QProgressBar;

// Aligned to the bottom of its parent; with SimplePanel it shows one text.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TWinControl* AParent);
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool Value);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(std::string_view Value);

 private:
  QLabel* text_;
  bool simplePanel_ = false;
  std::string simpleText_;
};

class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TWinControl* AParent);
  int Min() const;
  void SetMin(int Value);
  int Max() const;
  void SetMax(int Value);
  int Position() const;
  // Clamped to Min..Max.
  void SetPosition(int Value);
  int Step() const { return step_; }
  void SetStep(int Value) { step_ = Value; }
  // Advances by Step, starting over from Min past Max.
  void StepIt();

 private:
  QProgressBar* bar() const;
  void KeepInRange();
  int step_ = 10;
};
