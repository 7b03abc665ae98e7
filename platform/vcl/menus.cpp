/*
 * Wraps Qt menu actions as components: a bar item owns a drop-down menu and acts through that
 * menu's own action, while an entry below it owns just an action inside its parent's menu. A
 * user's choice travels from the action's triggered signal through Connect to Click and on to
 * OnClick.
 */
#include "platform/vcl/menus.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/layer_p.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TMainMenu::TMainMenu(TForm* AOwner) : TComponent(AOwner), bar_(new QMenuBar) {}

TMainMenu::~TMainMenu() {
  DestroyComponents();  // the items' actions live in the bar
  delete bar_;
}

TMenuItem::TMenuItem(TMainMenu* Menu, std::string_view Caption)
    : TComponent(Menu), menu_(Menu->Bar()->addMenu(Q(Caption))), action_(menu_->menuAction()) {
  Connect();
}

TMenuItem::TMenuItem(TMenuItem* Parent, std::string_view Caption) : TComponent(Parent) {
  // Only bar items have menu_ set, so menus nest one level: an entry under a drop-down entry is
  // refused here.
  if (!Parent->menu_) throw Exception("Un elemento de men\xFA solo puede contener elementos si est\xE1 en la barra");
  action_ = Caption == "-" ? Parent->menu_->addSeparator() : Parent->menu_->addAction(Q(Caption));
  Connect();
}

TMenuItem::~TMenuItem() {
  DestroyComponents();      // their actions live in this item's menu
  if (menu_) delete menu_;  // owns its menu action
  else delete action_;
}

// Qt flips a checkable action before it emits triggered, so the stored state is put back first:
// with checked_ false, a click shows the mark, this removes it, and OnClick may then call
// SetChecked(true).
void TMenuItem::Connect() {
  QObject::connect(action_, &QAction::triggered, action_, [this] {
    // The check mark changes only when a handler says so.
    action_->setChecked(checked_);
    RunGuarded(this, [this] { Click(); });
  });
}

std::string TMenuItem::Caption() const { return action_->isSeparator() ? "-" : A(action_->text()); }

void TMenuItem::SetCaption(std::string_view Value) { action_->setText(Q(Value)); }

void TMenuItem::SetChecked(bool Value) {
  checked_ = Value;
  // Once checkable, an item stays so; SetChecked(false) on an item that was never checked leaves
  // it plain.
  action_->setCheckable(Value || action_->isCheckable());
  action_->setChecked(Value);
}

void TMenuItem::SetDefault(bool Value) {
  default_ = Value;
  QFont f = action_->font();
  f.setBold(Value);
  action_->setFont(f);
}

bool TMenuItem::Enabled() const { return action_->isEnabled(); }

void TMenuItem::SetEnabled(bool Value) { action_->setEnabled(Value); }

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}
