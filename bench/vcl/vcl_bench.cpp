// The string grid with a stage column of a million rows (growing the grid,
// writing every cell, reading every cell back, painting), and idle message
// processing.
#include "platform/vcl/vcl.h"

#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kRows = 1'000'000;

class GridForm : public TForm {
 public:
  GridForm() {
    SetBounds(0, 0, 675, 480);
    Grid = new TStringGrid(this);
    Grid->SetAlign(alClient);
    Grid->SetDefaultColWidth(65);
    Grid->SetDefaultRowHeight(16);
    Grid->SetColCount(23);
  }
  TStringGrid* Grid;
};

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    t.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
      std::string text(15, '0');
      for (int b = 0; b < 15; ++b) text[14 - b] = "01-"[(r >> b) % 3];
      t.push_back(std::move(text));
    }
    return t;
  }();
  return texts;
}

void Fill(TStringGrid* grid) {
  grid->SetRowCount(kRows + 1);
  for (int r = 1; r <= kRows; ++r) grid->Cells[3][r] = Texts()[static_cast<std::size_t>(r - 1)];
}

void BM_GridFillMillionRows(benchmark::State& state) {
  Application->Initialize();
  Texts();
  GridForm form;
  form.Show();
  for (auto _ : state) {
    Fill(form.Grid);
    Application->ProcessMessages();
    state.PauseTiming();
    form.Grid->SetRowCount(2);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridFillMillionRows)->Unit(benchmark::kMillisecond);

void BM_GridReadMillionRows(benchmark::State& state) {
  Application->Initialize();
  GridForm form;
  Fill(form.Grid);
  for (auto _ : state) {
    std::size_t total = 0;
    for (int r = 1; r <= kRows; ++r) total += std::string(form.Grid->Cells[3][r]).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridReadMillionRows)->Unit(benchmark::kMillisecond);

// Scrolling to the end of a million rows and painting the view.
void BM_GridPaintAtTheEnd(benchmark::State& state) {
  Application->Initialize();
  GridForm form;
  Fill(form.Grid);
  form.Show();
  Application->ProcessMessages();
  for (auto _ : state) {
    form.Grid->SetRow(kRows);
    form.Grid->SetRow(1);
    form.Grid->SetRow(kRows);
    benchmark::DoNotOptimize(form.Handle()->grab());
  }
}
BENCHMARK(BM_GridPaintAtTheEnd)->Unit(benchmark::kMillisecond);

// What letting messages through costs when none is waiting: the engine's
// progress reports pay it at every step.
void BM_ProcessMessagesIdle(benchmark::State& state) {
  Application->Initialize();
  GridForm form;
  form.Show();
  Application->ProcessMessages();
  for (auto _ : state) Application->ProcessMessages();
}
BENCHMARK(BM_ProcessMessagesIdle);

}  // namespace
