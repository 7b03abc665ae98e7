// Message boxes: Qt's QMessageBox with the icons and button sets asked for,
// answered by a test's responder when one is installed.
#include "platform/win32/dialogs.h"
#include "platform/win32/internal.h"

#include <QMessageBox>
#include <QPushButton>

using namespace w32;

namespace {

struct ButtonChoice {
  QMessageBox::StandardButton button;
  int id;
};

// The order matters to the callers: the first button is the default, and the last one answers for
// Escape. An unlisted type gets a lone OK, which then plays both parts.
std::vector<ButtonChoice> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    default: return {{QMessageBox::Ok, IDOK}};
  }
}

QMessageBox::Icon IconOfType(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int AskQt(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  // The box is parented to the top-level window, even when the owner passed in is a child. Without
  // one it has no parent.
  Window* ownerWin = FindWin(TopLevelOf(owner));
  QMessageBox box(IconOfType(type), FromAnsi(caption.c_str()), FromAnsi(text.c_str()), QMessageBox::NoButton,
                  ownerWin ? ownerWin->outer.data() : nullptr);
  std::vector<ButtonChoice> buttons = ButtonsOf(type);
  for (const ButtonChoice& b : buttons) box.addButton(b.button);
  box.setDefaultButton(buttons.front().button);
  box.setEscapeButton(buttons.back().button);
  auto chosen = static_cast<QMessageBox::StandardButton>(ExecOver(box, ownerWin ? ownerWin->outer.data() : nullptr));
  for (const ButtonChoice& b : buttons)
    if (b.button == chosen) return b.id;
  // Reached when the result matches no button of the set; it counts as the last one, so MB_YESNO
  // gives IDNO.
  return buttons.back().id;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // A stale owner handle is treated as no owner, so the message is still shown.
  if (owner && !IsWindow(owner)) owner = nullptr;
  ModalRecord record{ModalKind::MESSAGE_BOX, nullptr, caption ? caption : "Error", text ? text : "", type, 0, ""};
  size_t index = 0;
  int answer;
  if (OpenModal(record, &index)) {
    std::vector<ButtonChoice> buttons = ButtonsOf(type);
    // A responder's answer counts only if the box has that button, otherwise the first one is
    // taken: IDCANCEL for an MB_YESNO box becomes IDYES.
    answer = buttons.front().id;
    for (const ButtonChoice& b : buttons)
      if (b.id == record.answer) answer = b.id;
  } else {
    // Without Qt nothing can be shown; the result is 0 and the log entry keeps its initial answer
    // of 0.
    if (!EnsureQt()) return 0;
    answer = AskQt(owner, record.text, record.caption, type);
  }
  CloseModal(index, answer);
  return answer;
}
