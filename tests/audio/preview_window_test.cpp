// The preview as the user drives it: the play button, the grid, the handlers
// that leave it alone, and recordings that cannot be played.
#include "app/port_selector.h"
#include "audio/sound_out.h"
#include "audio/wav_image.h"
#include "table/recording_file.h"
#include "table/recording_grid.h"
#include "tests/support/recording_files.h"
#include "tests/support/silent_output.h"
#include "tests/support/window_fixture.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Replaces the window's sound output with a SilentOutput that records what it was told to play.
// The window takes ownership of it, and the fixture keeps a raw pointer to inspect it.
class PreviewTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The raw pointer is taken before the move, which empties the unique_ptr.
        auto silent = std::make_unique<SilentOutput>();
        output = silent.get();
        window->setSoundOutput(std::move(silent));
    }

    // Adds a recording as the add dialog would and returns its path.
    QString addRecording(const QString &name, const RecordingFields &fields)
    {
        // Writes the file, reads its header back and appends a row the way the add dialog does,
        // then refreshes so that the grid shows the new row.
        QString path = writeRecording(dir.filePath(name), fields);
        const RecordingFile file = readRecordingFile(path);
        appendRecordingRow(window->table(), path, file.header);
        window->RefreshTable();
        return path;
    }

    void addThreeRecordings()
    {
        // Each file gets different data bytes, so the three preview images differ and playing()
        // can tell which one is playing.
        first = addRecording(QStringLiteral("one.krd"), {2, 3, 100, 0, "\x77\x77"});
        second = addRecording(QStringLiteral("two.krd"), {2, 2, 100, 1, "\x01\x02"});
        third = addRecording(QStringLiteral("three.krd"), {4, 2, 100, 2, "\x01\x02\x03\x04"});
    }

    bool playing(const QString &path) const
    {
        const QByteArray image = readPreviewImage(path);
        // Playing means that the window's buffer and the output's buffer both equal the file's
        // preview image, and that the button shows picture 5.
        return window->previewBuffer() == image && output->playing == image && shows(5);
    }

    bool idle() const
    {
        // Idle means that both buffers are null and the button shows picture 4.
        return window->previewBuffer().isNull() && output->playing.isNull() && shows(4);
    }

    bool shows(int picture) const
    {
        // Icons are compared by cacheKey, so the button must carry that same image-list entry.
        return window->B_play->icon().cacheKey() == window->ImageList1[picture].cacheKey();
    }

    void clickRow(int row)
    {
        RecordingGrid *grid = window->sgrid;
        // Grid row numbers count the header row, while model indexes do not, hence row - 1.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, ColFileName));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QTemporaryDir dir;
    QString first, second, third;
    SilentOutput *output = nullptr; // the window's
};

TEST_F(PreviewTest, PlayButtonStartsAndStopsTheSelectedRecording)
{
    addThreeRecordings();
    ASSERT_TRUE(idle());
    window->sgrid->setRow(2);

    window->B_play->click();
    EXPECT_TRUE(playing(second));

    window->B_play->click();
    EXPECT_TRUE(idle());
    // Stopping while already idle leaves everything idle.
    window->StopPreview();
    EXPECT_TRUE(idle());

    // A recording without samples plays too: a bare header, nothing to hear.
    const QString empty = addRecording(QStringLiteral("empty.krd"), {0, 0, 0, 0, {}});
    // Row 4 is the fourth recording added, the one with no samples.
    window->sgrid->setRow(4);
    window->B_play->click();
    EXPECT_TRUE(playing(empty));
    EXPECT_EQ(window->previewBuffer().size(), kWavHeaderSize);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PreviewTest, WhilePlayingEverySelectionChangeSwitchesTheRecording)
{
    addThreeRecordings();
    // Focus is needed so that the key presses below reach the grid.
    window->sgrid->setFocus();
    window->B_play->click();
    ASSERT_TRUE(playing(first));

    QTest::keyClick(window->sgrid, Qt::Key_Down);
    EXPECT_TRUE(playing(second));
    QTest::keyClick(window->sgrid, Qt::Key_Down);
    EXPECT_TRUE(playing(third));
    clickRow(1);
    EXPECT_TRUE(playing(first));
    clickRow(1); // the playing row again: restarted, still playing
    EXPECT_TRUE(playing(first));
    window->sgrid->setRow(3);
    EXPECT_TRUE(playing(third));

    // Row 0 is the header, so selecting it stops the preview.
    window->sgrid->setRow(0);
    EXPECT_TRUE(idle());
}

TEST_F(PreviewTest, ClicksAndMovesNeverStartAPreview)
{
    addThreeRecordings();
    window->sgrid->setFocus();
    clickRow(2);
    QTest::keyClick(window->sgrid, Qt::Key_Down);
    window->sgrid->setRow(1);
    // Without a press of the play button, no selection change starts the preview.
    EXPECT_TRUE(idle());
}

TEST_F(PreviewTest, HandlersThatChangeTheTableOrWriteAFileStopItFirst)
{
    addThreeRecordings();
    // Each handler is called through a member pointer and must stop a playing preview. Handlers
    // that empty the table are followed by a refill at the top of the loop.
    const std::pair<const char *, void (TFmain::*)()> handlers[] = {
        {"add", &TFmain::B_addClick},
        {"save list", &TFmain::SaveListBtnClick},
        {"load list", &TFmain::GetListBtnClick},
        {"save image", &TFmain::SaveBinBtnClick},
        {"delete", &TFmain::B_delClick},
        {"clear", &TFmain::B_delallClick},
        {"upload table", &TFmain::B_recClick},
        {"upload image", &TFmain::B_binClick},
    };
    for (const auto &[name, handler] : handlers) {
        if (!window->table().hasRecordings())
            addThreeRecordings();
        window->B_play->click();
        ASSERT_TRUE(shows(5)) << name;
        // Every dialog the handler opens is cancelled.
        (window.get()->*handler)();
        EXPECT_TRUE(idle()) << name;
    }
}

TEST_F(PreviewTest, ModelAndPortChangesLeaveThePreviewPlaying)
{
    addThreeRecordings();
    window->B_play->click();
    // Changing the model and opening the port list must not stop the preview.
    window->RadioButton2->click();
    dropDownPortList();
    window->RadioButton1->click();
    EXPECT_TRUE(playing(first));
}

TEST_F(PreviewTest, WithoutAnOutputDeviceTheUserIsToldAndThePreviewStaysIdle)
{
    addThreeRecordings();
    // With no output device, play shows a warning and stays idle; once the device is back, the
    // same press plays.
    output->present = false;
    window->B_play->click();
    EXPECT_TRUE(idle());
    EXPECT_EQ(prompts.messages,
              (std::vector<Prompts::Message>{
                  {"Нет устройства вывода звука", "Ошибка", Prompts::Icon::Warning}}));

    output->present = true;
    window->B_play->click();
    EXPECT_TRUE(playing(first));
}

#ifndef Q_OS_WIN
// The platform's output, on a machine whose sound server is not there.
TEST_F(PreviewTest, TheSoundOutputRefusesWithNowhereToPlay)
{
    addThreeRecordings();
    // Points the sound server at a socket that does not exist, so playLooped must fail. The
    // variable is unset afterwards so later tests see the normal environment.
    qputenv("PULSE_SERVER", "unix:/nonexistent/soundloader-test");
    EXPECT_FALSE(SoundOut().playLooped(readPreviewImage(first)));
    qunsetenv("PULSE_SERVER");
}
#endif

TEST_F(PreviewTest, UnplayableRecordingShowsTheErrorAndStaysIdle)
{
    addThreeRecordings();
    // Its -7 is the sample count that the third error message reports.
    const QString refused = addRecording(QStringLiteral("refused.krd"), {0, -7, 100, 0, {}});
    // Deleting the second file makes playing it fail with the "not found" error.
    ASSERT_TRUE(QFile::remove(second));

    window->sgrid->setRow(2);
    window->B_play->click();
    EXPECT_TRUE(idle());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Файл %1 не найден").arg(second));
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Error);

    // Switching to it while another plays stops the preview with the same error.
    window->sgrid->setRow(1);
    // Starts the preview on row 1, then switches to the missing file while it plays.
    window->B_play->click();
    window->sgrid->setRow(2);
    EXPECT_TRUE(idle());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, prompts.messages[0].text);

    // Row 4 is the recording with the bad sample count. Its error must start with the file's path
    // and the rejected count.
    window->sgrid->setRow(4);
    window->B_play->click();
    EXPECT_TRUE(idle());
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_TRUE(prompts.messages[2].text.startsWith(
        QStringLiteral("Файл %1 - неверное число отсчетов: -7").arg(refused)));
}
