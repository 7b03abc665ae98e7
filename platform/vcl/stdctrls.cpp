/*
 * Implements the standard controls as thin shells over Qt widgets, with texts converted between
 * Windows-1252 and Qt at each call. User actions arrive as Qt signals and run the handlers inside
 * RunGuarded. Setters that change a text or a check mark from code block the widget's signals and,
 * where there is a handler, call it directly, so it runs once and its exceptions reach the caller.
 * The memo's lines live in its Qt document, plus one flag for a state the document cannot express.
 */
#include "platform/vcl/stdctrls.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/layer_p.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextBlock>

#include <climits>

namespace {

// The search starts at the control itself and returns null when no form is found up the parent
// chain.
TForm* ParentForm(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  return nullptr;
}

}  // namespace

TLabel::TLabel(TWinControl* AParent) : TControl(AParent, new QLabel(HostOf(AParent))) {
  // Without this Qt would guess the format, and a caption such as "<b>x</b>" would show as bold
  // text instead of as typed.
  label()->setTextFormat(Qt::PlainText);
  label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetBounds(0, 0, 40, 13);
}

// The unchecked cast is valid because the constructor gave the base a QLabel; the other controls'
// accessors rest on the same rule.
QLabel* TLabel::label() const { return static_cast<QLabel*>(Handle()); }

std::string TLabel::Caption() const { return A(label()->text()); }

void TLabel::SetCaption(std::string_view Value) {
  label()->setText(Q(Value));
  Fit();
}

bool TLabel::WordWrap() const { return label()->wordWrap(); }

void TLabel::SetWordWrap(bool Value) {
  label()->setWordWrap(Value);
  Fit();
}

void TLabel::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  const Qt::Alignment h = Value == taCenter         ? Qt::AlignHCenter
                          : Value == taRightJustify ? Qt::AlignRight
                                                    : Qt::AlignLeft;
  label()->setAlignment(h | Qt::AlignTop);
}

void TLabel::SetAutoSize(bool Value) {
  autoSize_ = Value;
  Fit();
}

void TLabel::SetFont(const TFont& Value) {
  // The font has to be in place before Fit, which measures the text with it.
  TControl::SetFont(Value);
  Fit();
}

// An auto-sized label takes the size of its text; a wrapped one keeps its
// width and takes the height its lines need.
void TLabel::Fit() {
  // An aligned label is left alone, since its bounds come from the alignment and not from its
  // text.
  if (!autoSize_ || Align() != alNone) return;
  const QSize hint = label()->sizeHint();
  if (WordWrap()) SetBounds(Left(), Top(), Width(), label()->heightForWidth(Width()));
  else SetBounds(Left(), Top(), hint.width(), hint.height());
}

TEdit::TEdit(TWinControl* AParent) : TControl(AParent, new QLineEdit(HostOf(AParent))) {
  SetBounds(0, 0, 121, 21);
  // An edit takes any length, as its Windows counterpart does unless told.
  edit()->setMaxLength(INT_MAX);
  // This path serves typing; SetText blocks the signal and calls OnChange itself.
  QObject::connect(edit(), &QLineEdit::textChanged, edit(), [this] {
    RunGuarded(this, [this] {
      if (OnChange) OnChange(this);
    });
  });
}

QLineEdit* TEdit::edit() const { return static_cast<QLineEdit*>(Handle()); }

std::string TEdit::Text() const { return A(edit()->text()); }

// Assigning the text already shown does nothing, so OnChange is not called. The blocker's scope
// ends before the handler runs, so signals work again inside it.
void TEdit::SetText(std::string_view Value) {
  const QString text = Q(Value);
  if (text == edit()->text()) return;
  {
    const QSignalBlocker quiet(edit());
    edit()->setText(text);
  }
  if (OnChange) OnChange(this);
}

bool TEdit::ReadOnly() const { return edit()->isReadOnly(); }

void TEdit::SetReadOnly(bool Value) { edit()->setReadOnly(Value); }

TMemo::TMemo(TWinControl* AParent) : TControl(AParent, new QPlainTextEdit(HostOf(AParent))) {
  SetBounds(0, 0, 185, 89);
  // Edits by the user end the "one empty line" state. Add and Clear block this signal and set the
  // flag themselves.
  QObject::connect(memo(), &QPlainTextEdit::textChanged, memo(), [this] { lines_.oneEmptyLine_ = false; });
}

QPlainTextEdit* TMemo::memo() const { return static_cast<QPlainTextEdit*>(Handle()); }

bool TMemo::ReadOnly() const { return memo()->isReadOnly(); }

void TMemo::SetReadOnly(bool Value) { memo()->setReadOnly(Value); }

void TMemo::SetScrollBars(TScrollStyle Value) {
  scrollBars_ = Value;
  const bool h = Value == ssHorizontal || Value == ssBoth;
  const bool v = Value == ssVertical || Value == ssBoth;
  memo()->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  memo()->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // The horizontal bar also decides wrapping: ssVertical wraps lines at the widget's width, while
  // ssBoth and ssHorizontal leave them unwrapped.
  memo()->setLineWrapMode(h ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

// A Qt document has at least one block even when empty, so blockCount would give 1 for a memo
// without lines. The flag tells no lines (0) from a single empty line (1).
int TMemoLines::Count() const {
  const QTextDocument* doc = memo_->memo()->document();
  if (doc->isEmpty()) return oneEmptyLine_ ? 1 : 0;
  return doc->blockCount();
}

std::string TMemoLines::operator[](int Index) const {
  // Checking against Count and not blockCount makes index 0 throw on a memo without lines.
  if (Index < 0 || Index >= Count()) throw Exception("\xCDndice de l\xEDnea fuera de rango");
  return A(memo_->memo()->document()->findBlockByNumber(Index).text());
}

void TMemoLines::Add(std::string_view Line) {
  QPlainTextEdit* m = memo_->memo();
  // True only while Count is 0; the line then becomes the whole text instead of being appended.
  const bool first = m->document()->isEmpty() && !oneEmptyLine_;
  {
    const QSignalBlocker quiet(m);
    if (first) m->setPlainText(Q(Line));
    else m->appendPlainText(Q(Line));
  }
  // Adding "" to a memo without lines leaves the document empty but sets the flag, so Count goes
  // from 0 to 1.
  oneEmptyLine_ = first && Line.empty();
}

void TMemoLines::Clear() {
  const QSignalBlocker quiet(memo_->memo());
  memo_->memo()->clear();
  oneEmptyLine_ = false;
}

// Every line gets a line end, the last one too: "a" and "b" give "a\r\nb\r\n", a single empty line
// gives "\r\n", and no lines give "".
std::string TMemoLines::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    text += (*this)[i];
    text += "\r\n";
  }
  return text;
}

TButtonControl::TButtonControl(TWinControl* AParent, QAbstractButton* button) : TControl(AParent, button) {}

QAbstractButton* TButtonControl::button() const { return static_cast<QAbstractButton*>(Handle()); }

std::string TButtonControl::Caption() const { return A(button()->text()); }

void TButtonControl::SetCaption(std::string_view Value) { button()->setText(Q(Value)); }

TButton::TButton(TWinControl* AParent) : TButtonControl(AParent, new QPushButton(HostOf(AParent))) {
  // In a dialog Qt would otherwise make a focused button the default one; here only SetDefault
  // does that.
  pushButton()->setAutoDefault(false);
  SetBounds(0, 0, 75, 25);
  QObject::connect(button(), &QAbstractButton::clicked, button(), [this] { RunGuarded(this, [this] { Click(); }); });
}

QPushButton* TButton::pushButton() const { return static_cast<QPushButton*>(Handle()); }

bool TButton::Default() const { return pushButton()->isDefault(); }

void TButton::SetDefault(bool Value) { pushButton()->setDefault(Value); }

// The form's modal result is set before OnClick runs, so a handler that sets another result has
// the last word. A button outside a form, or with mrNone, just calls OnClick.
void TButton::Click() {
  if (modalResult_ != mrNone)
    if (TForm* form = ParentForm(this)) form->SetModalResult(modalResult_);
  if (OnClick) OnClick(this);
}

TCheckBox::TCheckBox(TWinControl* AParent) : TButtonControl(AParent, new QCheckBox(HostOf(AParent))) {
  SetBounds(0, 0, 97, 17);
  QObject::connect(button(), &QAbstractButton::toggled, button(), [this] {
    RunGuarded(this, [this] {
      if (OnClick) OnClick(this);
    });
  });
}

bool TCheckBox::Checked() const { return button()->isChecked(); }

// A change made from code also calls OnClick, as a user's click does; setting the present value
// does not.
void TCheckBox::SetChecked(bool Value) {
  if (Value == Checked()) return;
  {
    const QSignalBlocker quiet(button());
    button()->setChecked(Value);
  }
  if (OnClick) OnClick(this);
}

TRadioButton::TRadioButton(TWinControl* AParent) : TButtonControl(AParent, new QRadioButton(HostOf(AParent))) {
  SetBounds(0, 0, 113, 17);
  QObject::connect(button(), &QAbstractButton::toggled, button(), [this](bool on) {
    // The button that loses the mark emits toggled as well; only the one that gains it reports a
    // click.
    if (!on) return;
    RunGuarded(this, [this] {
      if (OnClick) OnClick(this);
    });
  });
}

bool TRadioButton::Checked() const { return button()->isChecked(); }

// Setting true keeps the button exclusive, so Qt unchecks its siblings under the same parent.
// Setting false lifts exclusivity for the moment of the change, which can leave the group with
// nothing checked, and calls no OnClick.
void TRadioButton::SetChecked(bool Value) {
  if (Value == Checked()) return;
  {
    const QSignalBlocker quiet(button());
    // An exclusive button cannot be unchecked while exclusive.
    button()->setAutoExclusive(Value);
    button()->setChecked(Value);
    button()->setAutoExclusive(true);
  }
  if (Value && OnClick) OnClick(this);
}

// The base class is not built yet when AlignHost receives this, so the host merely stores the
// pointer; it uses it on later resizes to place the aligned children again.
TGroupBox::TGroupBox(TWinControl* AParent) : TWinControl(AParent, new AlignHost<QGroupBox>(this, HostOf(AParent))) {
  SetBounds(0, 0, 185, 105);
}

std::string TGroupBox::Caption() const { return A(static_cast<QGroupBox*>(Handle())->title()); }

void TGroupBox::SetCaption(std::string_view Value) { static_cast<QGroupBox*>(Handle())->setTitle(Q(Value)); }
