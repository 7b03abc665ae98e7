#pragma once

// The start-up form of every build and, in Ejemplos, the illustrated chooser
// of the eight examples.

#include <memory>
#include <vector>

#include "launchers/arranque.h"
#include "platform/vbrt/controls.h"
#include "platform/vbrt/forms.h"

namespace launchers {

class Form1;

class Form2 : public vbrt::Form {
 public:
  Form2(const Compilacion& compilacion, Form1& form1);

  vbrt::PictureBox Picture1;
  vbrt::OptionButtonArray Option1;
  std::vector<std::unique_ptr<vbrt::Image>> Image2;
  vbrt::CommandButton Command1;
  vbrt::CommandButton Command2;

 protected:
  void Form_Load() override;

 private:
  void Command1_Click();
  void Option1_Click(int index);

  Compilacion compilacion_;
  Form1& form1_;
};

}  // namespace launchers
