// How long a table refresh takes over 10,000 recordings: the row pass alone
// and the whole refresh of the window, which must stay well under one frame
// (16 ms): RefreshTable itself, then the events it leaves behind handled as
// the event loop would (the grid's and the labels' layout and painting, on
// the offscreen platform, into memory).
#include "app/tfmain.h"
#include "table/recording_grid.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

void fill(RecordingTable &table)
{
    writeHeaderRow(table);
    table.setRowCount(kRows + 1);
    for (int row = 1; row <= kRows; ++row) {
        table.setCell(row, ColFileName, QStringLiteral("recording%1.krd").arg(row));
        table.setCell(row, ColSize, QString::number(1000 + row));
        table.setCell(row, ColPath, QStringLiteral("/data/recording%1.krd").arg(row));
        table.setCell(row, ColTypeNumber, QString::number(row % 3));
        table.setCell(row, ColEnabled, row % 10 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void BM_RefreshRows(benchmark::State &state)
{
    RecordingTable table;
    fill(table);
    for (auto _ : state)
        benchmark::DoNotOptimize(refreshRows(table, 528));
}
BENCHMARK(BM_RefreshRows)->Unit(benchmark::kMillisecond);

// Counts a widget's paintings, to show that the timed refresh paints.
class PaintCount : public QObject
{
public:
    int count = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void BM_WindowRefreshTable(benchmark::State &state)
{
    TFmain window;
    fill(window.table());
    window.show();
    QApplication::processEvents(); // the first showing is not a refresh
    PaintCount gridPaints;
    window.sgrid->viewport()->installEventFilter(&gridPaints);
    for (auto _ : state) {
        window.RefreshTable();
        QApplication::processEvents();
    }
    state.counters["grid_paints"] =
        benchmark::Counter(gridPaints.count, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowRefreshTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
