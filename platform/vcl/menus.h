// The form's menu bar and its items: captions with "&", separators ("-"),
// check marks, the bold default item, enabling and clicks.
#pragma once

#include "platform/vcl/system.h"

class QAction;
class QMenu;
class QMenuBar;
class TForm;

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TForm* AOwner);
  ~TMainMenu() override;
  QMenuBar* Bar() const { return bar_; }

 private:
  QMenuBar* bar_;
};

class TMenuItem : public TComponent {
 public:
  // An item of the bar, which opens a drop-down menu.
  TMenuItem(TMainMenu* Menu, std::string_view Caption);
  // An item of a drop-down menu; "-" makes a separator.
  TMenuItem(TMenuItem* Parent, std::string_view Caption);
  ~TMenuItem() override;

  std::string Caption() const;
  void SetCaption(std::string_view Value);
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  bool Enabled() const;
  void SetEnabled(bool Value);

  // What choosing the item does: OnClick, exceptions included.
  void Click();
  QAction* Action() const { return action_; }

  TNotifyEvent OnClick;

 private:
  void Connect();

  QMenu* menu_ = nullptr;  // items of the bar only
  QAction* action_;
  bool checked_ = false;
  bool default_ = false;
};
