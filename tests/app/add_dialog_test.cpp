// Names typed into the real add dialog, with the window's real prompts: Qt's
// own file dialog and message boxes, driven as a user would.
#include "app/tfmain.h"
#include "tests/support/recording_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers the modal dialogs as they come up: types the names into the file
// dialog and presses Enter; notes each message box's text and presses the
// next of its answers.
class DialogUser
{
public:
    DialogUser(const QString &typed, QList<QMessageBox::StandardButton> answers)
        : typed_(typed),
          answers_(std::move(answers))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerModalDialog(); });
        timer_.start(20);
    }

    QStringList boxes;
    QStringList foreignBoxes; // boxes not shown by the window's prompts
    QSet<QString> fontFamilies;
    // The file dialog's filters, and the one it opened with.
    QStringList filters;
    QString openedWithFilter;
    // Chosen from the list of filters before the names are typed.
    QString filterToChoose;

private:
    void answerModalDialog()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal)
            fontFamilies.insert(modal->font().family());
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!field)
                return;
            if (typedInto_ == dialog) {
                if (!foreignBoxes.isEmpty())
                    dialog->reject(); // Qt's own box left it open
                return;
            }
            typedInto_ = dialog;
            filters = dialog->nameFilters();
            openedWithFilter = dialog->selectedNameFilter();
            if (!filterToChoose.isEmpty()) {
                auto *list = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                list->setCurrentIndex(list->findText(filterToChoose));
            }
            QApplication::setActiveWindow(dialog);
            field->setFocus();
            QTest::keyClicks(field, typed_);
            // Later: the boxes the Enter brings up are answered from the timer meanwhile.
            QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            (box->windowTitle() == QStringLiteral("Ошибка") ? boxes : foreignBoxes) << box->text();
            const QMessageBox::StandardButton answer =
                answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
            box->button(answer)->click();
        }
    }

    QString typed_;
    QWidget *typedInto_ = nullptr;
    QList<QMessageBox::StandardButton> answers_;
    QTimer timer_;
};

class AddDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeRecording(dir.filePath("a.krd"), {1000, 2000, 2500, 0, {}});
        writeRecording(dir.filePath("b.krd"), {1000, 2000, 2500, 0, {}});
        window = std::make_unique<TFmain>();
        window->OD.folder = dir.path();
    }

    QStringList paths() const
    {
        QStringList cells;
        for (int row = 1; row < window->table().rowCount(); ++row)
            cells << window->table().cell(row, ColPath);
        return cells;
    }

    QString missing(const QString &name) const
    {
        return "Файл " + dir.filePath(name) + " не найден";
    }

    QTemporaryDir dir;
    std::unique_ptr<TFmain> window;
};

} // namespace

// Every name typed reaches the adding: a missing one gets the window's own
// warning, whose OK goes on and whose Cancel stops.
TEST_F(AddDialogTest, EveryNameTypedReachesTheAddingAndAMissingOneIsReported)
{
    const struct {
        QString typed;
        QList<QMessageBox::StandardButton> answers;
        QStringList warnings;
        QStringList added;
    } cases[] = {
        {R"("a.krd" "missing.krd" "b.krd")",
         {QMessageBox::Ok},
         {missing("missing.krd")},
         {dir.filePath("a.krd"), dir.filePath("b.krd")}},
        {"missing.krd", {QMessageBox::Ok}, {missing("missing.krd")}, {}},
        {R"("gone.krd" "a.krd")", {QMessageBox::Cancel}, {missing("gone.krd")}, {}},
        {R"("b.krd" "a.krd")", {}, {}, {dir.filePath("b.krd"), dir.filePath("a.krd")}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.typed.toStdString());
        window->B_delallClick();
        DialogUser user(test.typed, test.answers);
        window->B_addClick();
        EXPECT_EQ(user.boxes, test.warnings);
        EXPECT_EQ(user.foreignBoxes, QStringList());
        EXPECT_EQ(paths(), test.added);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(user.fontFamilies, QSet<QString>{window->font().family()});
    }
}

// The dialog offers every file the program takes first, then recordings,
// then sounds, and opens with the filter the user last chose.
TEST_F(AddDialogTest, TheFilterLastChosenIsChosenAgain)
{
    {
        DialogUser user("a.krd", {});
        window->B_addClick();
        ASSERT_EQ(user.filters.size(), 3);
        EXPECT_TRUE(user.filters[0].startsWith("Записи и звуковые файлы (*.krd *.wav "));
        EXPECT_EQ(user.filters[1], "Записи (*.krd)");
        EXPECT_TRUE(user.filters[2].startsWith("Звуковые файлы (*.wav "));
        EXPECT_EQ(user.openedWithFilter, user.filters[0]);
    }
    {
        DialogUser user("b.krd", {});
        user.filterToChoose = "Записи (*.krd)";
        window->B_addClick();
    }
    EXPECT_EQ(paths(), (QStringList{dir.filePath("a.krd"), dir.filePath("b.krd")}));
    window = std::make_unique<TFmain>();
    DialogUser user("a.krd", {});
    window->B_addClick();
    EXPECT_EQ(user.openedWithFilter, "Записи (*.krd)");
}
