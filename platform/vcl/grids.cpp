/*
 * Presents a grid of texts through a Qt table view and a model that stores them by column. Callers
 * count cells with the fixed row and column included, while Qt's indexes start after them, so the
 * fixed counts are added or subtracted at each crossing. A written text is stored at once but
 * announced later in one queued refresh, which also makes the title header widen narrow columns.
 * Changes of size are announced immediately. The grid class checks ranges before it reaches the
 * model, which does not check columns itself.
 */
#include "platform/vcl/grids.h"

#include "platform/vcl/layer_p.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>

#include <algorithm>

// Texts by column; a column holds no more rows than were written into it.
// The fixed row and column are the view's headers.
class GridModel : public QAbstractTableModel {
 public:
  // Starts as 5 by 5 with one fixed row and column, so Qt sees 4 by 4.
  explicit GridModel(QObject* parent) : QAbstractTableModel(parent), columns_(5) {}

  int Cols() const { return static_cast<int>(columns_.size()); }
  int Rows() const { return rows_; }
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }

  // The column must be valid. A row beyond what the column stores gives the shared empty string,
  // so reading never grows the storage.
  const std::string& Text(int col, int row) const {
    static const std::string empty;
    const auto& column = columns_[static_cast<std::size_t>(col)];
    return static_cast<std::size_t>(row) < column.size() ? column[static_cast<std::size_t>(row)] : empty;
  }

  void SetText(int col, int row, std::string_view text) {
    auto& column = columns_[static_cast<std::size_t>(col)];
    const auto r = static_cast<std::size_t>(row);
    if (r >= column.size()) {
      // An empty text past the stored end already reads as empty, so nothing is allocated or
      // refreshed.
      if (text.empty()) return;
      // Rows skipped over become empty texts: writing row 9 in a column that holds 3 makes it hold
      // 10.
      column.resize(r + 1);
    }
    column[r].assign(text);
    ScheduleRefresh();
  }

  // Qt requires the begin call before the count changes and the end call after it, with ranges
  // that leave out the fixed rows. With one fixed row, going from 5 to 8 inserts model rows 4 to
  // 6, and going from 5 to 3 removes 2 and 3.
  void SetRows(int rows) {
    const int before = rows_ - fixedRows_, after = rows - fixedRows_;
    if (after > before) {
      beginInsertRows({}, before, after - 1);
      rows_ = rows;
      endInsertRows();
    } else if (after < before) {
      beginRemoveRows({}, after, before - 1);
      rows_ = rows;
      // Texts of removed rows are dropped, so they do not come back if the grid grows again.
      for (auto& column : columns_)
        if (column.size() > static_cast<std::size_t>(rows)) column.resize(static_cast<std::size_t>(rows));
      endRemoveRows();
    }
  }

  // Works like SetRows, but the outer vector is itself the column count. Columns come and go at
  // the right end, and a removed one takes its texts along.
  void SetCols(int cols) {
    const int before = Cols() - fixedCols_, after = cols - fixedCols_;
    if (after > before) {
      beginInsertColumns({}, before, after - 1);
      columns_.resize(static_cast<std::size_t>(cols));
      endInsertColumns();
    } else if (after < before) {
      beginRemoveColumns({}, after, before - 1);
      columns_.resize(static_cast<std::size_t>(cols));
      endRemoveColumns();
    }
  }

  void SetFixed(int cols, int rows) {
    // Changing the fixed counts shifts the cell behind every model index, so the whole model is
    // reset; the view loses its current cell and selection.
    beginResetModel();
    fixedCols_ = cols;
    fixedRows_ = rows;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_ - fixedRows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Cols() - fixedCols_; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // With one fixed row and column, model index (0, 0) is grid cell (1, 1).
    return Q(Text(index.column() + fixedCols_, index.row() + fixedRows_));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
      // Column titles come from grid row 0, so section 2 beside one fixed column reads cell (3,
      // 0). The bound check keeps the section inside columns_.
      if (fixedRows_ == 0 || section + fixedCols_ >= Cols()) return {};
      return Q(Text(section + fixedCols_, 0));
    }
    if (fixedCols_ == 0 || section + fixedRows_ >= rows_) return {};
    return Q(Text(0, section + fixedRows_));
  }

 private:
  // Writing a million cells must not cost a million repaints: the view
  // learns of all the changes at once when the loop next turns.
  void ScheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    // Queued with the model as context, so the call waits for the event loop and is dropped if the
    // model is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Cleared before the signals, so a write made by one of their receivers schedules
          // another refresh.
          refreshPending_ = false;
          // The counts are read now, not when the text was written, so size changes made in
          // between are respected. Empty ranges are skipped because they would produce indexes of
          // -1.
          const int rows = rowCount({}), cols = columnCount({});
          if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
          if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
          if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
        },
        Qt::QueuedConnection);
  }

  // The outer size is the number of columns, fixed one included; an inner vector may be shorter
  // than rows_ but is never left longer.
  std::vector<std::vector<std::string>> columns_;
  int rows_ = 5;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  bool refreshPending_ = false;
};

// A title is never cut: a column narrower than its title grows to fit it,
// in the font the titles are drawn with. Wider columns keep their width.
class TitleHeader : public QHeaderView {
 public:
  explicit TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  void FitTitles() {
    for (int section = 0; section < count(); ++section) {
      const int needed = sectionSizeFromContents(section).width();
      // Only ever widens: a column of 40 whose title needs 64 becomes 64, while one of 100 stays.
      if (sectionSize(section) < needed) resizeSection(section, needed);
    }
  }

 protected:
  void changeEvent(QEvent* e) override {
    // The base goes first, so the titles are measured after the header has handled the new font.
    QHeaderView::changeEvent(e);
    if (e->type() == QEvent::FontChange) FitTitles();
  }
};

// A double click anywhere in the grid, titles included, is the grid's.
// The corner shows the text of cell (0, 0).
class GridView : public QTableView {
 public:
  GridView(TStringGrid* grid, QWidget* parent) : QTableView(parent), grid_(grid) {
    // Replaced in the constructor, so the cast in FitTitles holds and WatchTitles later filters
    // this header, not the one Qt made.
    setHorizontalHeader(new TitleHeader(this));
  }

  void FitTitles() { static_cast<TitleHeader*>(horizontalHeader())->FitTitles(); }

  void WatchTitles() {
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
      h->setSectionsClickable(false);
      h->viewport()->installEventFilter(this);
    }
    // QTableView has no accessor for its corner button, so it is looked up among the children.
    if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
  }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QTableView::mouseDoubleClickEvent(e);
    FireDblClick();
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    // Double clicks on the headers and the corner do not reach mouseDoubleClickEvent, so they are
    // reported from here. Returning false still lets the widget handle the event.
    if (e->type() == QEvent::MouseButtonDblClick) {
      FireDblClick();
      return false;
    }
    // The corner is the only button watched. Returning true replaces its own painting with the
    // header drawn here.
    if (e->type() == QEvent::Paint && qobject_cast<QAbstractButton*>(watched)) {
      auto* corner = static_cast<QWidget*>(watched);
      QStyleOptionHeader opt;
      opt.initFrom(corner);
      // The corner is a title like the others, never drawn grayed.
      opt.state = QStyle::State_Enabled | QStyle::State_Raised;
      opt.palette = palette();
      opt.rect = corner->rect();
      opt.position = QStyleOptionHeader::OnlyOneSection;
      opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
      opt.text = Q(grid_->Cell(0, 0));
      QStylePainter painter(corner);
      painter.drawControl(QStyle::CE_Header, opt);
      return true;
    }
    return QTableView::eventFilter(watched, e);
  }

 private:
  void FireDblClick() {
    RunGuarded(grid_, [this] {
      if (grid_->OnDblClick) grid_->OnDblClick(grid_);
    });
  }

  TStringGrid* grid_;
};

TStringGrid::TStringGrid(TWinControl* AParent) : TControl(AParent, new GridView(this, HostOf(AParent))) {
  // Must come before any call that asks for a count, since those go through model_. The view is
  // its parent and deletes it.
  model_ = new GridModel(view());
  view()->setModel(model_);
  // The queued refresh emits this signal after cell writes, which is how a longer title widens its
  // column.
  QObject::connect(model_, &QAbstractItemModel::headerDataChanged, view(), [this](Qt::Orientation orientation) {
    if (orientation == Qt::Horizontal) view()->FitTitles();
  });
  view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A grid cuts a text at its cell's edge; it never shortens it with "...".
  view()->setTextElideMode(Qt::ElideNone);
  view()->setCornerButtonEnabled(false);
  view()->WatchTitles();
  for (QHeaderView* h : {view()->horizontalHeader(), view()->verticalHeader()}) {
    h->setMinimumSectionSize(4);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setHighlightSections(false);
  }
  SetBounds(0, 0, 320, 120);
  // Calling the setters with the members' initial values pushes those defaults into the Qt headers
  // and view.
  SetDefaultColWidth(defaultColWidth_);
  SetDefaultRowHeight(defaultRowHeight_);
  SetOptions(options_);
  ApplyFixed();
}

GridView* TStringGrid::view() const { return static_cast<GridView*>(Handle()); }

int TStringGrid::ColCount() const { return model_->Cols(); }
int TStringGrid::RowCount() const { return model_->Rows(); }
int TStringGrid::FixedCols() const { return model_->FixedCols(); }
int TStringGrid::FixedRows() const { return model_->FixedRows(); }

void TStringGrid::SetColCount(int Value) {
  Value = std::max(1, Value);
  // The fixed column goes first, so at least one ordinary column always remains. SetColCount(0) is
  // raised to 1, which turns the fixed column off and then leaves one column.
  if (Value <= FixedCols()) SetFixedCols(Value - 1);
  model_->SetCols(Value);
}

void TStringGrid::SetRowCount(int Value) {
  Value = std::max(1, Value);
  if (Value <= FixedRows()) SetFixedRows(Value - 1);
  model_->SetRows(Value);
}

void TStringGrid::SetFixedCols(int Value) {
  // A header can show just one fixed column, hence 0 or 1, and it may not be the grid's only
  // column.
  if (Value < 0 || Value > 1 || Value >= ColCount()) throw Exception("N\xFAmero de columnas fijas no v\xE1lido");
  model_->SetFixed(Value, FixedRows());
  ApplyFixed();
}

void TStringGrid::SetFixedRows(int Value) {
  if (Value < 0 || Value > 1 || Value >= RowCount()) throw Exception("N\xFAmero de filas fijas no v\xE1lido");
  model_->SetFixed(FixedCols(), Value);
  ApplyFixed();
}

// The fixed column is as wide as any column, the fixed row as high as any row.
void TStringGrid::ApplyFixed() {
  QHeaderView* top = view()->horizontalHeader();
  QHeaderView* left = view()->verticalHeader();
  // Hiding the header is what makes a grid without a fixed row; its texts then appear as ordinary
  // cells.
  top->setVisible(FixedRows() == 1);
  left->setVisible(FixedCols() == 1);
  top->setFixedHeight(defaultRowHeight_);
  left->setFixedWidth(defaultColWidth_);
}

void TStringGrid::SetDefaultColWidth(int Value) {
  defaultColWidth_ = std::max(1, Value);
  view()->horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
  ApplyFixed();
}

void TStringGrid::SetDefaultRowHeight(int Value) {
  defaultRowHeight_ = std::max(1, Value);
  view()->verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
  ApplyFixed();
}

void TStringGrid::SetOptions(TGridOptions Value) {
  options_ = Value;
  // QTableView has a single switch for its lines, so either option turns on both directions.
  view()->setShowGrid((Value & (goVertLine | goHorzLine)) != 0);
  view()->setSelectionMode((Value & goRangeSelect) ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
  // Fixed stops only the user's dragging; FitTitles can still resize sections from code.
  view()->horizontalHeader()->setSectionResizeMode((Value & goColSizing) ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
  view()->verticalHeader()->setSectionResizeMode((Value & goRowSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int TStringGrid::Row() const {
  const QModelIndex current = view()->currentIndex();
  // With no current cell, the first row after the fixed one is reported.
  return current.isValid() ? current.row() + FixedRows() : FixedRows();
}

int TStringGrid::Col() const {
  const QModelIndex current = view()->currentIndex();
  return current.isValid() ? current.column() + FixedCols() : FixedCols();
}

void TStringGrid::SetRow(int Value) {
  if (Value < FixedRows() || Value >= RowCount()) throw Exception("Fila fuera de rango");
  // Keeps the current column, or takes the first ordinary one when there is no current cell. A
  // fixed row cannot be made current, as the check above rejects it.
  view()->setCurrentIndex(model_->index(Value - FixedRows(), std::max(0, Col() - FixedCols())));
}

void TStringGrid::SetCol(int Value) {
  if (Value < FixedCols() || Value >= ColCount()) throw Exception("Columna fuera de rango");
  view()->setCurrentIndex(model_->index(std::max(0, Row() - FixedRows()), Value - FixedCols()));
}

void TStringGrid::CheckCell(int ACol, int ARow) const {
  // Fixed cells are valid here, unlike in SetRow and SetCol. Cell and SetCell both rely on this
  // check because the model indexes its columns unchecked.
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
    throw Exception("\xCDndice de rejilla fuera de rango");
}

std::string TStringGrid::Cell(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  return model_->Text(ACol, ARow);
}

void TStringGrid::SetCell(int ACol, int ARow, std::string_view Value) {
  CheckCell(ACol, ARow);
  model_->SetText(ACol, ARow, Value);
}
