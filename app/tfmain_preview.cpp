// Handlers of the preview: listening to the selected recording.
#include "app/tfmain.h"

#include "app/sound_output_missing.h"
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
    preview_.soundOut->stop();
    B_play->setIcon(ImageList1[kPreviewOffPicture]);
    preview_.buffer = QByteArray();
}

// Only while no preview plays. A file that cannot be read or is refused
// throws before anything changes, so the preview stays idle; so it does
// when nothing can play it, which the user is told.
void TFmain::PlayPreview(const QString &path)
{
    const QByteArray image = readPreviewImage(path);
    if (!preview_.soundOut->playLooped(image)) {
        prompts_.message(soundOutputMissing());
        return;
    }
    preview_.buffer = image;
    B_play->setIcon(ImageList1[kPreviewOnPicture]);
}

void TFmain::setSoundOutput(std::unique_ptr<SoundOutput> output)
{
    StopPreview();
    preview_.soundOut = std::move(output);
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
