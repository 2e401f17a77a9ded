/*
 * Renders upload progress, either as a bar redrawn in place on a terminal or as one log line per
 * ten percent elsewhere. The first show() starts the clock and records the bytes already sent;
 * later calls redraw when the percentage changes or 200 ms have passed. drawBar derives the speed
 * and time left from that clock. finish() closes the bar's line only if a bar was drawn.
 */
#include "tools/cli/cli_progress.h"

#include "link/upload_texts.h"
#include "tools/common/console_output.h"

#include <cmath>

namespace {

constexpr int kBarWidth = 30;
// Between two new percentages the bar is redrawn at most this often.
constexpr int64_t kRedrawNs = 200'000'000;

// Seconds are formatted as m:ss, for example 125 becomes "2:05".
QString duration(int64_t seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

UploadProgressView::UploadProgressView() : terminal_(outputIsTerminal())
{}

void UploadProgressView::show(UploadProgress progress)
{
    if (!clock_.isValid()) {
        clock_.start();
        // The speed counts only bytes sent after timing began, so earlier bytes do not inflate it.
        firstSent_ = progress.sent;
    }
    const bool newPercent = progress.percent() != shownPercent_;
    shownPercent_ = progress.percent();
    if (!terminal_) {
        // A line is logged when the tens digit changes. The starting value of -1 makes sure 0 % is
        // logged.
        if (progress.percent() / 10 != loggedTens_) {
            loggedTens_ = progress.percent() / 10;
            printOut(uploadedText(progress.percent()));
        }
    } else if (newPercent || clock_.nsecsElapsed() - drawnAtNs_ >= kRedrawNs) {
        drawnAtNs_ = clock_.nsecsElapsed();
        drawBar(progress);
    }
}

void UploadProgressView::finish()
{
    // Log mode never draws a bar, so it gets no extra newline. Resetting the flag makes a second
    // finish() print nothing.
    if (barDrawn_)
        printOutInPlace(QStringLiteral("\n"));
    barDrawn_ = false;
}

void UploadProgressView::drawBar(UploadProgress progress)
{
    const int percent = progress.percent();
    // For example, 50 % fills 15 of the 30 cells.
    const int filled = percent * kBarWidth / 100;
    QString line = QStringLiteral("\r[%1%2] %3 %")
                       .arg(QString(filled, u'#'), QString(kBarWidth - filled, u'-'))
                       .arg(percent, 3);
    const double seconds = double(clock_.nsecsElapsed()) / 1e9;
    const int64_t counted = progress.sent - firstSent_;
    // Speed is shown only after 0.2 s and once bytes have been counted, which also avoids dividing
    // by zero.
    if (seconds > 0.2 && counted > 0) {
        const double rate = double(counted) / seconds;
        line += QStringLiteral("  %1 КБ/с  осталось %2")
                    .arg(rate / 1024, 0, 'f', 1)
                    .arg(duration(std::llround(double(progress.length - progress.sent) / rate)));
    }
    // Blanks wipe what a longer line before left behind.
    printOutInPlace(line + QStringLiteral("   "));
    barDrawn_ = true;
}
