#include "platform/vcl/controls.h"

#include "platform/vcl/layer_p.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) delete components_.back();  // unlinks itself
}

void MessageBeep(unsigned) { QApplication::beep(); }

QColor ToQColor(TColor Color) {
  return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                static_cast<int>((Color >> 16) & 0xFF));
}

QFont ToQFont(const TFont& Font) {
  QFont f(Q(Font.Name));
  f.setPointSize(Font.Size > 0 ? Font.Size : 8);
  f.setBold((Font.Style & fsBold) != 0);
  f.setItalic((Font.Style & fsItalic) != 0);
  f.setUnderline((Font.Style & fsUnderline) != 0);
  return f;
}

// The font dialog picks a style by its name, and the names Qt makes up from
// weight and slant are translated while the fonts' own are not: name the
// family and the style as the font database knows them.
QFont ToNamedQFont(const TFont& Font) {
  QFont f = ToQFont(Font);
  const QString family = QFontInfo(f).family();
  f.setFamily(family);
  // Of the styles with the weight and slant asked for, the plainest name
  // ("Bold" before "Condensed Bold") is the family's usual face.
  QString chosen;
  for (const QString& style : QFontDatabase::styles(family)) {
    const QFont face = QFontDatabase::font(family, style, f.pointSize());
    const bool slanted = face.style() != QFont::StyleNormal;
    if (face.weight() == f.weight() && slanted == f.italic() && (chosen.isEmpty() || style.size() < chosen.size()))
      chosen = style;
  }
  if (!chosen.isEmpty()) f.setStyleName(chosen);
  return f;
}

TFont FromQFont(const QFont& Font, TColor Color) {
  TFont f;
  f.Name = A(Font.family());
  f.Size = Font.pointSize();
  f.Style = (Font.bold() ? fsBold : 0) | (Font.italic() ? fsItalic : 0) | (Font.underline() ? fsUnderline : 0);
  f.Color = Color;
  return f;
}

QWidget* TControl::HostOf(TWinControl* AParent) { return AParent ? AParent->ClientHost() : nullptr; }

TControl::TControl(TWinControl* AParent, QWidget* widget) : TComponent(AParent), parent_(AParent), widget_(widget) {
  const QRect g = widget_->geometry();
  left_ = g.left();
  top_ = g.top();
  width_ = g.width();
  height_ = g.height();
  visible_ = parent_ != nullptr;  // forms start hidden
  if (parent_) {
    parent_->controls_.push_back(this);
    widget_->show();  // shown with the parent, as every control starts visible
  }
}

TControl::~TControl() {
  // Children first: their widgets live inside this one.
  DestroyComponents();
  if (parent_) std::erase(parent_->controls_, this);
  delete widget_;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  left_ = ALeft;
  top_ = ATop;
  width_ = std::max(0, AWidth);
  height_ = std::max(0, AHeight);
  ApplyGeometry();
  Realign();
}

void TControl::ApplyGeometry() {
  widget_->setGeometry(left_, top_, width_, height_);
  // A hidden container gets no resize event until shown; place its
  // children now so that their bounds are right at once.
  if (auto* container = dynamic_cast<TWinControl*>(this)) container->AlignControls();
}

void TControl::Realign() {
  if (parent_ && align_ != alNone) parent_->AlignControls();
}

void TControl::SetAlign(TAlign Value) {
  align_ = Value;
  Realign();
}

void TControl::SetVisible(bool Value) {
  visible_ = Value;
  widget_->setVisible(Value);
  Realign();
}

void TControl::SetEnabled(bool Value) {
  enabled_ = Value;
  widget_->setEnabled(Value);
}

void TControl::SetHint(std::string_view Value) {
  hint_ = Value;
  widget_->setToolTip(showHint_ ? Q(hint_) : QString());
}

void TControl::SetShowHint(bool Value) {
  showHint_ = Value;
  widget_->setToolTip(showHint_ ? Q(hint_) : QString());
}

TFont TControl::Font() const { return FromQFont(widget_->font(), fontColor_); }

void TControl::SetFont(const TFont& Value) {
  fontColor_ = Value.Color;
  widget_->setFont(ToQFont(Value));
  QPalette p = widget_->palette();
  p.setColor(QPalette::WindowText, ToQColor(Value.Color));
  p.setColor(QPalette::Text, ToQColor(Value.Color));
  widget_->setPalette(p);
}

void TControl::Repaint() { widget_->repaint(); }

void TControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

TWinControl::TWinControl(TWinControl* AParent, QWidget* widget) : TControl(AParent, widget) {}

TWinControl::~TWinControl() {
  DestroyComponents();  // the children unlink themselves from controls_
}

QWidget* TWinControl::ClientHost() const { return Handle(); }

void TWinControl::AlignControls() {
  QRect r = ClientHost()->contentsRect();
  auto place = [](TControl* c, int l, int t, int w, int h) {
    c->left_ = l;
    c->top_ = t;
    c->width_ = std::max(0, w);
    c->height_ = std::max(0, h);
    c->ApplyGeometry();
  };
  for (TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->align_ != side || !c->visible_) continue;
      switch (side) {
        case alTop:
          place(c, r.left(), r.top(), r.width(), c->height_);
          r.setTop(r.top() + c->height_);
          break;
        case alBottom:
          place(c, r.left(), r.bottom() + 1 - c->height_, r.width(), c->height_);
          r.setBottom(r.bottom() - c->height_);
          break;
        case alLeft:
          place(c, r.left(), r.top(), c->width_, r.height());
          r.setLeft(r.left() + c->width_);
          break;
        case alRight:
          place(c, r.right() + 1 - c->width_, r.top(), c->width_, r.height());
          r.setRight(r.right() - c->width_);
          break;
        default: place(c, r.left(), r.top(), r.width(), r.height()); break;
      }
    }
  }
}
