/*
 * Wraps a Qt label in a frame and a Qt progress bar as controls. The status bar keeps its own copy
 * of the text, while the progress bar stores just its step and reads range and position from the
 * Qt widget.
 */
#include "platform/vcl/comctrls.h"

#include "platform/vcl/layer_p.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

TStatusBar::TStatusBar(TWinControl* AParent) : TControl(AParent, new QFrame(HostOf(AParent))) {
  auto* frame = static_cast<QFrame*>(Handle());
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(2, 2, 2, 2);
  text_ = new QLabel(frame);
  text_->setTextFormat(Qt::PlainText);
  text_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  layout->addWidget(text_);
  SetBounds(0, 0, 200, 19);
  // Aligning comes after the bounds because the parent keeps the height of 19 but replaces the
  // width.
  SetAlign(alBottom);
}

void TStatusBar::SetSimplePanel(bool Value) {
  simplePanel_ = Value;
  text_->setText(simplePanel_ ? Q(simpleText_) : QString());
}

void TStatusBar::SetSimpleText(std::string_view Value) {
  // Kept even while the panel is off, so SetSimplePanel(true) can show it later.
  simpleText_ = Value;
  if (simplePanel_) text_->setText(Q(simpleText_));
}

TProgressBar::TProgressBar(TWinControl* AParent) : TControl(AParent, new QProgressBar(HostOf(AParent))) {
  bar()->setRange(0, 100);
  bar()->setValue(0);
  bar()->setTextVisible(false);
  SetBounds(0, 0, 150, 16);
}

QProgressBar* TProgressBar::bar() const { return static_cast<QProgressBar*>(Handle()); }

int TProgressBar::Min() const { return bar()->minimum(); }
void TProgressBar::SetMin(int Value) {
  bar()->setMinimum(Value);
  KeepInRange();
}
int TProgressBar::Max() const { return bar()->maximum(); }
void TProgressBar::SetMax(int Value) {
  bar()->setMaximum(Value);
  KeepInRange();
}

// Qt empties a bar whose value leaves the new range; the position stays in it.
void TProgressBar::KeepInRange() {
  // Lowering the maximum below the position also ends here: at 80 in 0..100, SetMax(50) gives 0,
  // not 50.
  if (bar()->value() < bar()->minimum()) bar()->setValue(bar()->minimum());
}
int TProgressBar::Position() const { return bar()->value(); }

void TProgressBar::SetPosition(int Value) { bar()->setValue(std::clamp(Value, Min(), std::max(Min(), Max()))); }

// Past the maximum the bar starts over from the minimum.
void TProgressBar::StepIt() {
  const int next = Position() + step_;
  // Reaching the maximum exactly stays there; from 95, a step of 10 gives 105 and restarts at 0,
  // dropping the excess.
  SetPosition(next > Max() ? Min() : next);
}
