#pragma once
// A modal window cannot be minimised: its owner waits on it, and nothing
// would bring it back. Some window managers offer a minimise button on
// every dialog whatever the dialog asks for (openbox does, and minimises
// the windows it stands over with it), and a key may ask the same. While
// an object of this class lives, its window and every window below it in
// the chain of owners that is minimised is shown again at once, and the
// window is made active unless another modal window stands over it. A
// window of fixed size is not maximised or made full screen either.
#include <QObject>
#include <QPointer>
#include <QWidget>

class ModalWindowKeeper : public QObject {
 public:
  explicit ModalWindowKeeper(QWidget* window);
  ~ModalWindowKeeper() override;
  ModalWindowKeeper(const ModalWindowKeeper&) = delete;
  ModalWindowKeeper& operator=(const ModalWindowKeeper&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Restore();

  QPointer<QWidget> window_;
  QList<QPointer<QWidget>> owners_;
};
