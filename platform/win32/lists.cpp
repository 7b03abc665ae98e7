// LISTBOX over QListWidget (tab stops drawn by a delegate) and the
// drop-down list COMBOBOX over QComboBox. Only the user's changes notify.
#include "platform/win32/controls.h"
#include "platform/win32/internal.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace w32 {

namespace {

// Four horizontal dialog units make one base width, so this is eight base widths.
constexpr int DEFAULT_TAB_DLUS = 32;

// Draws a row in two passes: the style paints everything but the text, then the text is drawn with
// a QTextOption, which carries the tab distance.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // In pixels. Qt does not notice a change here, so whoever sets it must also repaint the list.
  qreal tabStop = 0;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QString text = opt.text;
    // Left in place, the text would be drawn twice, the first time without these tab stops.
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setTabStopDistance(tabStop);
    layout.setWrapMode(QTextOption::NoWrap);
    // The view paints its other rows with the same painter, so the font and pen must not outlast
    // this row.
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(opt.rect.adjusted(2, 0, -2, 0)), text, layout);
    painter->restore();
  }
};

// The list is the delegate's Qt parent and deletes it, so delegate may be used only while list is
// not null.
struct ListState : ControlState {
  QPointer<QListWidget> list;
  TabStopDelegate* delegate = nullptr;
};

// Answers the LB_ messages from the QListWidget, which holds the rows itself. Messages that change
// rows or the selection block the widget's signals first, so the parent hears nothing of them.
// Once the widget is gone, everything goes to DefWindowProc.
LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<ListState>(hwnd);
  if (!s || !s->list) return DefWindowProc(hwnd, msg, wParam, lParam);
  QListWidget* list = s->list;
  int count = list->count();
  switch (msg) {
    case LB_ADDSTRING: {
      QSignalBlocker quiet(list);
      list->addItem(FromAnsi(reinterpret_cast<const char*>(lParam)));
      if (FindWin(hwnd)->style & LBS_SORT) list->sortItems();
      return list->count() - 1;
    }
    case LB_INSERTSTRING: {
      QSignalBlocker quiet(list);
      // The row arrives unsigned; the casts bring -1 back, which, like a row past the end, means
      // append.
      int at = static_cast<int>(static_cast<intptr_t>(wParam));
      if (at < 0 || at > count) at = count;
      list->insertItem(at, FromAnsi(reinterpret_cast<const char*>(lParam)));
      return at;
    }
    case LB_DELETESTRING: {
      // The unsigned comparison also refuses -1, which arrives as a huge value.
      if (wParam >= static_cast<WPARAM>(count)) return LB_ERR;
      QSignalBlocker quiet(list);
      // takeItem hands the item over to the caller, so it must be deleted here.
      delete list->takeItem(static_cast<int>(wParam));
      return list->count();
    }
    case LB_RESETCONTENT: {
      QSignalBlocker quiet(list);
      list->clear();
      return 0;
    }
    case LB_SETCURSEL: {
      QSignalBlocker quiet(list);
      int row = static_cast<int>(static_cast<intptr_t>(wParam));
      // A row out of range, such as -1, removes the selection and answers LB_ERR.
      list->setCurrentRow(row >= 0 && row < count ? row : -1);
      if (row < 0 || row >= count) list->clearSelection();
      return row >= 0 && row < count ? row : LB_ERR;
    }
    case LB_GETCURSEL:
      // Qt can have a current row that is not selected, so both are asked before a row is
      // reported.
      return list->currentRow() >= 0 && list->currentItem()->isSelected() ? list->currentRow() : LB_ERR;
    case LB_GETCOUNT: return count;
    case LB_GETTEXT:
      if (wParam >= static_cast<WPARAM>(count)) return LB_ERR;
      // The message carries no buffer size, so the limit is only nominal: the caller's buffer must
      // hold the whole text and its terminator.
      return CopyOut(ToAnsi(list->item(static_cast<int>(wParam))->text()), reinterpret_cast<char*>(lParam), 1 << 30);
    case LB_GETTEXTLEN:
      if (wParam >= static_cast<WPARAM>(count)) return LB_ERR;
      return list->item(static_cast<int>(wParam))->text().size();
    case LB_SETTABSTOPS: {
      // Only the first stop is read, and it repeats across the row; a call without stops restores
      // the default.
      int dlus = wParam && lParam ? *reinterpret_cast<const int*>(lParam) : DEFAULT_TAB_DLUS;
      // With a base width of 6 pixels, 32 units give 32 * 6 / 4 = 48 pixels. Dividing by 4.0 keeps
      // the fraction.
      s->delegate->tabStop = dlus * DialogBaseUnits(FindWin(hwnd)->font).width() / 4.0;
      list->viewport()->update();
      return TRUE;
    }
    // No signals are blocked here, so a selection moved by the key does reach the parent.
    case WM_KEYDOWN: DeliverKeyDown(list, wParam, lParam); return 0;
    // Tells the dialog to leave arrow keys and characters to the list.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

QWidget* CreateListBox(Window& w, QWidget* parent) {
  auto state = std::make_unique<ListState>();
  // The handlers below outlive this call, so they capture the handle and not the reference to the
  // window.
  HWND hwnd = w.handle;
  auto* list = new QListWidget(parent);
  state->list = list;
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // A row longer than the list is read by scrolling sideways, where the
  // list asks for it.
  list->setHorizontalScrollBarPolicy((w.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  if (!(w.exStyle & WS_EX_CLIENTEDGE) && !(w.style & WS_BORDER)) list->setFrameShape(QFrame::NoFrame);
  list->setFont(FontOf(DefaultGuiFont()));
  state->delegate = new TabStopDelegate(list);
  state->delegate->tabStop = DEFAULT_TAB_DLUS * DialogBaseUnits(nullptr).width() / 4.0;
  list->setItemDelegate(state->delegate);
  // Without LBS_NOTIFY nothing is connected, and the parent is never told of selections or double
  // clicks.
  if (w.style & LBS_NOTIFY) {
    // A press makes the row current before it selects it; the parent is
    // told once LB_GETCURSEL answers the new row.
    QObject::connect(list, &QListWidget::itemSelectionChanged, [hwnd] { NotifyParent(hwnd, LBN_SELCHANGE); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, [hwnd] { NotifyParent(hwnd, LBN_DBLCLK); });
  }
  state->colorMessage = WM_CTLCOLORLISTBOX;
  AskColoursBeforePaint(hwnd, list->viewport(), WM_CTLCOLORLISTBOX);
  // StateOf finds the state only from here on; until then ListBoxWndProc passes its messages to
  // DefWindowProc.
  w.control = std::move(state);
  return list;
}

struct ComboState : ControlState {
  QPointer<QComboBox> combo;
};

// Works as ListBoxWndProc does, over a QComboBox: count is taken before the message acts, and the
// widget's signals are blocked while the program changes it.
LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<ComboState>(hwnd);
  if (!s || !s->combo) return DefWindowProc(hwnd, msg, wParam, lParam);
  QComboBox* combo = s->combo;
  int count = combo->count();
  switch (msg) {
    case CB_ADDSTRING: {
      QSignalBlocker quiet(combo);
      combo->addItem(FromAnsi(reinterpret_cast<const char*>(lParam)));
      // QComboBox makes the first item added to an empty box current; the box should show no
      // choice until one is made. Later additions leave the current row alone.
      if (count == 0) combo->setCurrentIndex(-1);
      return combo->count() - 1;
    }
    case CB_RESETCONTENT: {
      QSignalBlocker quiet(combo);
      combo->clear();
      return 0;
    }
    case CB_SETCURSEL: {
      QSignalBlocker quiet(combo);
      int row = static_cast<int>(static_cast<intptr_t>(wParam));
      // Index -1 leaves the box without a choice, and CB_ERR is the answer even when the caller
      // asked for that.
      combo->setCurrentIndex(row >= 0 && row < count ? row : -1);
      return row >= 0 && row < count ? row : CB_ERR;
    }
    case CB_GETCURSEL: return combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
    case CB_GETCOUNT: return count;
    case CB_GETLBTEXT:
      if (wParam >= static_cast<WPARAM>(count)) return CB_ERR;
      // As with LB_GETTEXT, the caller must have room for the whole text and its terminator.
      return CopyOut(ToAnsi(combo->itemText(static_cast<int>(wParam))), reinterpret_cast<char*>(lParam), 1 << 30);
    case CB_GETLBTEXTLEN:
      if (wParam >= static_cast<WPARAM>(count)) return CB_ERR;
      return combo->itemText(static_cast<int>(wParam)).size();
    case WM_KEYDOWN: DeliverKeyDown(combo, wParam, lParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

QWidget* CreateComboBox(Window& w, QWidget* parent) {
  auto state = std::make_unique<ComboState>();
  HWND hwnd = w.handle;
  auto* combo = new QComboBox(parent);
  combo->setFont(FontOf(DefaultGuiFont()));
  // The template height counts the dropped list; the box itself keeps its own.
  combo->setMaximumHeight(combo->sizeHint().height());
  // Qt emits activated only for the user's choice, and also when the same item is chosen again, so
  // the parent may be told of a row that was already current.
  QObject::connect(combo, &QComboBox::activated, [hwnd] { NotifyParent(hwnd, CBN_SELCHANGE); });
  state->combo = combo;
  w.control = std::move(state);
  return combo;
}

}  // namespace

// Each class pairs a procedure with the factory that builds the state it reads; a mismatched pair
// would find no state of its type and answer nothing but the defaults.
void RegisterListClasses() {
  RegisterControlClass(WC_LISTBOX, ListBoxWndProc, CreateListBox);
  RegisterControlClass(WC_COMBOBOX, ComboBoxWndProc, CreateComboBox);
}

}  // namespace w32
