#pragma once
// The user at Qt's own file dialog, for tests that run the real one: a name
// typed into its name field then Enter, or a file clicked in its list then
// Open. Message boxes that follow are answered with their default button.
// It acts from a timer inside the dialogs' own loops, and a dialog it cannot
// serve (its folder still not listed after a time that only guards against
// hanging) is cancelled, so that no test ever waits.

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "test_support/user_input.h"
#include "test_support/hang_guard.h"

class FileDialogUser {
 public:
  enum class Way { TYPE, CLICK };

  // name: what is typed, or the name of the file to click in the folder shown.
  FileDialogUser(Way way, QString name) : way_(way), name_(std::move(name)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(5);
  }

 private:
  static constexpr int PATIENCE_MS = HANG_GUARD_MS;

  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog != current_) {
      current_ = dialog;
      served_ = false;
      shown_.start();
    }
    if (!dialog || served_) return;
    if (shown_.elapsed() > PATIENCE_MS) {
      dialog->reject();
      return;
    }
    served_ = way_ == Way::TYPE ? Type(dialog) : Click(dialog);
  }

  bool Type(QFileDialog* dialog) {
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) return false;
    field->setFocus();
    field->clear();
    user_input::TypeInto(field, name_);
    QTest::keyClick(field, Qt::Key_Return);
    return true;
  }

  // Once the folder is listed: the file's row, then the accepting button.
  bool Click(QFileDialog* dialog) {
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!model || !buttons) return false;
    const QModelIndex file = model->index(dialog->directory().filePath(name_));
    if (!file.isValid() || file.parent() != list->rootIndex()) return false;
    list->scrollTo(file);
    const QRect row = list->visualRect(file);
    if (!row.isValid()) return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QPushButton* accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                          : QDialogButtonBox::Open);
    if (!accept || !accept->isEnabled()) return false;
    QTest::mouseClick(accept, Qt::LeftButton);
    return true;
  }

  Way way_;
  QString name_;
  QTimer timer_;
  QPointer<QFileDialog> current_;  // the next dialog may take the last one's place in memory
  bool served_ = false;
  QElapsedTimer shown_;
};
