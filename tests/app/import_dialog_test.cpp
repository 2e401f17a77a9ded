// The import dialog as the user meets it: from the add dialog or a drop,
// through its controls, into the table.
#include "app/import_dialog.h"
#include "app/waveform_view.h"
#include "tests/app/table_window_fixture.h"
#include "tests/support/file_contents.h"
#include "tests/support/sound_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

constexpr int kWaitMs = 60'000;

RecordingHeader headerOf(const QString &path)
{
    const QByteArray bytes = contentsOf(path);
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
        window->show();
    }

    ImportDialog *dialog() const { return window->findChild<ImportDialog *>(); }

    // The dialog for the sounds picked in the add dialog, once it has read them.
    ImportDialog *pick(const QStringList &files)
    {
        prompts.choices.push_back(files);
        window->B_addClick();
        ImportDialog *shown = dialog();
        if (!shown || !QTest::qWaitFor([shown] { return shown->allRead(); }, kWaitMs))
            ADD_FAILURE() << "no import dialog, or its sounds were never read";
        return shown;
    }

    QString cell(int row, int column) const
    {
        return dialog()->sourceList->item(row, column)->text();
    }

    // Converts with the dialog's button; true once the dialog has closed.
    bool convertAndClose()
    {
        QTest::mouseClick(dialog()->convertButton, Qt::LeftButton);
        return QTest::qWaitFor([this] { return dialog() == nullptr; }, kWaitMs);
    }

    void drop(const QStringList &files, bool expectTaken = true)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), expectTaken);
        QDropEvent dropped(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
    }

    QString tone(const QString &name, double seconds = 1, int rate = 44100, int channels = 1)
    {
        return makeTone(path(name), 440, seconds, rate, channels);
    }

    // A tone in the middle half of a second of silence.
    QString paddedTone()
    {
        return makeSound({"-f", "lavfi", "-i",
                          "aevalsrc='if(between(t,0.25,0.75),0.5*sin(2*PI*440*t),0)':s=44100:d=1"},
                         path("padded.wav"));
    }
};

TEST_F(ImportDialogTest, PickedSoundsAreShownConvertedAndAddedAfterThePickedRecordings)
{
    const QString stereo = tone("stereo.flac", 1, 44100, 2);
    const QString low = tone("low.wav", 0.5, 8000);
    ImportDialog *shown = pick({recording("a.krd"), stereo, low});
    ASSERT_TRUE(shown);

    EXPECT_EQ(column(ColFileName), QStringList{"a.krd"}); // added while the add dialog was open
    ASSERT_EQ(shown->sourceList->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "stereo.flac");
    EXPECT_TRUE(cell(0, 1).contains("FLAC")) << cell(0, 1).toStdString();
    EXPECT_EQ(cell(0, 2), QLocale().toString(1.0, 'f', 1) + " с");
    EXPECT_EQ(cell(0, 3), "стерео");
    EXPECT_EQ(cell(0, 4), "44100 Гц");
    EXPECT_EQ(cell(0, 5), "stereo.krd");
    EXPECT_EQ(cell(0, 6), "11025 байт");
    EXPECT_EQ(cell(1, 3), "моно");
    EXPECT_EQ(cell(1, 4), "8000 Гц");
    EXPECT_EQ(shown->encodingBox->currentText(), "АДИКМ");
    EXPECT_FALSE(shown->normalizeBox->isChecked());
    EXPECT_FALSE(shown->trimBox->isChecked());
    EXPECT_EQ(shown->trimLevel->value(), -50);
    EXPECT_FALSE(shown->trimLevel->isEnabled());
    EXPECT_TRUE(shown->besideSources->isChecked());
    EXPECT_TRUE(shown->fitLabel->text().contains("записей 3 из 32"))
        << shown->fitLabel->text().toStdString();

    ASSERT_TRUE(convertAndClose());
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "stereo.krd", "low.krd"}));
    EXPECT_EQ(column(ColNumber), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(ColTypeName), (QStringList{"АДИКМ", "АДИКМ", "АДИКМ"}));
    EXPECT_EQ(headerOf(path("stereo.krd")).sampleCount, 22050);
    EXPECT_EQ(column(ColSize)[1], "11025");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ImportDialogTest, TheUsersChoiceIsKeptForTheNextImport)
{
    const QString padded = paddedTone();
    ImportDialog *shown = pick({padded});
    ASSERT_TRUE(shown);
    shown->encodingBox->setCurrentIndex(2);
    shown->normalizeBox->setChecked(true);
    shown->trimBox->setChecked(true);
    shown->trimLevel->setValue(-40);
    // Half a second kept of a second, to whole blocks, as 16-bit samples.
    EXPECT_NEAR(cell(0, 6).section(' ', 0, 0).toInt(), 22050, 4 * SoundOverview::kBlockSize);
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
    EXPECT_EQ(header.encodingType, 2);
    EXPECT_NEAR(header.sampleCount, 11025, 100);
    EXPECT_EQ(column(ColTypeName), QStringList{"ИКМ 16"});
}

TEST_F(ImportDialogTest, ThePictureShadesWhatTrimmingCutsOff)
{
    ImportDialog *shown = pick({paddedTone()});
    ASSERT_TRUE(shown);
    const auto shaded = [shown](double share) {
        const QImage picture = shown->waveform->grab().toImage();
        const QColor top = picture.pixelColor(int(share * picture.width()), 2);
        return top.red() == top.green() && top.green() == top.blue() && top.red() < 250;
    };
    const auto loud = [shown](double share) {
        const QImage picture = shown->waveform->grab().toImage();
        const QColor middle =
            picture.pixelColor(int(share * picture.width()), picture.height() / 2 - 8);
        return middle.blue() > 2 * middle.red();
    };
    EXPECT_FALSE(shaded(0.1));
    EXPECT_FALSE(loud(0.1));
    EXPECT_TRUE(loud(0.5));

    shown->trimBox->setChecked(true);
    EXPECT_TRUE(shaded(0.1));
    EXPECT_FALSE(shaded(0.5));
    EXPECT_TRUE(shaded(0.9));
}

TEST_F(ImportDialogTest, AnExistingRecordingIsReplacedOnlyWhenTheUserAgrees)
{
    const QString sound = tone("bird.ogg", 0.5);
    const QString old = writeFile(path("bird.krd"), "old");
    ImportDialog *shown = pick({sound});
    ASSERT_TRUE(shown);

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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"long.wav"});
    EXPECT_FALSE(window->table().hasRecordings());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ImportDialogTest, TheFitTurnsRedWhenTheTableWouldNoLongerFit)
{
    addRecordings(1, window->profile().maxVolume - 2 * 528);
    ImportDialog *shown = pick({tone("s.wav", 0.03)}); // 662 samples: one page
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->fitLabel->text().endsWith("свободно 528 байт."))
        << shown->fitLabel->text().toStdString();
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
    EXPECT_EQ(shown->playingImage().size(), 44 + 2 * 11025);
    EXPECT_EQ(shown->playButton->text(), "■ Остановить");

    shown->trimBox->setChecked(true);
    EXPECT_TRUE(shown->playingImage().isNull());
    EXPECT_EQ(shown->playButton->text(), "▶ Прослушать");
}

TEST_F(ImportDialogTest, ARecordingFolderCanBeChosen)
{
    const QString out = path("out");
    QDir().mkpath(out);
    ImportDialog *shown = pick({tone("a.mp3", 0.2)});
    ASSERT_TRUE(shown);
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
    shown->intoFolder->setChecked(true);
    EXPECT_TRUE(shown->besideSources->isChecked());
    EXPECT_EQ(cell(0, 5), "a.krd");
    EXPECT_EQ(shown->sourceList->item(0, 5)->toolTip(), QDir::toNativeSeparators(path("a.krd")));
}

TEST_F(ImportDialogTest, FilesThatAreNoSoundAreNamedAndTheOthersImported)
{
    const QString text = writeFile(path("notes.wav"), "these are no sounds");
    window->ImportSounds({text});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(text)) << prompts.messages[0].text.toStdString();
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Warning);
    EXPECT_EQ(dialog(), nullptr);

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
    drop({recording("a.krd"), list, tone("d.wav", 0.1)});

    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd"}));
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->plan().sources.at(0).path, path("d.wav"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog()->allRead(); }, kWaitMs));
    ASSERT_TRUE(convertAndClose());
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd", "d.krd"}));
}

TEST_F(ImportDialogTest, NothingIsTakenDuringAnUpload)
{
    window->SetTransferState();
    drop({recording("a.krd")}, false);
    EXPECT_FALSE(window->table().hasRecordings());
}
