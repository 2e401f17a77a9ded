/*
 * Draws a sound's loudness as one vertical bar per pixel column, taken from the block peaks of an
 * overview the caller keeps alive, then shades the samples outside the kept span. setSound only
 * stores its arguments and asks for a repaint. paintEvent draws the frame and middle axis first,
 * and shows the note instead of the sound while there is no overview or it has no samples.
 */
#include "app/waveform_view.h"

#include <QPainter>

#include <algorithm>

namespace {

const QColor kBackground(255, 255, 255);
const QColor kSound(0, 90, 160);
const QColor kTrimmed(128, 128, 128, 110);
const QColor kAxis(200, 200, 200);

} // namespace

WaveformView::WaveformView(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(120);
}

void WaveformView::setSound(const SoundOverview *overview, SoundSpan kept, const QString &note)
{
    overview_ = overview;
    kept_ = kept;
    note_ = note;
    update();
}

void WaveformView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(kAxis);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawLine(0, height() / 2, width(), height() / 2);
    if (!overview_ || overview_->sampleCount() == 0) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter, note_);
        return;
    }
    paintSound(painter);
    paintTrimmed(painter);
}

// Each column shows the loudest block it covers, mirrored about the middle.
void WaveformView::paintSound(QPainter &painter) const
{
    const std::vector<int16_t> &peaks = overview_->blockPeaks();
    // The share may be fractional: 1000 blocks over 400 columns gives 2.5, so column 1 covers
    // blocks 2 to 4. With fewer blocks than columns, end is raised to first + 1 so each column
    // still reads one block. The max keeps a zero width from dividing by zero.
    const double blocksPerColumn = double(peaks.size()) / std::max(1, width());
    const int middle = height() / 2;
    painter.setPen(kSound);
    for (int x = 0; x < width(); ++x) {
        const auto first = static_cast<size_t>(x * blocksPerColumn);
        const auto end = std::max(first + 1, static_cast<size_t>((x + 1) * blocksPerColumn));
        if (first >= peaks.size())
            break;
        const int16_t peak =
            *std::max_element(peaks.begin() + first, peaks.begin() + std::min(end, peaks.size()));
        // Full scale, 32767, reaches two pixels short of the top and bottom edges.
        const int reach = peak * (middle - 2) / 32767;
        painter.drawLine(x, middle - reach, x, middle + reach);
    }
}

void WaveformView::paintTrimmed(QPainter &painter) const
{
    const int keptLeft = xOfSample(kept_.first);
    const int keptRight = xOfSample(kept_.first + kept_.count);
    painter.fillRect(QRect(0, 0, keptLeft, height()), kTrimmed);
    painter.fillRect(QRect(keptRight, 0, width() - keptRight, height()), kTrimmed);
}

int WaveformView::xOfSample(int64_t sample) const
{
    // The 64-bit product keeps long sounds from overflowing before the division.
    return static_cast<int>(sample * width() / std::max<int64_t>(1, overview_->sampleCount()));
}
