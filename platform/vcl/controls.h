// Visual controls: bounds, alignment inside the parent, visibility,
// enabling, hints and fonts. Each control owns one Qt widget (its Handle).
#pragma once

#include "platform/vcl/system.h"

class QWidget;
class TWinControl;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TControl : public TComponent {
 public:
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  QWidget* Handle() const { return widget_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign Value);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);

  const std::string& Hint() const { return hint_; }
  void SetHint(std::string_view Value);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool Value);

  TFont Font() const;
  virtual void SetFont(const TFont& Value);

  void Repaint();
  // In a window that is not active the control takes the focus once the
  // window becomes active.
  void SetFocus();

 protected:
  // widget becomes a child of the parent's client host (top level without
  // a parent); the control owns it from here on.
  TControl(TWinControl* AParent, QWidget* widget);
  static QWidget* HostOf(TWinControl* AParent);
  virtual void ApplyGeometry();
  void Realign();

 private:
  friend class TWinControl;
  TWinControl* parent_;
  QWidget* widget_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  bool showHint_ = false;
  std::string hint_;
  TColor fontColor_ = clBlack;
};

// A control that holds others and places the aligned ones in its client
// area: top, then bottom, left, right, and the client-aligned one last.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int Index) const { return controls_.at(static_cast<std::size_t>(Index)); }

  // Where child widgets live (the form's client area, the panel itself).
  virtual QWidget* ClientHost() const;
  void AlignControls();

 protected:
  TWinControl(TWinControl* AParent, QWidget* widget);

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};
