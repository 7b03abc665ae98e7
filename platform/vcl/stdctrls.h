// Standard controls: labels, edits, memos, buttons, check boxes, radio
// buttons and group frames.
#pragma once

#include "platform/vcl/controls.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QAbstractButton;
class QPushButton;
class TMemo;

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* AParent);
  std::string Caption() const;
  void SetCaption(std::string_view Value);
  bool WordWrap() const;
  void SetWordWrap(bool Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  void SetFont(const TFont& Value) override;

 private:
  QLabel* label() const;
  void Fit();
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
};

class TEdit : public TControl {
 public:
  explicit TEdit(TWinControl* AParent);
  std::string Text() const;
  // Fires OnChange when the text changes.
  void SetText(std::string_view Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);

  TNotifyEvent OnChange;

 private:
  QLineEdit* edit() const;
};

// The memo's lines.
class TMemoLines {
 public:
  int Count() const;
  std::string operator[](int Index) const;
  void Add(std::string_view Line);
  void Clear();
  std::string Text() const;  // lines ended by "\r\n"

 private:
  friend class TMemo;
  explicit TMemoLines(TMemo* memo) : memo_(memo) {}
  TMemo* memo_;
  bool oneEmptyLine_ = false;  // an empty document holding one empty line
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TControl {
 public:
  explicit TMemo(TWinControl* AParent);
  TMemoLines* Lines() { return &lines_; }
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  // A horizontal scroll bar turns word wrap off.
  void SetScrollBars(TScrollStyle Value);

 private:
  friend class TMemoLines;
  QPlainTextEdit* memo() const;
  TMemoLines lines_{this};
  TScrollStyle scrollBars_ = ssNone;
};

// What buttons, check boxes and radio buttons share: a caption.
class TButtonControl : public TControl {
 public:
  std::string Caption() const;
  void SetCaption(std::string_view Value);

 protected:
  TButtonControl(TWinControl* AParent, QAbstractButton* button);
  QAbstractButton* button() const;
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TWinControl* AParent);
  // Enter in the form presses the default button.
  bool Default() const;
  void SetDefault(bool Value);
  // A click hands it to the form before OnClick runs.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }

  void Click();
  TNotifyEvent OnClick;

 private:
  QPushButton* pushButton() const;
  TModalResult modalResult_ = mrNone;
};

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TWinControl* AParent);
  bool Checked() const;
  // A change fires OnClick, from code as from the user.
  void SetChecked(bool Value);

  TNotifyEvent OnClick;
};

// Radio buttons with the same parent exclude each other.
class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TWinControl* AParent);
  bool Checked() const;
  // Becoming checked fires OnClick, from code as from the user.
  void SetChecked(bool Value);

  TNotifyEvent OnClick;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* AParent);
  std::string Caption() const;
  void SetCaption(std::string_view Value);
};

// A captioned frame around radio buttons placed in it.
class TRadioGroup : public TGroupBox {
 public:
  using TGroupBox::TGroupBox;
};
