#include "platform/application/modal_window.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace {

QWidget* WidgetOf(QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return w;
  return nullptr;
}

// The window this one stands over: its transient parent, or the window of
// its parent widget.
QWidget* OwnerOf(QWidget* window) {
  if (QWindow* handle = window->windowHandle(); handle && handle->transientParent())
    return WidgetOf(handle->transientParent());
  return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

bool FixedSize(const QWidget* window) { return window->minimumSize() == window->maximumSize(); }

Qt::WindowStates Refused(const QWidget* window, bool own) {
  Qt::WindowStates refused = Qt::WindowMinimized;
  if (own && FixedSize(window)) refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
  return refused;
}

}  // namespace

ModalWindowKeeper::ModalWindowKeeper(QWidget* window) : window_(window) {
  if (!window) return;
  window->installEventFilter(this);
  for (QWidget* owner = OwnerOf(window); owner && owner != window && owners_.size() < 16; owner = OwnerOf(owner))
    owners_.push_back(owner);
  // A modal window with no owner stands over every window of the program.
  if (owners_.isEmpty())
    for (QWidget* other : QApplication::topLevelWidgets())
      if (other != window && other->isVisible()) owners_.push_back(other);
  for (const QPointer<QWidget>& owner : owners_) owner->installEventFilter(this);
}

ModalWindowKeeper::~ModalWindowKeeper() {
  if (window_) window_->removeEventFilter(this);
  for (const QPointer<QWidget>& owner : owners_)
    if (owner) owner->removeEventFilter(this);
}

bool ModalWindowKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    auto* w = static_cast<QWidget*>(watched);
    // Changed back from inside the change Qt is still reporting, the state
    // would be overwritten by it: the restore comes next, in this turn.
    if (w->windowState() & Refused(w, w == window_))
      QMetaObject::invokeMethod(this, &ModalWindowKeeper::Restore, Qt::QueuedConnection);
  }
  return false;
}

void ModalWindowKeeper::Restore() {
  if (!window_ || !window_->isVisible()) return;
  for (auto it = owners_.rbegin(); it != owners_.rend(); ++it)
    if (QWidget* owner = *it; owner && owner->windowState() & Qt::WindowMinimized)
      owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
  window_->setWindowState(window_->windowState() & ~Refused(window_, true));
  const QWidget* modal = QApplication::activeModalWidget();
  if (window_->isEnabled() && (!modal || modal == window_)) {
    window_->raise();
    window_->activateWindow();
  }
}
