// Handlers of the preview: listening to the selected recording.
#include "app/tfmain.h"

#include "audio/wav_image.h"
#include "table/recording_grid.h"

#include <QToolButton>

namespace {

// Pictures of B_play in ImageList1.
constexpr int kPreviewOffPicture = 4;
constexpr int kPreviewOnPicture = 5;

} // namespace

void TFmain::StopPreview()
{
    if (preview_.buffer.isNull())
        return;
    preview_.soundOut.stop();
    B_play->setIcon(ImageList1[kPreviewOffPicture]);
    preview_.buffer = QByteArray();
}

// Only while no preview plays. A file that cannot be read or is refused
// throws before anything changes, so the preview stays idle.
void TFmain::PlayPreview(const QString &path)
{
    preview_.buffer = readPreviewImage(path);
    B_play->setIcon(ImageList1[kPreviewOnPicture]);
    preview_.soundOut.playLooped(preview_.buffer);
}

void TFmain::B_playClick()
{
    if (!preview_.buffer.isNull()) {
        StopPreview();
        return;
    }
    guarded([this] { PlayPreview(table_.rows.cell(sgrid->row(), ColPath)); });
}

// A click never starts a preview; while one plays, every change of the
// selection switches it to the selected row, and the header row stops it.
void TFmain::sgridClick()
{
    if (preview_.buffer.isNull())
        return;
    StopPreview();
    if (sgrid->row() == 0)
        return;
    guarded([this] { PlayPreview(table_.rows.cell(sgrid->row(), ColPath)); });
}
