/*
 * Wraps Qt frames, labels and a small mouse-tracking widget as layout controls. Each constructor
 * creates the widget its class needs and hands it to the base; later methods cast Handle() back to
 * that type, so the two must agree. A splitter drag goes from the widget's mouse events to DragBy,
 * which resizes a neighbouring control rather than the splitter itself.
 */
#include "platform/vcl/extctrls.h"

#include "platform/vcl/layer_p.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace {

class SplitterWidget : public QWidget {
 public:
  SplitterWidget(TSplitter* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

 protected:
  // Set on each entry because the alignment, and with it the drag direction, can change after
  // construction.
  void enterEvent(QEnterEvent*) override { setCursor(Across() ? Qt::SizeHorCursor : Qt::SizeVerCursor); }
  void mousePressEvent(QMouseEvent* e) override { last_ = Coord(e); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const int now = Coord(e);
    // An exception from the resize is caught here and does not travel through Qt's event dispatch.
    RunGuarded(owner_, [&] { owner_->DragBy(now - last_); });
    last_ = Coord(e);
  }

 private:
  bool Across() const { return owner_->Align() == alLeft || owner_->Align() == alRight; }
  int Coord(QMouseEvent* e) const {
    // Global coordinates, because the splitter may move under the mouse during the drag and shift
    // local ones.
    const QPointF p = e->globalPosition();
    return static_cast<int>(Across() ? p.x() : p.y());
  }
  TSplitter* owner_;
  int last_ = 0;
};

}  // namespace

TPanel::TPanel(TWinControl* AParent) : TWinControl(AParent, new AlignHost<QFrame>(this, HostOf(AParent))) {
  SetBounds(0, 0, 185, 41);
  ApplyBevel();
}

void TPanel::SetBevelInner(TBevelCut Value) {
  inner_ = Value;
  ApplyBevel();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  outer_ = Value;
  ApplyBevel();
}

void TPanel::ApplyBevel() {
  auto* frame = static_cast<QFrame*>(Handle());
  // One pixel for each bevel present, so 0 to 2. Inner lowered with outer raised gives a raised
  // frame 2 wide: the outer bevel decides the shading.
  const int width = (inner_ != bvNone) + (outer_ != bvNone);
  const TBevelCut look = outer_ != bvNone ? outer_ : inner_;
  frame->setFrameShape(width ? QFrame::Panel : QFrame::NoFrame);
  frame->setFrameShadow(look == bvLowered ? QFrame::Sunken : QFrame::Raised);
  frame->setLineWidth(width);
  AlignControls();
}

TSplitter::TSplitter(TWinControl* AParent) : TControl(AParent, new SplitterWidget(this, HostOf(AParent))) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
}

void TSplitter::DragBy(int Delta) {
  TWinControl* parent = Parent();
  if (!parent || Delta == 0) return;
  // The neighbour is the last control on the same side placed before us.
  TControl* neighbour = nullptr;
  // The search stops at the splitter itself and keeps the latest match, skipping hidden controls.
  // With no match the drag does nothing.
  for (int i = 0; i < parent->ControlCount() && parent->Controls(i) != this; ++i) {
    TControl* c = parent->Controls(i);
    if (c->Align() == Align() && c->Visible()) neighbour = c;
  }
  if (!neighbour) return;
  // On the right and bottom a positive Delta moves towards the neighbour and shrinks it. With a
  // minimum of 30, a right neighbour 100 wide goes to 90 for Delta 10 and stops at 30 for Delta
  // 80.
  switch (Align()) {
    case alLeft: neighbour->SetWidth(std::max(minSize_, neighbour->Width() + Delta)); break;
    case alRight: neighbour->SetWidth(std::max(minSize_, neighbour->Width() - Delta)); break;
    case alTop: neighbour->SetHeight(std::max(minSize_, neighbour->Height() + Delta)); break;
    case alBottom: neighbour->SetHeight(std::max(minSize_, neighbour->Height() - Delta)); break;
    default: break;
  }
}

TImage::TImage(TWinControl* AParent) : TControl(AParent, new QLabel(HostOf(AParent))) { SetBounds(0, 0, 105, 105); }

bool TImage::LoadFromData(const void* Data, std::size_t Size) {
  QPixmap picture;
  // A failed load returns before the label is touched, so the previous picture stays.
  if (!Data || !picture.loadFromData(static_cast<const uchar*>(Data), static_cast<uint>(Size))) return false;
  static_cast<QLabel*>(Handle())->setPixmap(picture);
  return true;
}

void TImage::SetStretch(bool Value) {
  stretch_ = Value;
  static_cast<QLabel*>(Handle())->setScaledContents(Value);
}

TBevel::TBevel(TWinControl* AParent) : TControl(AParent, new QFrame(HostOf(AParent))) {
  SetBounds(0, 0, 50, 50);
  SetStyle(bsLowered);
}

void TBevel::SetStyle(TBevelStyle Value) {
  style_ = Value;
  auto* frame = static_cast<QFrame*>(Handle());
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(Value == bsLowered ? QFrame::Sunken : QFrame::Raised);
  // Mouse events pass through the bevel to the controls it overlaps.
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
}
