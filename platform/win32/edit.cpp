// EDIT: single-line over QLineEdit, multi-line over QPlainTextEdit. Keys
// and characters come as messages, so a subclass sees them first; the
// multi-line text is CRLF text to the program, as are its offsets.
#include "platform/win32/controls.h"
#include "platform/win32/internal.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdlib>
#include <new>

namespace w32 {

namespace {

constexpr int DEFAULT_LIMIT = 30000;
constexpr int NO_LIMIT = 0x7FFFFFFE;

struct EditState : ControlState {
  QPointer<QLineEdit> line;
  QPointer<QPlainTextEdit> multi;
  int limit = DEFAULT_LIMIT;
};

QString WithoutCr(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QString WithCrLf(QString s) { return s.replace(QLatin1Char('\n'), QLatin1String("\r\n")); }

// Qt's plain text, and its own copy to the clipboard, give no-break spaces
// back as spaces: the raw text keeps them, with its own line separators.
QString WithLineFeeds(QString raw) {
  for (QChar& c : raw)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  return raw;
}

QString Text(const EditState& s) {
  return s.multi ? WithCrLf(WithLineFeeds(s.multi->document()->toRawText())) : s.line->text();
}

void CopyMultiLine(const QPlainTextEdit& e) {
  const QTextCursor c = e.textCursor();
  if (c.hasSelection()) QApplication::clipboard()->setText(WithLineFeeds(c.selectedText()));
}

int ToWin(const EditState& s, int pos) {
  if (!s.multi) return pos;
  return pos + s.multi->document()->findBlock(pos).blockNumber();
}

int ToQt(const EditState& s, int pos) {
  if (!s.multi) return std::clamp(pos, 0, static_cast<int>(s.line->text().size()));
  int acc = 0;
  QTextDocument* doc = s.multi->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    int len = b.length() - 1;
    if (pos <= acc + len) return b.position() + std::max(0, pos - acc);
    if (pos < acc + len + 2) return b.position() + len;
    acc += len + 2;
  }
  return doc->characterCount() - 1;
}

void Selection(const EditState& s, int* start, int* end) {
  if (s.multi) {
    QTextCursor c = s.multi->textCursor();
    *start = ToWin(s, c.selectionStart());
    *end = ToWin(s, c.selectionEnd());
  } else if (s.line->hasSelectedText()) {
    *start = s.line->selectionStart();
    *end = *start + static_cast<int>(s.line->selectedText().size());
  } else {
    *start = *end = s.line->cursorPosition();
  }
}

bool Upper(HWND hwnd) {
  Window* w = FindWin(hwnd);
  return w && (w->style & ES_UPPERCASE);
}

// The most of a text (LF line ends) that fits in room characters.
QString FittingCrLf(const QString& text, qsizetype room) {
  return text.left(static_cast<qsizetype>(MultiLineEditFit(ToAnsi(text), static_cast<size_t>(room))));
}

// Inserts at the selection what the limit leaves room for. A separate
// insertion is undone on its own, not with the typing before it. The
// control holds what the program reads: a pasted character the code page
// lacks shows as the '?' the program would get.
void Insert(HWND hwnd, EditState& s, QString text, bool separate = false) {
  if (Upper(hwnd)) text = text.toUpper();
  text = InCodePage(text);
  int start = 0, end = 0;
  Selection(s, &start, &end);
  qsizetype room = static_cast<qsizetype>(s.limit) - (Text(s).size() - (end - start));
  if (room <= 0) return;
  if (s.multi) {
    const QString whole = WithoutCr(text);
    text = FittingCrLf(whole, room);
    if (text.isEmpty() && !whole.isEmpty()) return;
    if (s.multi->isReadOnly()) return;
    QTextCursor cursor = s.multi->textCursor();
    if (separate) cursor.beginEditBlock();
    cursor.insertText(text);
    if (separate) cursor.endEditBlock();
    s.multi->ensureCursorVisible();
  } else {
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (s.line->isReadOnly()) return;
    s.line->insert(text.left(room));
  }
}

// Qt's text document does not survive running out of memory while it takes
// a text (it goes on with a block it failed to make), so the room it will
// need is asked for first and given back: when it is not there, the text is
// refused as a failed allocation, with the control as it was. Measured, a
// document holds 10 to 20 bytes a character, and more while it takes them.
void EnsureRoomForDocument(qsizetype characters) {
  constexpr size_t BYTES_PER_CHARACTER = 32;
  void* room = std::malloc(static_cast<size_t>(characters) * BYTES_PER_CHARACTER);
  if (!room) throw std::bad_alloc();
  std::free(room);
}

void SetText(HWND hwnd, EditState& s, const char* text) {
  QString t = FromAnsi(text);
  if (Upper(hwnd)) t = t.toUpper();
  if (s.multi) {
    t = WithoutCr(t);
    EnsureRoomForDocument(t.size());
    s.multi->setPlainText(t);
  } else {
    s.line->setText(t);
  }
}

void Clear(EditState& s) {
  if (s.multi) {
    if (!s.multi->isReadOnly()) s.multi->textCursor().removeSelectedText();
  } else if (s.line->hasSelectedText() && !s.line->isReadOnly()) {
    s.line->insert(QString());
  }
}

// A number field takes from a paste what typing takes, its digits; a
// paste with none leaves the field and its selection as they were.
void Paste(HWND hwnd, EditState& s) {
  QString text = PasteText();
  if (FindWin(hwnd)->style & ES_NUMBER) {
    text.removeIf([](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); });
    if (text.isEmpty()) return;
  }
  Insert(hwnd, s, text, true);
}

bool IsNavigationKey(WPARAM vk) {
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_DELETE: return true;
    default: return false;
  }
}

void OnChar(HWND hwnd, EditState& s, char c) {
  QWidget* widget = s.multi ? static_cast<QWidget*>(s.multi) : s.line;
  switch (static_cast<unsigned char>(c)) {
    case 3: SendMessage(hwnd, WM_COPY, 0, 0); return;
    case 22: SendMessage(hwnd, WM_PASTE, 0, 0); return;
    case 24: SendMessage(hwnd, WM_CUT, 0, 0); return;
    case 26: SendMessage(hwnd, WM_UNDO, 0, 0); return;
    case '\b': DeliverKeyDown(widget, VK_BACK, 0); return;
    case '\r':
      if (s.multi) Insert(hwnd, s, QStringLiteral("\n"));
      return;
    case '\t':
      if (s.multi) Insert(hwnd, s, QStringLiteral("\t"));
      return;
    default: break;
  }
  if (static_cast<unsigned char>(c) < 0x20) return;
  Window* w = FindWin(hwnd);
  if ((w->style & ES_NUMBER) && (c < '0' || c > '9')) return;
  Insert(hwnd, s, QString(QChar(static_cast<unsigned char>(c))));
}

// Qt's own ways into its edit widgets (its context menu, the middle
// button's paste of the selection, a drop) would pass the limit and the
// code page by. The menu is the edit control's own, whose items are its
// messages, and the middle button's paste is a WM_PASTE of the selection,
// which the window's own procedure sees first.
class QtWaysIn : public QObject {
 public:
  QtWaysIn(HWND hwnd, QObject* parent) : QObject(parent), hwnd_(hwnd) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    auto* s = StateOf<EditState>(hwnd_);
    if (!s) return false;
    if (e->type() == QEvent::ContextMenu) {
      ShowMenu(*s, static_cast<QContextMenuEvent*>(e)->globalPos());
      return true;
    }
    const bool middle = (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) &&
                        static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
    if (!middle) return false;
    if (e->type() == QEvent::MouseButtonRelease && QApplication::clipboard()->supportsSelection())
      PasteSelection(hwnd_);
    return true;
  }

 private:
  void ShowMenu(const EditState& s, QPoint at) {
    int start = 0, end = 0;
    Selection(s, &start, &end);
    const bool writable = !(s.multi ? s.multi->isReadOnly() : s.line->isReadOnly());
    const bool selected = start != end;
    QMenu menu;
    const HWND hwnd = hwnd_;
    auto item = [&menu, hwnd](const char* text, bool enabled, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
      QAction* action = menu.addAction(QString::fromLatin1(text));
      action->setEnabled(enabled);
      QObject::connect(action, &QAction::triggered, [=] { SendMessage(hwnd, msg, wParam, lParam); });
    };
    item("&Undo", writable && SendMessage(hwnd, EM_CANUNDO, 0, 0), WM_UNDO);
    menu.addSeparator();
    item("Cu&t", writable && selected, WM_CUT);
    item("&Copy", selected, WM_COPY);
    item("&Paste", writable && !QApplication::clipboard()->text().isEmpty(), WM_PASTE);
    item("&Delete", writable && selected, WM_CLEAR);
    menu.addSeparator();
    item("Select &All", Text(s).size() > 0, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    DispatchScope scope;
    menu.exec(at);
  }

  HWND hwnd_;
};

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<EditState>(hwnd);
  if (!s || (!s->line && !s->multi)) return DefWindowProc(hwnd, msg, wParam, lParam);
  QWidget* widget = s->multi ? static_cast<QWidget*>(s->multi) : s->line;
  switch (msg) {
    case WM_SETTEXT: SetText(hwnd, *s, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETTEXT: return CopyOut(ToAnsi(Text(*s)), reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return Text(*s).size();
    case EM_LIMITTEXT: s->limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, NO_LIMIT)) : NO_LIMIT; return 0;
    case EM_GETLIMITTEXT: return s->limit;
    case EM_GETSEL: {
      int start = 0, end = 0;
      Selection(*s, &start, &end);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      return MAKELRESULT(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
    }
    case EM_SETSEL: {
      int length = static_cast<int>(Text(*s).size());
      int start = static_cast<int>(static_cast<intptr_t>(wParam));
      int end = static_cast<int>(lParam);
      if (start < 0) {
        if (s->multi) {
          QTextCursor c = s->multi->textCursor();
          c.clearSelection();
          s->multi->setTextCursor(c);
        } else {
          s->line->deselect();
        }
        return 0;
      }
      if (end < 0 || end > length) end = length;
      start = std::min(start, length);
      if (s->multi) {
        QTextCursor c = s->multi->textCursor();
        c.setPosition(ToQt(*s, start));
        c.setPosition(ToQt(*s, end), QTextCursor::KeepAnchor);
        s->multi->setTextCursor(c);
      } else {
        s->line->setSelection(start, end - start);
      }
      return 0;
    }
    case EM_SCROLLCARET:
      if (s->multi) s->multi->ensureCursorVisible();
      return TRUE;
    case EM_REPLACESEL: Insert(hwnd, *s, FromAnsi(reinterpret_cast<const char*>(lParam))); return 0;
    // Set by what the user types or pastes, cleared by a text the program
    // sets.
    case EM_GETMODIFY: return s->multi ? s->multi->document()->isModified() : s->line->isModified();
    case EM_SETMODIFY:
      if (s->multi) s->multi->document()->setModified(wParam != 0);
      else s->line->setModified(wParam != 0);
      return 0;
    case EM_CANUNDO: return s->multi ? s->multi->document()->isUndoAvailable() : s->line->isUndoAvailable();
    case EM_UNDO:
    case WM_UNDO:
      if (s->multi) s->multi->undo();
      else s->line->undo();
      return TRUE;
    case EM_EMPTYUNDOBUFFER:
      if (s->multi) s->multi->document()->clearUndoRedoStacks();
      return 0;
    case WM_CUT:
      if (!s->multi) s->line->cut();
      else if (!s->multi->isReadOnly()) {
        CopyMultiLine(*s->multi);
        s->multi->textCursor().removeSelectedText();
      }
      return 0;
    case WM_COPY:
      if (s->multi) CopyMultiLine(*s->multi);
      else s->line->copy();
      return 0;
    case WM_PASTE: Paste(hwnd, *s); return 0;
    case WM_CLEAR: Clear(*s); return 0;
    case EM_SETTABSTOPS:
      if (s->multi) {
        int dlus = wParam && lParam ? *reinterpret_cast<const int*>(lParam) : 32;
        s->multi->setTabStopDistance(dlus * DialogBaseUnits(FindWin(hwnd)->font).width() / 4.0);
      }
      return TRUE;
    case EM_SETREADONLY: {
      Window* w = FindWin(hwnd);
      if (wParam) w->style |= ES_READONLY;
      else w->style &= ~ES_READONLY;
      if (s->multi) s->multi->setReadOnly(wParam != 0);
      else s->line->setReadOnly(wParam != 0);
      return TRUE;
    }
    // Ctrl+A is taken as a key, not as the character it types, so that a
    // subclass filtering characters leaves it alone. Shift+Insert pastes.
    case WM_KEYDOWN:
      if (wParam == 'A' && (lParam & KF_CONTROL_DOWN) && !(lParam & KF_ALT_DOWN)) {
        if (s->multi) s->multi->selectAll();
        else s->line->selectAll();
      } else if (wParam == VK_INSERT && (lParam & (KF_SHIFT_DOWN | KF_CONTROL_DOWN | KF_ALT_DOWN)) == KF_SHIFT_DOWN) {
        SendMessage(hwnd, WM_PASTE, 0, 0);
      } else if (IsNavigationKey(wParam)) {
        DeliverKeyDown(widget, wParam, lParam);
      }
      return 0;
    case WM_CHAR: OnChar(hwnd, *s, static_cast<char>(wParam)); return 0;
    case WM_SETFOCUS: NotifyParent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, EN_KILLFOCUS); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (s->multi ? DLGC_WANTALLKEYS : 0);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

QWidget* CreateEdit(Window& w, QWidget* parent) {
  auto state = std::make_unique<EditState>();
  HWND hwnd = w.handle;
  bool framed = (w.exStyle & WS_EX_CLIENTEDGE) || (w.style & WS_BORDER);
  QString text = FromAnsi(w.text.c_str());
  if (w.style & ES_UPPERCASE) text = text.toUpper();
  QWidget* widget;
  if (w.style & ES_MULTILINE) {
    auto* e = new QPlainTextEdit(parent);
    e->setPlainText(WithoutCr(text));
    e->setLineWrapMode((w.style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                 : QPlainTextEdit::WidgetWidth);
    e->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy((w.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setReadOnly(w.style & ES_READONLY);
    if (!framed) e->setFrameShape(QFrame::NoFrame);
    QObject::connect(e, &QPlainTextEdit::textChanged, [hwnd] { NotifyParent(hwnd, EN_CHANGE); });
    state->multi = e;
    widget = e;
  } else {
    auto* e = new QLineEdit(text, parent);
    e->setFrame(framed);
    e->setReadOnly(w.style & ES_READONLY);
    e->setAlignment((w.style & ES_RIGHT) ? Qt::AlignRight : (w.style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
    QObject::connect(e, &QLineEdit::textChanged, [hwnd] { NotifyParent(hwnd, EN_CHANGE); });
    state->line = e;
    widget = e;
  }
  widget->setFont(FontOf(DefaultGuiFont()));
  widget->setAcceptDrops(false);
  auto* waysIn = new QtWaysIn(hwnd, widget);
  widget->installEventFilter(waysIn);
  if (state->multi) state->multi->viewport()->installEventFilter(waysIn);
  state->colorMessage = WM_CTLCOLOREDIT;
  AskColoursBeforePaint(hwnd, widget, WM_CTLCOLOREDIT);
  w.control = std::move(state);
  return widget;
}

}  // namespace

void RegisterEditClass() { RegisterControlClass(WC_EDIT, EditWndProc, CreateEdit); }

}  // namespace w32

size_t MultiLineEditFit(std::string_view text, size_t room) {
  size_t taken = 0;
  for (size_t held = 0; taken < text.size();) {
    const bool crLf = text[taken] == '\r' && taken + 1 < text.size() && text[taken + 1] == '\n';
    const bool lineEnd = crLf || text[taken] == '\r' || text[taken] == '\n';
    held += lineEnd ? 2 : 1;
    if (held > room) break;
    taken += crLf ? 2 : 1;
  }
  return taken;
}
