#pragma once

// The controls the launcher forms use. Positions and sizes are in twips on
// the form's client area. Events are std::function members, run through
// Dispatch when the user causes them and directly when code sets a property.

#include <QPixmap>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/vbrt/forms.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vbrt {

using StdPicture = QPixmap;

// A picture from the bytes of an image file; a null one when they hold none.
StdPicture LoadPicture(const unsigned char* data, std::size_t size);

class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  QWidget& Widget() const { return *widget_; }
  void SetFont(const QString& name, int points);

 protected:
  Control(Form& form, QWidget* widget, int left, int top, int width, int height);
  // Restores what a freshly loaded form shows.
  virtual void Reset() {}

 private:
  friend void Load(Form&);
  QWidget* widget_;
};

class Label : public Control {
 public:
  Label(Form& form, int left, int top, int width, int height, const QString& caption,
        Qt::Alignment alignment = Qt::AlignLeft);
};

enum class ButtonRole { Normal, Default, Cancel };

class CommandButton : public Control {
 public:
  CommandButton(Form& form, int left, int top, int width, int height, const QString& caption,
                ButtonRole role = ButtonRole::Normal);
  // Presses the button as the user would.
  void Press();
  std::function<void()> Click;

 private:
  QPushButton* button_;
};

// One array of option buttons; only one of them is selected.
class OptionButtonArray {
 public:
  explicit OptionButtonArray(Form& form);
  ~OptionButtonArray();
  void Add(int left, int top, int width, int height, const QString& caption, bool value = false);
  int Count() const { return static_cast<int>(buttons_.size()); }
  Control& Item(int index) const;
  bool Value(int index) const;
  // Clicks one button as the user would.
  void Press(int index);
  std::function<void(int index)> Click;

 private:
  class Button;
  Form& form_;
  QButtonGroup* group_;
  std::vector<std::unique_ptr<Button>> buttons_;
};

class PictureBox : public Control {
 public:
  PictureBox(Form& form, int left, int top, int width, int height);
  void SetPicture(const StdPicture& picture);
  StdPicture Picture() const;

 private:
  QLabel* label_;
};

// A picture holder; a hidden one keeps pictures for other controls.
class Image : public Control {
 public:
  Image(Form& form, int left, int top, int width, int height, const StdPicture& picture, bool visible = true);
  StdPicture Picture() const { return picture_; }

 private:
  StdPicture picture_;
};

// Lists the drives as "c: [/]", "d: [LIBRO]"; Drive is the selected text.
class DriveListBox : public Control {
 public:
  DriveListBox(Form& form, int left, int top, int width, int height);
  QString Drive() const;
  // Selects a drive by its letter; raises RuntimeError when it is not ready.
  void SetDrive(const QString& drive);
  std::function<void()> Change;

 protected:
  void Reset() override;

 private:
  void Fill();
  QComboBox* combo_;
  int shown_ = -1;
};

// The folders of one path: its ancestors, then its sub-folders. Activating
// an entry (double click, Enter) makes it the path.
class DirListBox : public Control {
 public:
  DirListBox(Form& form, int left, int top, int width, int height);
  QString Path() const { return path_; }
  // Also takes a drive list's text, meaning that drive's current folder.
  void SetPath(const QString& path);
  std::function<void()> Change;

 protected:
  void Reset() override;

 private:
  void Fill();
  QListWidget* list_;
  QString path_;
};

class FileListBox : public Control {
 public:
  FileListBox(Form& form, int left, int top, int width, int height, const QString& pattern);
  QString Path() const { return path_; }
  void SetPath(const QString& path);
  // The selected file's name, or "" when none is selected.
  QString FileName() const;
  int ListCount() const;
  QString List(int index) const;
  int ListIndex() const;
  void SetListIndex(int index);

 protected:
  void Reset() override;

 private:
  void Fill();
  QListWidget* list_;
  QString path_;
  QString pattern_;
};

}  // namespace vbrt
