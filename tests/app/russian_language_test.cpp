// The window speaks Russian whatever the system's language: a minimal system
// with no language set, or a Windows in another one (tests/app/CMakeLists.txt
// runs this under the C locale too).
#include "app/localised_file_columns.h"
#include "app/russian_language.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(RussianLanguageTest, SizesDatesFileTypesAndQtsOwnButtonsAreRussian)
{
    const RussianLanguage russian;
    EXPECT_EQ(QLocale().formattedDataSize(100), "100 байты");
    EXPECT_EQ(QLocale().formattedDataSize(2048), "2,00 KiB");
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 1), QLocale::LongFormat),
              "пятница, 1 марта 2024 г.");
    // The file dialogs' column of types.
    EXPECT_EQ(QMimeDatabase().mimeTypeForName("text/plain").comment(), "Текстовый документ");
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Отмена");
}

// Qt's file model writes sizes and dates in the system's language.
TEST(RussianLanguageTest, TheFileDialogShowsSizesAndDatesInRussian)
{
    const RussianLanguage russian;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    file.close();

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    localiseFileColumns(dialog);
    dialog.setDirectory(dir.path());
    const auto *view = dialog.findChild<QTreeView *>();
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel *model = view->model();
    const QModelIndex folder = view->rootIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) == 1; }, 5000));
    EXPECT_EQ(model->index(0, 1, folder).data().toString(), "2,00 KiB");
    EXPECT_EQ(model->index(0, 3, folder).data().toString(),
              QLocale().toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
}
