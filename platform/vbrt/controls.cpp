/*
 * Wraps Qt widgets as controls of a form, placed in twips. The Control constructor hangs the
 * widget in the form's window and enters the control in the form's list. User actions arrive as Qt
 * signals and go through Dispatch to a Click handler or to SetDrive or SetPath, which check the
 * target, throw RuntimeError if it cannot be used, and otherwise update the control. The drive,
 * folder and file lists start from the current drive or folder in Reset; nothing here passes a new
 * path from one to the next, which is left to the Change handlers.
 */
#include "platform/vbrt/controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <filesystem>

#include "platform/vbrt/drives.h"
#include "platform/vbrt/errors.h"
#include "platform/vbrt/paths.h"

namespace fs = std::filesystem;

namespace vbrt {

namespace {

// Each value is divided on its own and any fraction of a pixel is dropped.
QRect PixelRect(int left, int top, int width, int height) {
  return {left / TWIPS_PER_PIXEL, top / TWIPS_PER_PIXEL, width / TWIPS_PER_PIXEL, height / TWIPS_PER_PIXEL};
}

// A path that is missing or cannot be examined counts as no folder instead of throwing.
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The entries of a host folder that pass a test, hidden ones left out, in
// name order without regard to case.
QStringList ListFolder(const std::string& windowsPath, const std::function<bool(const fs::path&)>& keep) {
  QStringList names;
  auto host = HostPath(windowsPath);
  std::error_code ec;
  if (!host) return names;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(*host, ec)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with('.') && keep(entry.path())) names << QString::fromStdString(name);
  }
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    int c = a.compare(b, Qt::CaseInsensitive);
    // Names that differ only in case can stand side by side on Linux; the second comparison gives
    // them a fixed order, "A.txt" before "a.txt".
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

// A root already ends in a backslash: "C:\" and "X" give "C:\X", and "C:\X" and "Y" give "C:\X\Y".
QString JoinPath(const QString& folder, const QString& name) {
  return folder.endsWith('\\') ? folder + name : folder + '\\' + name;
}

// The keys that move the caret select the row it lands on, even a row it
// cannot leave: Qt puts the caret on the first file when the list takes the
// focus, without selecting it, and Down in a list of one file would then
// leave the form with no file chosen while one shows the caret.
class FileList : public QListWidget {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Qt moves the caret first, so that currentItem below is the row it landed on.
    QListWidget::keyPressEvent(event);
    static constexpr int CARET_KEYS[] = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                         Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    QListWidgetItem* caret = currentItem();
    if (caret && !caret->isSelected() && std::ranges::find(CARET_KEYS, event->key()) != std::end(CARET_KEYS))
      caret->setSelected(true);
  }
};

// Enter opens the current folder and is spent there: Qt's list passes it on
// after activating, and the form's default button would take it as well.
class FolderList : public QListWidget {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Asked before the key is handled, because activating a folder can refill the list and replace
    // its current item.
    const bool opens = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem();
    QListWidget::keyPressEvent(event);
    if (opens) event->accept();
  }
};

}  // namespace

StdPicture LoadPicture(const unsigned char* data, std::size_t size) {
  StdPicture picture;
  picture.loadFromData(data, static_cast<uint>(size));
  return picture;
}

// The window, as parent, owns the widget and deletes it. The form keeps a plain pointer to this
// control, so the control must not move while the form uses it.
Control::Control(Form& form, QWidget* widget, int left, int top, int width, int height) : widget_(widget) {
  widget_->setParent(&form.Window());
  widget_->setGeometry(PixelRect(left, top, width, height));
  form.controls_.push_back(this);
}

void Control::SetFont(const QString& name, int points) { widget_->setFont(QFont(name, points)); }

// ---- Label -----------------------------------------------------------------

Label::Label(Form& form, int left, int top, int width, int height, const QString& caption, Qt::Alignment alignment)
    : Control(form, new QLabel(caption), left, top, width, height) {
  auto& label = static_cast<QLabel&>(Widget());
  label.setWordWrap(true);
  // Callers choose the horizontal alignment; the text starts at the top in any case.
  label.setAlignment(alignment | Qt::AlignTop);
}

// ---- CommandButton -----------------------------------------------------------

CommandButton::CommandButton(Form& form, int left, int top, int width, int height, const QString& caption,
                             ButtonRole role)
    : Control(form, new QPushButton(caption), left, top, width, height), button_(static_cast<QPushButton*>(&Widget())) {
  button_->setDefault(role == ButtonRole::Default);
  if (role == ButtonRole::Cancel) form.SetCancelButton(button_);
  // The connection holds this, so the control has to exist for as long as its button can be
  // clicked. Click is looked up at each click and may be empty or set later.
  QObject::connect(button_, &QPushButton::clicked, [this] {
    Dispatch([this] {
      if (Click) Click();
    });
  });
}

// Goes through the clicked signal, the same way as a user's click, and so does nothing on a
// disabled button.
void CommandButton::Press() { button_->click(); }

// ---- OptionButtonArray -----------------------------------------------------

class OptionButtonArray::Button : public Control {
 public:
  Button(Form& form, int left, int top, int width, int height, const QString& caption, bool value)
      : Control(form, new QRadioButton(caption), left, top, width, height), initial_(value) {}
  QRadioButton& Radio() const { return static_cast<QRadioButton&>(Widget()); }

 protected:
  // Qt does not let the checked button of an exclusive group be unchecked directly; it gives way
  // when another is checked. Resetting all buttons still works out if one starts checked, since
  // its turn unchecks the rest. No Click results, as setChecked does not emit clicked.
  void Reset() override { Radio().setChecked(initial_); }

 private:
  bool initial_;
};

OptionButtonArray::OptionButtonArray(Form& form) : form_(form), group_(new QButtonGroup(&form.Window())) {
  QObject::connect(group_, &QButtonGroup::idClicked, [this](int index) {
    Dispatch([this, index] {
      if (Click) Click(index);
    });
  });
}

// Defined here because Button, which the vector's pointers delete, is a complete type only in this
// file.
OptionButtonArray::~OptionButtonArray() = default;

void OptionButtonArray::Add(int left, int top, int width, int height, const QString& caption, bool value) {
  auto button = std::make_unique<Button>(form_, left, top, width, height, caption, value);
  // Count() is still the number of earlier buttons, so the id equals the index the button gets in
  // buttons_. Adding to the vector first would shift every id by one, and Click would receive the
  // wrong index.
  group_->addButton(&button->Radio(), Count());
  button->Radio().setChecked(value);
  buttons_.push_back(std::move(button));
}

// An index out of range throws std::out_of_range, a negative one too since it becomes a huge
// size_t. Value and Press accept such an index and answer false or do nothing.
Control& OptionButtonArray::Item(int index) const { return *buttons_.at(static_cast<size_t>(index)); }

bool OptionButtonArray::Value(int index) const {
  return index >= 0 && index < Count() && buttons_[static_cast<size_t>(index)]->Radio().isChecked();
}

void OptionButtonArray::Press(int index) {
  if (index >= 0 && index < Count()) buttons_[static_cast<size_t>(index)]->Radio().click();
}

// ---- PictureBox and Image ------------------------------------------------------

PictureBox::PictureBox(Form& form, int left, int top, int width, int height)
    : Control(form, new QLabel, left, top, width, height), label_(static_cast<QLabel*>(&Widget())) {
  label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setBackgroundRole(QPalette::Base);
  // Without this Qt would not paint the background role set above.
  label_->setAutoFillBackground(true);
}

void PictureBox::SetPicture(const StdPicture& picture) { label_->setPixmap(picture); }

StdPicture PictureBox::Picture() const { return label_->pixmap(); }

Image::Image(Form& form, int left, int top, int width, int height, const StdPicture& picture, bool visible)
    : Control(form, new QLabel, left, top, width, height), picture_(picture) {
  auto& label = static_cast<QLabel&>(Widget());
  // The picture is stretched to the control, whereas PictureBox shows it in its own size from the
  // top left corner.
  label.setScaledContents(true);
  label.setPixmap(picture);
  label.setVisible(visible);
}

// ---- DriveListBox --------------------------------------------------------------

DriveListBox::DriveListBox(Form& form, int left, int top, int width, int height)
    : Control(form, new QComboBox, left, top, width, height), combo_(static_cast<QComboBox*>(&Widget())) {
  // The activated signal comes from the user's choice only, so the setCurrentIndex calls in
  // SetDrive and Reset do not lead back here.
  QObject::connect(combo_, &QComboBox::activated,
                   [this](int index) { Dispatch([this, index] { SetDrive(combo_->itemText(index)); }); });
}

void DriveListBox::Fill() {
  combo_->clear();
  for (const auto& [letter, folder] : DriveTable()) {
    // A drive's folder name stands where a volume label would; a medium
    // mounted by the desktop is in a folder named after its label.
    fs::path name = folder.lexically_normal();
    // A trailing slash leaves no file name: "/media/USB/" is cut to "/media/USB" and labelled
    // "USB". The root "/" has no relative part and stays as it is.
    if (!name.has_filename() && name.has_relative_path()) name = name.parent_path();
    const std::string label = name.has_filename() ? name.filename().string() : name.string();
    // The lower-case letter must come first, as in "d: [USB]", because Reset and SetDrive find a
    // drive by the first character of its row.
    combo_->addItem(QString("%1: [%2]").arg(QChar(letter).toLower()).arg(QString::fromStdString(label)));
  }
}

void DriveListBox::Reset() {
  Fill();
  // Stays -1, with no row shown, if the current drive is not in the table.
  shown_ = -1;
  QChar current = QChar(CurDrive()).toLower();
  for (int i = 0; i < combo_->count(); ++i) {
    if (combo_->itemText(i).startsWith(current)) shown_ = i;
  }
  combo_->setCurrentIndex(shown_);
}

QString DriveListBox::Drive() const { return combo_->currentText(); }

void DriveListBox::SetDrive(const QString& drive) {
  int found = -1;
  if (!drive.isEmpty()) {
    for (int i = 0; i < combo_->count(); ++i) {
      if (combo_->itemText(i).startsWith(drive[0].toLower())) found = i;
    }
  }
  // Only the first character of the text counts, so a whole row such as "d: [USB]" serves as well
  // as "d".
  auto root = found >= 0 ? HostPath(QString("%1:\\").arg(drive[0]).toStdString()) : std::nullopt;
  if (!root || !IsFolder(*root)) {
    // After a user's choice the box already shows the new drive, so it is put back to the last
    // good one before the error is raised.
    combo_->setCurrentIndex(shown_);
    throw RuntimeError(ERR_DEVICE_UNAVAILABLE);
  }
  combo_->setCurrentIndex(found);
  // Choosing the same drive again still checks that it can be reached, but does not raise Change.
  if (found == shown_) return;
  shown_ = found;
  if (Change) Change();
}

// ---- DirListBox ----------------------------------------------------------------

DirListBox::DirListBox(Form& form, int left, int top, int width, int height)
    : Control(form, new FolderList, left, top, width, height), list_(static_cast<QListWidget*>(&Widget())) {
  QObject::connect(list_, &QListWidget::itemActivated, [this](QListWidgetItem* item) {
    // The target is copied out of the item, because SetPath refills the list and that deletes the
    // item.
    QString target = item->data(Qt::UserRole).toString();
    Dispatch([this, target] { SetPath(target); });
  });
}

void DirListBox::Reset() {
  path_ = QString::fromStdString(CurDir());
  Fill();
}

void DirListBox::SetPath(const QString& path) {
  std::string text = path.toStdString();
  // Accepts a row of the drive list as DriveListBox::Drive returns it: "d: [USB]" is cut to "d:",
  // while "D:\X" has a backslash in third place and is left whole.
  if (text.size() > 2 && text[1] == ':' && text[2] == ' ') text.resize(2);
  std::string full = FullPath(text);
  auto host = HostPath(full);
  // Thrown before path_ is touched, so a failed change leaves the old folder shown.
  if (!host || !IsFolder(*host)) throw RuntimeError(ERR_PATH_NOT_FOUND);
  QString next = QString::fromStdString(full);
  bool changed = next != path_;
  path_ = next;
  // The list is read again even for the same folder, which picks up new subfolders; Change is
  // raised only for a different path, once path and list agree.
  Fill();
  if (changed && Change) Change();
}

// Shows the way down to the current folder and then its subfolders. For "C:\A\B" the rows are
// "C:\", "A" and "B", indented by 0, 2 and 4 blanks, and the subfolders by 6. The indented text is
// for the eye only; the full path of each row is in its UserRole data.
void DirListBox::Fill() {
  list_->clear();
  const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto add = [&](const QString& text, const QString& target, int depth, const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + text, list_);
    item->setData(Qt::UserRole, target);
  };
  QStringList parts = path_.split('\\', Qt::SkipEmptyParts);
  QString walked;
  for (int i = 0; i < parts.size(); ++i) {
    walked = i == 0 ? parts[0] + '\\' : JoinPath(walked, parts[i]);
    add(i == 0 ? walked : parts[i], walked, i, open);
  }
  // Done before the subfolders are added, while the last row is still the current folder.
  list_->setCurrentRow(list_->count() - 1);
  const int depth = static_cast<int>(parts.size());
  for (const QString& name : ListFolder(path_.toStdString(), IsFolder)) {
    add(name, JoinPath(path_, name), depth, closed);
  }
}

// ---- FileListBox ---------------------------------------------------------------

FileListBox::FileListBox(Form& form, int left, int top, int width, int height, const QString& pattern)
    : Control(form, new FileList, left, top, width, height),
      list_(static_cast<QListWidget*>(&Widget())),
      pattern_(pattern) {}

void FileListBox::Reset() {
  path_ = QString::fromStdString(CurDir());
  Fill();
}

void FileListBox::SetPath(const QString& path) {
  std::string full = FullPath(path.toStdString());
  auto host = HostPath(full);
  if (!host || !IsFolder(*host)) throw RuntimeError(ERR_PATH_NOT_FOUND);
  path_ = QString::fromStdString(full);
  // Refilling drops any chosen file. No event is raised for the new path.
  Fill();
}

void FileListBox::Fill() {
  list_->clear();
  std::string pattern = pattern_.toStdString();
  list_->addItems(ListFolder(path_.toStdString(), [&](const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && MatchesPattern(p.filename().string(), pattern);
  }));
  // Leaves no row current, so FileName is empty until a file is chosen.
  list_->setCurrentRow(-1);
}

QString FileListBox::FileName() const {
  // Being current is not enough: Qt can put the caret on a row without selecting it, and such a
  // file is not chosen.
  const QListWidgetItem* item = list_->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

int FileListBox::ListCount() const { return list_->count(); }

QString FileListBox::List(int index) const {
  const QListWidgetItem* item = list_->item(index);
  // Qt gives no item for an index out of range, and the answer is then an empty string.
  return item ? item->text() : QString();
}

// Follows FileName, so a caret on row 0 without a selection gives -1 and not 0.
int FileListBox::ListIndex() const { return FileName().isEmpty() ? -1 : list_->currentRow(); }

// An index out of range clears the choice instead of raising an error.
void FileListBox::SetListIndex(int index) { list_->setCurrentRow(index >= 0 && index < list_->count() ? index : -1); }

}  // namespace vbrt
