/*
 * Checks the string grid against the Qt table view that displays it. Tests write through the
 * grid's Cells, indexed column first and counting the fixed row and column, and read back through
 * the view's model, indexed row first and counting neither. With one fixed row and one fixed
 * column, Cells[c][r] is therefore model index (r - 1, c - 1), and the fixed cells show up as
 * header titles. Tests that measure pixels or send mouse events show the form first.
 */
#include "platform/vcl/tests/test_form.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>

#include <memory>

namespace {

class GridTest : public LayerTest {
 protected:
  // Can be set here because the base class has already made the form when this member is
  // initialised.
  TStringGrid* grid = form->StringGrid1;
  QTableView* view() const { return static_cast<QTableView*>(grid->Handle()); }
  QAbstractItemModel* model() const { return view()->model(); }

  // Sends the four events of a double click in Qt's order. Events sent directly are not combined
  // into a double click, so that one is built by hand.
  void DoubleClick(QWidget* target, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    QCoreApplication::sendEvent(target, &dbl);
    QCoreApplication::sendEvent(target, &release);
  }
};

}  // namespace

TEST_F(GridTest, TheFixedRowAndColumnAreTheTitlesOfTheTable) {
  grid->SetColCount(12);
  grid->SetRowCount(17);
  grid->Cells[0][0] = "Num";
  grid->Cells[1][0] = "Minterm";
  grid->Cells[2][0] = "Valor ";
  grid->Cells[0][16] = "15";
  grid->Cells[1][16] = "1111";
  grid->Cells[2][16] = "X";
  // 17 rows less the fixed one give 16, and 12 columns less the fixed one give 11.
  EXPECT_EQ(model()->rowCount(), 16);
  EXPECT_EQ(model()->columnCount(), 11);
  EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), "Minterm");
  EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), "Valor ");
  EXPECT_EQ(model()->headerData(15, Qt::Vertical).toString(), "15");
  // Model row 15, column 0 is Cells[1][16].
  EXPECT_EQ(model()->data(model()->index(15, 0)).toString(), "1111");
  EXPECT_EQ(model()->data(model()->index(15, 1)).toString(), "X");
  EXPECT_EQ(grid->Cells[0][0], "Num");
  EXPECT_EQ(grid->Cells[5][5], "");
  EXPECT_EQ(view()->horizontalHeader()->height(), 16);
  EXPECT_EQ(view()->verticalHeader()->width(), 65);
  EXPECT_EQ(view()->horizontalHeader()->defaultSectionSize(), 65);
  EXPECT_EQ(view()->verticalHeader()->defaultSectionSize(), 16);

  // Without a fixed column the model's column 0 is the grid's column 0, so the text that was a row
  // title, "15", is now ordinary data and the vertical header has nothing to show.
  grid->SetFixedCols(0);
  EXPECT_EQ(model()->columnCount(), 12);
  EXPECT_EQ(model()->data(model()->index(0, 0)).toString(), "");
  EXPECT_EQ(model()->data(model()->index(15, 0)).toString(), "15");
  EXPECT_TRUE(view()->verticalHeader()->isHidden());
}

// Whether the right edge of a cell holds the top of a glyph: a clipped
// "000..." does, an elided "00..." (dots on the baseline) does not.
bool InkAtTopRight(const QImage& image, QRect cell) {
  // Looks at four pixel columns near the right edge, leaving out the last two, and at the upper
  // half of the cell. For a cell 65 by 16 at the origin, that is x from 59 to 62 and y from 2 to
  // 6.
  for (int x = cell.right() - 5; x <= cell.right() - 2; ++x)
    for (int y = cell.top() + 2; y < cell.center().y(); ++y)
      if (QColor(image.pixel(x, y)).lightness() < 128) return true;
  return false;
}

TEST_F(GridTest, TextsWiderThanTheirCellAreClippedNotElided) {
  grid->SetColCount(3);
  grid->SetRowCount(3);
  const std::string wide = "000000000000000";
  grid->Cells[0][1] = wide;
  grid->Cells[1][1] = wide;
  form->Show();
  const QImage image = view()->grab().toImage();
  const QRect body = view()->viewport()->geometry();
  // 65 by 16 is the default cell size the test form gives the grid.
  const QRect firstCell(body.left(), body.top(), 65, 16);
  const QRect rowTitle(view()->verticalHeader()->geometry().left(), body.top(), 65, 16);
  EXPECT_TRUE(InkAtTopRight(image, rowTitle)) << "row title";
  EXPECT_TRUE(InkAtTopRight(image, firstCell)) << "cell";
}

// A column title is never cut, in the font it is drawn with: its column
// grows to it, and grows again when the font does. A title that fits leaves
// its column at the default width.
TEST_F(GridTest, ColumnTitlesFitTheirColumns) {
  const char* titles[] = {"Minterm", "Implicantes(1)", "Implicantes Primos", "I. P. Esenciales", ""};
  grid->SetColCount(6);
  grid->SetRowCount(3);
  for (int c = 1; c < 6; ++c) grid->Cells[c][0] = titles[c - 1];
  form->Show();
  QHeaderView* header = view()->horizontalHeader();
  for (int points : {8, 14}) {
    grid->SetFont({"MS Sans Serif", points, 0, clBlack});
    Application->ProcessMessages();
    const QFontMetrics metrics(header->font());
    // The header margin counts twice, once for each side of the title.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < 5; ++section) {
      const int needs = metrics.horizontalAdvance(QString::fromLatin1(titles[section])) + margins;
      EXPECT_GE(header->sectionSize(section), needs) << titles[section] << " at " << points << " pt";
      // Works both ways: a title that fits must leave the width at exactly 65, and one that does
      // not must change it.
      EXPECT_EQ(header->sectionSize(section) == 65, needs <= 65) << titles[section] << " at " << points << " pt";
    }
  }
  EXPECT_GT(header->sectionSize(2), 65) << "\"Implicantes Primos\" needs more than the default width";
  EXPECT_EQ(header->sectionSize(4), 65) << "an empty title";
}

TEST_F(GridTest, IndicesOutsideTheGridAreRefused) {
  grid->SetColCount(3);
  grid->SetRowCount(4);
  for (auto [c, r] : {std::pair{3, 0}, {0, 4}, {-1, 0}, {0, -1}}) {
    EXPECT_THROW(grid->Cells[c][r] = "x", Exception) << c << "," << r;
    // The conversion to std::string forces a read, so reading is tested as well as writing.
    EXPECT_THROW(std::string(grid->Cells[c][r]), Exception) << c << "," << r;
  }
  EXPECT_THROW(grid->SetFixedRows(2), Exception);
  EXPECT_THROW(grid->SetRow(4), Exception);
  EXPECT_THROW(grid->SetRow(0), Exception);  // the fixed row cannot be current
}

TEST_F(GridTest, ShrinkingDropsTheTextsThatNoLongerFit) {
  grid->SetColCount(4);
  grid->SetRowCount(6);
  grid->Cells[3][5] = "Cobertura";
  grid->Cells[1][2] = "01-";
  // Shrinks to 3 by 3 and grows back. Cells[3][5] fell outside and must return empty, while
  // Cells[1][2] stayed inside and keeps its text.
  grid->SetRowCount(3);
  grid->SetColCount(3);
  grid->SetRowCount(6);
  grid->SetColCount(4);
  EXPECT_EQ(grid->Cells[3][5], "");
  EXPECT_EQ(grid->Cells[1][2], "01-");
  // A row count of zero is raised to one, and that row can no longer be a fixed one.
  grid->SetRowCount(0);
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->FixedRows(), 0);
}

TEST_F(GridTest, TheCurrentCellCountsTheFixedRowAndColumn) {
  grid->SetColCount(5);
  grid->SetRowCount(9);
  EXPECT_EQ(grid->Row(), 1);
  grid->SetRow(7);
  grid->SetCol(3);
  EXPECT_EQ(grid->Row(), 7);
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(view()->currentIndex().row(), 6);
  EXPECT_EQ(view()->currentIndex().column(), 2);
}

TEST_F(GridTest, DoubleClicksOnCellsAndTitlesReachTheGrid) {
  grid->SetColCount(5);
  grid->SetRowCount(9);
  form->Show();
  Application->ProcessMessages();
  std::vector<int> rows;
  grid->OnDblClick = [&](TObject* sender) {
    EXPECT_EQ(sender, grid);
    rows.push_back(grid->Row());
  };
  const QRect cell = view()->visualRect(model()->index(2, 1));
  DoubleClick(view()->viewport(), cell.center());
  DoubleClick(view()->horizontalHeader()->viewport(), QPoint(5, 5));
  // Model row 2 is grid row 3. The double click on the title does not move the current row, so the
  // handler sees 3 again.
  EXPECT_EQ(rows, (std::vector<int>{3, 3}));
  form->Hide();
}

TEST_F(GridTest, AMillionRowsAreFilledAndReadBack) {
  constexpr int kRows = 1'000'000;
  grid->SetColCount(23);
  grid->SetRowCount(kRows + 1);
  grid->Cells[3][0] = "Implicantes(1)";
  for (int r = 1; r <= kRows; ++r) grid->Cells[3][r] = std::to_string(r);
  Application->ProcessMessages();
  // Mismatches are counted and checked once, so a failure gives one message and not up to a
  // million.
  long mismatches = 0;
  for (int r = 1; r <= kRows; ++r) mismatches += std::string(grid->Cells[3][r]) != std::to_string(r);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(model()->rowCount(), kRows);
  EXPECT_EQ(model()->data(model()->index(kRows - 1, 2)).toString(), QString::number(kRows));
  EXPECT_EQ(grid->Cells[4][kRows], "");
}
