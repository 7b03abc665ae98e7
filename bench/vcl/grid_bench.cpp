// The string grid with a stage column of a million rows: growing the grid,
// writing every cell, reading every cell back, and the repaint that follows.
#include "platform/vcl/vcl.h"

#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The grids get one row more than this: row 0 stays free and rows 1 to kRows take texts[0] to
// texts[kRows - 1].
constexpr int kRows = 1'000'000;

class GridForm : public TForm {
public:
    GridForm() {
        SetBounds(0, 0, 675, 480);
        // The form is passed as owner, so nothing here deletes the grid.
        Grid = new TStringGrid(this);
        Grid->SetAlign(alClient);
        Grid->SetDefaultColWidth(65);
        Grid->SetDefaultRowHeight(16);
        Grid->SetColCount(23);
    }
    TStringGrid* Grid;
};

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    texts.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        std::string t(15, '0');
        // The lowest shift lands in the last character, and the remainder by 3 picks from all
        // three characters of the literal. For r = 5 the shifts give 5, 2, 1, 0..., the remainders
        // 2, 2, 1, 0..., and the text is twelve zeros followed by "1--".
        for (int b = 0; b < 15; ++b) t[14 - b] = "01-"[(r >> b) % 3];
        texts.push_back(std::move(t));
    }
    return texts;
}

void BM_GridFillMillionRows(benchmark::State& state) {
    Application->Initialize();
    // Built before the timed loop, so that making the strings is not measured.
    const std::vector<std::string> texts = Texts();
    GridForm form;
    form.Show();
    for (auto _ : state) {
        form.Grid->SetRowCount(kRows + 1);
        for (int r = 1; r <= kRows; ++r) form.Grid->Cells[3][r] = texts[static_cast<std::size_t>(r - 1)];
        Application->ProcessMessages();
        state.PauseTiming();
        // Shrinking with the clock stopped makes the next iteration grow the grid from two rows
        // again instead of overwriting a full one.
        form.Grid->SetRowCount(2);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridFillMillionRows)->Unit(benchmark::kMillisecond);

void BM_GridReadMillionRows(benchmark::State& state) {
    Application->Initialize();
    const std::vector<std::string> texts = Texts();
    GridForm form;
    form.Grid->SetRowCount(kRows + 1);
    for (int r = 1; r <= kRows; ++r) form.Grid->Cells[3][r] = texts[static_cast<std::size_t>(r - 1)];
    for (auto _ : state) {
        std::size_t total = 0;
        // Making a std::string of each cell puts the conversion into the measured cost; the summed
        // sizes keep the reads from being optimised away.
        for (int r = 1; r <= kRows; ++r) total += std::string(form.Grid->Cells[3][r]).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridReadMillionRows)->Unit(benchmark::kMillisecond);

// Scrolling to the end of a million rows and painting the view.
void BM_GridPaintAtTheEnd(benchmark::State& state) {
    Application->Initialize();
    const std::vector<std::string> texts = Texts();
    GridForm form;
    form.Grid->SetRowCount(kRows + 1);
    for (int r = 1; r <= kRows; ++r) form.Grid->Cells[3][r] = texts[static_cast<std::size_t>(r - 1)];
    form.Show();
    Application->ProcessMessages();
    for (auto _ : state) {
        form.Grid->SetRow(kRows);
        // From the second iteration on, the grid is already at the last row, so going to row 1 and
        // back forces a real move before grab() paints the view.
        form.Grid->SetRow(1);
        form.Grid->SetRow(kRows);
        benchmark::DoNotOptimize(form.Handle()->grab());
    }
}
BENCHMARK(BM_GridPaintAtTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace
