// The string grid: a table of texts over a model, so that a column of a
// million rows costs only its texts. Row 0 and column 0 may be fixed
// (titles that do not scroll).
#pragma once

#include "platform/vcl/controls.h"

class GridModel;
class GridView;

using TGridOptions = unsigned;
constexpr TGridOptions goFixedVertLine = 0x01;
constexpr TGridOptions goFixedHorzLine = 0x02;
constexpr TGridOptions goVertLine = 0x04;
constexpr TGridOptions goHorzLine = 0x08;
constexpr TGridOptions goRangeSelect = 0x10;
constexpr TGridOptions goRowSizing = 0x20;
constexpr TGridOptions goColSizing = 0x40;

class TStringGrid : public TControl {
 public:
  explicit TStringGrid(TWinControl* AParent);

  int ColCount() const;
  void SetColCount(int Value);  // at least 1; fewer columns drop their texts
  int RowCount() const;
  void SetRowCount(int Value);  // at least 1; fewer rows drop their texts
  int FixedCols() const;
  void SetFixedCols(int Value);  // 0 or 1, less than ColCount
  int FixedRows() const;
  void SetFixedRows(int Value);  // 0 or 1, less than RowCount

  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int Value);
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions Value);

  // The current cell, counted with the fixed rows and columns.
  int Row() const;
  void SetRow(int Value);
  int Col() const;
  void SetCol(int Value);

  // Out of range indices throw Exception.
  std::string Cell(int ACol, int ARow) const;
  void SetCell(int ACol, int ARow, std::string_view Value);

  // Cells[ACol][ARow], read and assigned like a string.
  class CellRef {
   public:
    CellRef& operator=(std::string_view Value) {
      grid_->SetCell(col_, row_, Value);
      return *this;
    }
    operator std::string() const { return grid_->Cell(col_, row_); }
    friend bool operator==(const CellRef& cell, std::string_view text) { return std::string(cell) == text; }

   private:
    friend class TStringGrid;
    CellRef(TStringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}
    TStringGrid* grid_;
    int col_, row_;
  };
  class ColumnRef {
   public:
    CellRef operator[](int ARow) const { return CellRef(grid_, col_, ARow); }

   private:
    friend class TStringGrid;
    ColumnRef(TStringGrid* grid, int col) : grid_(grid), col_(col) {}
    TStringGrid* grid_;
    int col_;
  };
  class CellsRef {
   public:
    ColumnRef operator[](int ACol) const { return ColumnRef(grid_, ACol); }

   private:
    friend class TStringGrid;
    explicit CellsRef(TStringGrid* grid) : grid_(grid) {}
    TStringGrid* grid_;
  };
  const CellsRef Cells{this};

  TNotifyEvent OnDblClick;

 private:
  friend class GridView;
  GridView* view() const;
  void CheckCell(int ACol, int ARow) const;
  void ApplyFixed();

  GridModel* model_;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
};
