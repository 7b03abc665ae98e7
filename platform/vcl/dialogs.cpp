/*
 * Builds a fresh Qt dialog for each attempt, runs it modally and turns its outcome into plain
 * return values and stored members. Around each exec, ModalOpened receives a record of the dialog
 * and gives back an entry, which ModalClosed later takes together with the result, so the two
 * calls must stay paired on each path. The file dialog reports refusals and overwrite questions
 * through the application's message box and starts over when the path is not taken. A cancelled
 * dialog leaves the stored file name or font as it was.
 */
#include "platform/vcl/dialogs.h"

#include "platform/application/modal_window.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/layer_p.h"
#include "platform/vcl/modal_seam_p.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>

namespace fs = std::filesystem;

int TApplication::MessageBox(std::string_view Text, std::string_view Caption, unsigned Flags) {
  QMessageBox box;
  box.setWindowTitle(Q(Caption));
  // Without this, Qt would guess the format, and a text that looks like markup would be rendered
  // as such.
  box.setTextFormat(Qt::PlainText);
  box.setText(Q(Text));
  switch (Flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
  };
  std::vector<Choice> choices;
  // The low four bits choose the buttons and the next four the icon. MB_OK has no case of its own:
  // it takes the default, as an unknown value does.
  switch (Flags & 0x0F) {
    case MB_OKCANCEL:
      choices = {{IDOK, "Aceptar", QMessageBox::AcceptRole}, {IDCANCEL, "Cancelar", QMessageBox::RejectRole}};
      break;
    case MB_YESNOCANCEL:
      choices = {{IDYES, "&S\xED", QMessageBox::YesRole},
                 {IDNO, "&No", QMessageBox::NoRole},
                 {IDCANCEL, "Cancelar", QMessageBox::RejectRole}};
      break;
    case MB_YESNO: choices = {{IDYES, "&S\xED", QMessageBox::YesRole}, {IDNO, "&No", QMessageBox::NoRole}}; break;
    default: choices = {{IDOK, "Aceptar", QMessageBox::AcceptRole}}; break;
  }
  TModalRecord record;
  record.Kind = mkMessageBox;
  record.Caption = Caption;
  record.Text = Text;
  // A box without Cancel closes with its last answer (OK or No).
  int escapeId = choices.back().id;
  for (const Choice& c : choices) {
    QPushButton* b = box.addButton(Q(c.text), c.role);
    // The button carries its answer, so the clicked one gives the result without comparing texts
    // or positions.
    b->setProperty("vclId", c.id);
    if (c.id == escapeId) box.setEscapeButton(b);
    // The address comparison works because c is a reference into choices; with a copy no button
    // would become the default.
    if (&c == &choices.front()) box.setDefaultButton(b);
    record.Buttons.push_back(c.text);
  }
  const std::size_t entry = ModalOpened(std::move(record), &box, nullptr);
  const ModalWindowKeeper keeper(&box);
  box.exec();
  // When the box ends without a clicked button, the escape answer is returned: IDNO for a Yes/No
  // box.
  const int answer = box.clickedButton() ? box.clickedButton()->property("vclId").toInt() : escapeId;
  ModalClosed(entry, answer);
  return answer;
}

// A name without an extension takes the default one, on a save always; on
// an open only when no file has the name as given, so a file saved without
// an extension opens again.
bool TOpenDialog::TakesDefaultExt(const std::string& path) const {
  // The error_code overload does not throw; a failed query counts as no such file, so the
  // extension is added. Any suffix counts as an extension: "lista.v2" is left alone.
  std::error_code ec;
  return !defaultExt_.empty() && !fs::path(path).has_extension() && (save_ || !fs::exists(fs::path(path), ec));
}

// Why a chosen path cannot be taken, or empty when it can.
std::string TOpenDialog::Refusal(const std::string& path) const {
  std::error_code ec;
  const fs::path p(path);
  // A bare name has no parent path, so the current directory is the one checked.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string shown = A(QString::fromStdString(path));
  // The folder is tested first, so a wrong folder is reported as such and not as a missing file.
  if ((options_ & ofPathMustExist) && !fs::is_directory(folder, ec))
    return shown + "\nLa ruta no existe.\nCompruebe que la ruta sea correcta.";
  // A directory is refused too, since only a regular file passes.
  if ((options_ & ofFileMustExist) && !fs::is_regular_file(p, ec))
    return shown + "\nNo se encuentra el archivo.\nCompruebe que el nombre sea correcto.";
  return {};
}

// Loops until a path passes every check or the user cancels. fileName_ is written only at the end,
// so after a refusal the next dialog starts from the earlier name, not the refused one.
bool TOpenDialog::Execute() {
  const std::string caption = !title_.empty() ? title_ : save_ ? "Guardar como" : "Abrir";
  for (;;) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Confirmations go through MessageBox below, where tests see them.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setWindowTitle(Q(caption));
    dialog.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((options_ & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!fileName_.empty()) dialog.selectFile(QString::fromStdString(fileName_));

    TModalRecord record;
    record.Kind = save_ ? mkSaveDialog : mkOpenDialog;
    record.Caption = caption;
    const std::size_t entry = ModalOpened(std::move(record), &dialog, nullptr);
    const ModalWindowKeeper keeper(&dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!accepted) {
      ModalClosed(entry, 0);
      return false;
    }
    std::string path = dialog.selectedFiles().first().toStdString();
    if (TakesDefaultExt(path)) path += "." + Q(defaultExt_).toStdString();
    // Closed before any message box opens, so the file dialog's entry is complete when the box
    // makes its own.
    ModalClosed(entry, 1, path);

    // Checked with the default extension already added, so the test concerns the path that will be
    // stored.
    if (const std::string refusal = Refusal(path); !refusal.empty()) {
      Application->MessageBox(refusal, caption, MB_OK | MB_ICONWARNING);
      continue;
    }
    std::error_code ec;
    // The literal is split after \xBF because the D and e that follow are hexadecimal digits and
    // would be read as part of the escape. Any answer but IDYES, Escape included, shows the dialog
    // again.
    if ((options_ & ofOverwritePrompt) && fs::exists(fs::path(path), ec) &&
        Application->MessageBox(A(QString::fromStdString(path)) + " ya existe.\n\xBF"
                                                                  "Desea reemplazarlo?",
                                caption, MB_YESNO | MB_ICONWARNING) != IDYES)
      continue;
    fileName_ = path;
    // A failure to change directory is ignored through ec; the choice stands.
    if (!(options_ & ofNoChangeDir)) fs::current_path(fs::path(path).parent_path(), ec);
    return true;
  }
}

bool TFontDialog::Execute() {
  QFontDialog dialog(ToNamedQFont(font_));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  TModalRecord record;
  record.Kind = mkFontDialog;
  record.Caption = "Fuente";
  dialog.setWindowTitle(Q(record.Caption));
  const std::size_t entry = ModalOpened(std::move(record), &dialog, nullptr);
  const ModalWindowKeeper keeper(&dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  ModalClosed(entry, accepted ? 1 : 0);
  // A QFont has no colour, so the one font_ already had is carried over.
  if (accepted) font_ = FromQFont(dialog.selectedFont(), font_.Color);
  return accepted;
}
