#pragma once

#include "import/sound_overview.h"

#include <QWidget>

// The picture of a sound: its loudness over time, the parts that trimming
// cuts off shaded. Empty, with a note, while there is no sound to show.
class WaveformView : public QWidget
{
    Q_OBJECT
public:
    explicit WaveformView(QWidget *parent = nullptr);

    // overview null: nothing to draw, note says why. The overview must live
    // until another is set.
    void setSound(const SoundOverview *overview, SoundSpan kept, const QString &note = {});

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintSound(QPainter &painter) const;
    void paintTrimmed(QPainter &painter) const;
    int xOfSample(int64_t sample) const;

    const SoundOverview *overview_ = nullptr; // owned by the caller, who sets another first
    SoundSpan kept_;
    QString note_;
};
