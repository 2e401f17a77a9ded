// The import dialog as the user meets it: from the add dialog or a drop,
// through its controls, into the table.
#include "app/import_dialog.h"
#include "app/waveform_view.h"
#include "tests/app/table_window_fixture.h"
#include "tests/support/file_contents.h"
#include "tests/support/silent_output.h"
#include "tests/support/sound_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Upper bound in milliseconds for each wait on the dialog's reading, converting or closing;
// qWaitFor returns as soon as its condition holds, so this only matters when something hangs.
constexpr int kWaitMs = 60'000;

// Where text is drawn in a cell or header section of picture: its first and
// last columns of dark pixels, counted from the area's left edge; {-1, -1}
// when none. The area's edges, where lines may be drawn, are left out.
std::pair<int, int> inkOf(const QImage &picture, const QRect &area)
{
    // Both stay -1 until a column holding a dark pixel is found.
    int first = -1;
    int last = -1;
    // QRect::right() is left + width - 1, so running x from left + 1 while below right() skips
    // both edge columns. For an area at x 100 with ink in columns 105 to 140 the result is {5,
    // 40}.
    for (int x = area.left() + 1; x < area.right(); ++x)
        for (int y = area.top() + 2; y < area.bottom() - 1; ++y)
            if (qGray(picture.pixel(x, y)) < 110) {
                // A column counts once, at its first pixel with a grey level under 110; the break
                // then moves on to the next column.
                first = first < 0 ? x - area.left() : first;
                last = x - area.left();
                break;
            }
    return {first, last};
}

RecordingHeader headerOf(const QString &path)
{
    const QByteArray bytes = contentsOf(path);
    // A file shorter than a header, or a missing one, yields a default header instead of a read
    // past the end of the bytes.
    return bytes.size() >= RecordingHeader::kSize ? RecordingHeader::parse(bytes.constData())
                                                  : RecordingHeader{};
}

} // namespace

class ImportDialogTest : public TableWindowTest
{
protected:
    void SetUp() override
    {
        TableWindowTest::SetUp();
        // Ownership of the output passes to the window; the raw pointer stays valid only while
        // that window lives.
        auto silent = std::make_unique<SilentOutput>();
        output = silent.get();
        window->setSoundOutput(std::move(silent));
        window->show();
    }

    // Tests treat a null result as the dialog having closed.
    ImportDialog *dialog() const { return window->findChild<ImportDialog *>(); }

    SilentOutput *output = nullptr; // the window's, which the dialog plays on

    // The dialog for the sounds picked in the add dialog, once it has read them.
    ImportDialog *pick(const QStringList &files)
    {
        // Appends to the queue, so choices already queued are answered first.
        prompts.choices.push_back(files);
        window->B_addClick();
        ImportDialog *shown = dialog();
        // The failure is recorded, but the pointer is still returned, possibly null, so callers
        // ASSERT on it.
        if (!shown || !QTest::qWaitFor([shown] { return shown->allRead(); }, kWaitMs))
            ADD_FAILURE() << "no import dialog, or its sounds were never read";
        return shown;
    }

    QString cell(int row, int column) const
    {
        // Source list columns as checked below: 0 the name, 1 the format, 2 the length, 3 the
        // channels, 4 the rate, 5 the recording's name and 6 its size.
        return dialog()->sourceList->item(row, column)->text();
    }

    // Converts with the dialog's button; true once the dialog has closed.
    bool convertAndClose()
    {
        QTest::mouseClick(dialog()->convertButton, Qt::LeftButton);
        // Conversion is done once findChild no longer finds the dialog.
        return QTest::qWaitFor([this] { return dialog() == nullptr; }, kWaitMs);
    }

    void drop(const QStringList &files, bool expectTaken = true)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        // The drag-enter event is sent directly rather than through a real drag; its acceptance is
        // what decides whether the window takes the files.
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), expectTaken);
        QDropEvent dropped(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        // The drop is sent even when entering was refused, so a refused drop can be checked to add
        // nothing.
        QApplication::sendEvent(window.get(), &dropped);
    }

    QString tone(const QString &name, double seconds = 1, int rate = 44100, int channels = 1)
    {
        return makeTone(path(name), 440, seconds, rate, channels);
    }

    // A tone in the middle half of a second of silence.
    QString paddedTone()
    {
        // The aevalsrc expression gives 0.5·sin(2π·440·t) for t from 0.25 to 0.75 and 0 elsewhere,
        // over d=1 second at s=44100 samples a second.
        return makeSound({"-f", "lavfi", "-i",
                          "aevalsrc='if(between(t,0.25,0.75),0.5*sin(2*PI*440*t),0)':s=44100:d=1"},
                         path("padded.wav"));
    }
};

TEST_F(ImportDialogTest, PickedSoundsAreShownConvertedAndAddedAfterThePickedRecordings)
{
    const QString stereo = tone("stereo.flac", 1, 44100, 2);
    const QString low = tone("low.wav", 0.5, 8000);
    // The .krd file goes straight into the table while the two sounds go to the dialog.
    ImportDialog *shown = pick({recording("a.krd"), stereo, low});
    ASSERT_TRUE(shown);

    EXPECT_EQ(column(ColFileName), QStringList{"a.krd"}); // added while the add dialog was open
    ASSERT_EQ(shown->sourceList->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "stereo.flac");
    EXPECT_EQ(cell(0, 1), "FLAC");
    EXPECT_EQ(cell(1, 1), "WAV");
    EXPECT_EQ(shown->sourceList->item(1, 1)->toolTip(), "WAV, ИКМ 16 бит");
    // The length is formatted with the locale and one decimal place.
    EXPECT_EQ(cell(0, 2), QLocale().toString(1.0, 'f', 1) + " с");
    EXPECT_EQ(cell(0, 3), "стерео");
    EXPECT_EQ(cell(0, 4), "44100 Гц");
    EXPECT_EQ(cell(0, 5), "stereo.krd");
    // One second of stereo becomes 11025 bytes, which the header later reports as 22050 samples,
    // two samples to a byte.
    EXPECT_EQ(cell(0, 6), "11025 байт");
    EXPECT_EQ(cell(1, 3), "моно");
    EXPECT_EQ(cell(1, 4), "8000 Гц");
    EXPECT_EQ(shown->encodingBox->currentText(), "АДИКМ");
    EXPECT_FALSE(shown->normalizeBox->isChecked());
    EXPECT_FALSE(shown->trimBox->isChecked());
    EXPECT_EQ(shown->trimLevel->value(), -50);
    EXPECT_FALSE(shown->trimLevel->isEnabled());
    EXPECT_TRUE(shown->besideSources->isChecked());
    // The count adds the two pending sounds to the one recording already in the table.
    EXPECT_TRUE(shown->fitLabel->text().contains("записей 3 из 32"))
        << shown->fitLabel->text().toStdString();

    ASSERT_TRUE(convertAndClose());
    // Converted recordings come after a.krd, in the order they were picked, and are renumbered
    // from there.
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "stereo.krd", "low.krd"}));
    EXPECT_EQ(column(ColNumber), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(ColTypeName), (QStringList{"АДИКМ", "АДИКМ", "АДИКМ"}));
    EXPECT_EQ(headerOf(path("stereo.krd")).sampleCount, 22050);
    EXPECT_EQ(column(ColSize)[1], "11025");
    EXPECT_TRUE(prompts.messages.empty());
}

// Every column is as wide as its contents and label with room around the
// label, and the sound's name takes the room left, so that no label is cut
// and no column of a few digits fills half the list.
TEST_F(ImportDialogTest, EveryLabelShowsWholeAndTheNamesTakeTheRoomLeft)
{
    ImportDialog *shown = pick({tone("a.wav", 0.2), tone("b.flac", 0.2)});
    ASSERT_TRUE(shown);
    QTableWidget *list = shown->sourceList;
    const QAbstractItemView *view = list; // where sizeHintForColumn() is public
    QHeaderView *header = list->horizontalHeader();
    int total = 0;
    for (int column = 0; column < header->count(); ++column)
        total += header->sectionSize(column);
    // The sections add up to exactly the viewport's width, so nothing scrolls sideways.
    EXPECT_EQ(total, list->viewport()->width());
    for (int column = 1; column < header->count(); ++column)
        EXPECT_EQ(header->sectionSize(column),
                  std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column)))
            << column;
    EXPECT_GT(header->sectionSize(0), 2 * header->sectionSize(6));

    // As drawn, with the first row selected: a label has a character's room
    // on either side, and the cells' text some room after it.
    const int room = header->fontMetrics().averageCharWidth();
    const QImage labels = header->grab().toImage();
    const QImage cells = list->viewport()->grab().toImage();
    for (int column = 0; column < header->count(); ++column) {
        SCOPED_TRACE(list->horizontalHeaderItem(column)->text().toStdString());
        const int left = header->sectionViewportPosition(column);
        const int width = header->sectionSize(column);
        const auto [first, last] = inkOf(labels, QRect(left, 0, width, labels.height()));
        ASSERT_GE(first, 0);
        EXPECT_GE(first, room);
        EXPECT_LE(last, width - 1 - room);
        // Row 1 is used because the first row is selected and may be drawn differently.
        const QRect cell = list->visualItemRect(list->item(1, column)); // not selected
        EXPECT_LE(inkOf(cells, cell).second, cell.width() - room);
    }

    // A long name widens its column past the list rather than be cut.
    ImportDialog *wide = shown;
    // The first dialog must be gone before the next pick, or dialog() could find the wrong one.
    wide->reject();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }, kWaitMs));
    wide = pick({tone(QString(120, u'n') + ".wav", 0.2)});
    ASSERT_TRUE(wide);
    const QAbstractItemView *wideView = wide->sourceList;
    // With 120 'n's the name column keeps its full width and the header grows past the viewport
    // instead of cutting the text.
    EXPECT_GE(wide->sourceList->horizontalHeader()->sectionSize(0), wideView->sizeHintForColumn(0));
    EXPECT_GT(wide->sourceList->horizontalHeader()->length(),
              wide->sourceList->viewport()->width());
}

// The progress takes a place kept for it and the close button keeps its
// width as "Отмена" turns "Остановить": nothing moves as a conversion
// starts or stops.
TEST_F(ImportDialogTest, NothingMovesWhenTheProgressShows)
{
    // Thirty seconds keeps the conversion running long enough to be seen and stopped.
    ImportDialog *shown = pick({tone("long.wav", 30)});
    ASSERT_TRUE(shown);
    const auto places = [shown] {
        // Each widget's position relative to the dialog and its size as text, so a failing
        // comparison shows which widget moved.
        QStringList found; // "x,y width x height" of each
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 shown->sourceList, shown->waveform, shown->playButton, shown->encodingBox,
                 shown->trimLevel, shown->besideSources, shown->folderButton, shown->fitLabel,
                 shown->convertButton, shown->closeButton}) {
            const QPoint at = widget->mapTo(shown, QPoint(0, 0));
            found << QStringLiteral("%1,%2 %3x%4")
                         .arg(at.x())
                         .arg(at.y())
                         .arg(widget->width())
                         .arg(widget->height());
        }
        return found;
    };
    // Activating the layout settles the geometry before the snapshot.
    shown->layout()->activate();
    const QStringList before = places();
    EXPECT_FALSE(shown->progressBar->isVisible());

    QTest::mouseClick(shown->convertButton, Qt::LeftButton);
    ASSERT_TRUE(shown->converting());
    shown->layout()->activate();
    EXPECT_TRUE(shown->progressBar->isVisible());
    EXPECT_GT(shown->progressBar->width(), shown->convertButton->width());
    EXPECT_EQ(shown->closeButton->text(), "Остановить");
    EXPECT_EQ(places(), before);

    // While converting, the close button stops the conversion rather than closing the dialog.
    QTest::mouseClick(shown->closeButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([shown] { return !shown->converting(); }, kWaitMs));
    shown->layout()->activate();
    EXPECT_FALSE(shown->progressBar->isVisible());
    EXPECT_EQ(places(), before);
}

TEST_F(ImportDialogTest, TheUsersChoiceIsKeptForTheNextImport)
{
    const QString padded = paddedTone();
    ImportDialog *shown = pick({padded});
    ASSERT_TRUE(shown);
    // Index 2 is "ИКМ 16", as the second dialog shows.
    shown->encodingBox->setCurrentIndex(2);
    shown->normalizeBox->setChecked(true);
    shown->trimBox->setChecked(true);
    shown->trimLevel->setValue(-40);
    // Half a second kept of a second, to whole blocks, as 16-bit samples.
    EXPECT_NEAR(cell(0, 6).section(' ', 0, 0).toInt(), 22050, 4 * SoundOverview::kBlockSize);
    // Closing without converting writes no recording and adds no row, yet the choices made here
    // carry over to the next dialog.
    QTest::mouseClick(shown->closeButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }, kWaitMs));
    EXPECT_FALSE(QFile::exists(path("padded.krd")));
    EXPECT_FALSE(window->table().hasRecordings());

    shown = pick({padded});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->encodingBox->currentText(), "ИКМ 16");
    EXPECT_TRUE(shown->normalizeBox->isChecked());
    EXPECT_TRUE(shown->trimBox->isChecked());
    EXPECT_EQ(shown->trimLevel->value(), -40);
    EXPECT_TRUE(shown->trimLevel->isEnabled());
    ASSERT_TRUE(convertAndClose());
    const RecordingHeader header = headerOf(path("padded.krd"));
    // The stored encoding type matches the index chosen in the box.
    EXPECT_EQ(header.encodingType, 2);
    EXPECT_NEAR(header.sampleCount, 11025, 100);
    EXPECT_EQ(column(ColTypeName), QStringList{"ИКМ 16"});
}

TEST_F(ImportDialogTest, ThePictureShadesWhatTrimmingCutsOff)
{
    ImportDialog *shown = pick({paddedTone()});
    ASSERT_TRUE(shown);
    // A pixel in the top row counts as shaded when it is grey, with equal red, green and blue, and
    // darker than 250.
    const auto shaded = [shown](double share) {
        const QImage picture = shown->waveform->grab().toImage();
        const QColor top = picture.pixelColor(int(share * picture.width()), 2);
        return top.red() == top.green() && top.green() == top.blue() && top.red() < 250;
    };
    // A pixel 8 above the middle line counts as loud when its blue is more than twice its red.
    const auto loud = [shown](double share) {
        const QImage picture = shown->waveform->grab().toImage();
        const QColor middle =
            picture.pixelColor(int(share * picture.width()), picture.height() / 2 - 8);
        return middle.blue() > 2 * middle.red();
    };
    // Before trimming nothing is shaded: the silence at 10% is quiet and the tone at 50% is loud.
    EXPECT_FALSE(shaded(0.1));
    EXPECT_FALSE(loud(0.1));
    EXPECT_TRUE(loud(0.5));

    // Turning trimming on shades the silence at both ends, which trimming cuts off, and leaves the
    // tone unshaded.
    shown->trimBox->setChecked(true);
    EXPECT_TRUE(shaded(0.1));
    EXPECT_FALSE(shaded(0.5));
    EXPECT_TRUE(shaded(0.9));
}

TEST_F(ImportDialogTest, AnExistingRecordingIsReplacedOnlyWhenTheUserAgrees)
{
    const QString sound = tone("bird.ogg", 0.5);
    // A recording with the name the sound would get already exists and holds three bytes.
    const QString old = writeFile(path("bird.krd"), "old");
    ImportDialog *shown = pick({sound});
    ASSERT_TRUE(shown);

    // Answers are consumed in order: this No declines the replacement, and conversion does not
    // start.
    prompts.answers = {Prompts::Answer::No};
    QTest::mouseClick(shown->convertButton, Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    const Prompts::Message question{
        "Файлы записей уже есть:\n" + QDir::toNativeSeparators(old) + "\n\nЗаменить их?",
        "Замена файлов", Prompts::Icon::Warning, Prompts::Buttons::YesNo, Prompts::Answer::No};
    EXPECT_EQ(prompts.messages[0], question);
    EXPECT_FALSE(shown->converting());
    EXPECT_EQ(dialog(), shown);
    EXPECT_EQ(contentsOf(old), "old");

    // With Yes the old file is overwritten and added as the only row.
    prompts.answers = {Prompts::Answer::Yes};
    ASSERT_TRUE(convertAndClose());
    EXPECT_NEAR(headerOf(old).sampleCount, 11025, 200); // as Vorbis keeps it
    EXPECT_EQ(column(ColFileName), QStringList{"bird.krd"});
}

TEST_F(ImportDialogTest, StoppingTheConversionWritesAndAddsNothing)
{
    ImportDialog *shown = pick({tone("long.wav", 30)});
    ASSERT_TRUE(shown);
    QTest::mouseClick(shown->convertButton, Qt::LeftButton);
    EXPECT_TRUE(shown->converting());
    EXPECT_FALSE(shown->encodingBox->isEnabled());
    EXPECT_EQ(shown->closeButton->text(), "Остановить");
    QTest::mouseClick(shown->closeButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([shown] { return !shown->converting(); }, kWaitMs));

    EXPECT_EQ(dialog(), shown); // stopping leaves the dialog open
    EXPECT_EQ(shown->status(), "Перевод остановлен, записи не созданы");
    EXPECT_TRUE(shown->encodingBox->isEnabled());
    // Only the source remains in the folder, so no partial recording is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"long.wav"});
    EXPECT_FALSE(window->table().hasRecordings());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ImportDialogTest, TheFitTurnsRedWhenTheTableWouldNoLongerFit)
{
    // The table is filled to two 528-byte pages short of the device's maximum. A 0.03 s sound is
    // 662 samples, which takes one page as ADPCM, leaving 528 bytes free.
    addRecordings(1, window->profile().maxVolume - 2 * 528);
    ImportDialog *shown = pick({tone("s.wav", 0.03)}); // 662 samples: one page
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->fitLabel->text().endsWith("свободно 528 байт."))
        << shown->fitLabel->text().toStdString();
    // As 16-bit PCM the same sound is 1324 bytes, three pages (1584), so the total comes to
    // maxVolume - 1056 + 1584, that is maxVolume + 528.
    shown->encodingBox->setCurrentIndex(2); // 1324 bytes: three pages
    EXPECT_EQ(shown->fitLabel->text(), QString("Таблица не поместится в устройство: превышен "
                                               "максимальный объем (записей 2 из 32, объем %1 "
                                               "из %2 байт).")
                                           .arg(window->profile().maxVolume + 528)
                                           .arg(window->profile().maxVolume));
    EXPECT_EQ(shown->fitLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(ImportDialogTest, PlayingGivesTheSoundAsTheDeviceWouldPlayItUntilAChange)
{
    ImportDialog *shown = pick({tone("a.wav", 0.5)});
    ASSERT_TRUE(shown);
    shown->encodingBox->setCurrentIndex(1);
    QTest::mouseClick(shown->playButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([shown] { return !shown->playingImage().isNull(); }, kWaitMs));
    // A 44-byte WAV header plus 11025 samples of two bytes each.
    EXPECT_EQ(shown->playingImage().size(), 44 + 2 * 11025);
    EXPECT_EQ(output->playing, shown->playingImage());
    EXPECT_EQ(shown->playButton->text(), "■ Остановить");

    // Any change to the settings drops the prepared sound and stops the output.
    shown->trimBox->setChecked(true);
    EXPECT_TRUE(shown->playingImage().isNull());
    EXPECT_TRUE(output->playing.isNull());
    EXPECT_EQ(shown->playButton->text(), "▶ Прослушать");
}

TEST_F(ImportDialogTest, PlayingWithNoSoundOutputSaysSoAndStaysIdle)
{
    // The silent output reports no device, so playing must fail with a message.
    output->present = false;
    ImportDialog *shown = pick({tone("a.wav", 0.5)});
    ASSERT_TRUE(shown);
    QTest::mouseClick(shown->playButton, Qt::LeftButton);
    // The message comes after the click has returned, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.messages.empty(); }, kWaitMs));
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Нет устройства вывода звука"});
    EXPECT_EQ(prompts.messages.front().icon, Prompts::Icon::Warning);
    EXPECT_TRUE(shown->playingImage().isNull());
    EXPECT_EQ(shown->playButton->text(), "▶ Прослушать");
    EXPECT_EQ(shown->status(), "");
}

TEST_F(ImportDialogTest, ARecordingFolderCanBeChosen)
{
    const QString out = path("out");
    QDir().mkpath(out);
    ImportDialog *shown = pick({tone("a.mp3", 0.2)});
    ASSERT_TRUE(shown);
    // The queued folder answers the folder dialog that checking intoFolder opens.
    prompts.choices = {{out}};
    shown->intoFolder->setChecked(true);
    EXPECT_EQ(prompts.dialogs.back().title, "Папка для записей");
    EXPECT_EQ(shown->folderLabel->text(), QDir::toNativeSeparators(out));
    ASSERT_TRUE(convertAndClose());
    EXPECT_EQ(column(ColPath), QStringList{out + "/a.krd"});

    // A folder dialog cancelled leaves the recordings beside their sounds.
    shown = pick({path("a.mp3")});
    ASSERT_TRUE(shown);
    shown->besideSources->setChecked(true);
    // No choice is queued now, so the folder dialog is cancelled and the recordings stay beside
    // their sounds.
    shown->intoFolder->setChecked(true);
    EXPECT_TRUE(shown->besideSources->isChecked());
    EXPECT_EQ(cell(0, 5), "a.krd");
    EXPECT_EQ(shown->sourceList->item(0, 5)->toolTip(), QDir::toNativeSeparators(path("a.krd")));
}

TEST_F(ImportDialogTest, FilesThatAreNoSoundAreNamedAndTheOthersImported)
{
    const QString text = writeFile(path("notes.wav"), "these are no sounds");
    // A file that does not read as a sound gets a warning naming it, and no dialog opens when
    // nothing is left.
    window->ImportSounds({text});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(text)) << prompts.messages[0].text.toStdString();
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Warning);
    EXPECT_EQ(dialog(), nullptr);

    // With one bad and one good file, a second warning is shown and the dialog opens for the good
    // sound only.
    window->ImportSounds({text, tone("good.wav", 0.1)});
    EXPECT_EQ(prompts.messages.size(), 2u);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->sourceList->rowCount(), 1);
}

TEST_F(ImportDialogTest, DroppedFilesAreAddedLoadedOrImportedByWhatTheyAre)
{
    recording("b.krd");
    recording("c.krd");
    const QString list = writeFile(path("list.txt"), "b.krd\r\nc.krd\r\n");
    // The .krd file is added, the list loads b.krd and c.krd, and the sound goes to the import
    // dialog.
    drop({recording("a.krd"), list, tone("d.wav", 0.1)});

    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd"}));
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->plan().sources.at(0).path, path("d.wav"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog()->allRead(); }, kWaitMs));
    ASSERT_TRUE(convertAndClose());
    // The converted sound comes after the three recordings already in the table.
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd", "d.krd"}));
}

TEST_F(ImportDialogTest, NothingIsTakenDuringAnUpload)
{
    window->SetTransferState();
    // During a transfer the drag is refused and the dropped recording is not added.
    drop({recording("a.krd")}, false);
    EXPECT_FALSE(window->table().hasRecordings());
}
