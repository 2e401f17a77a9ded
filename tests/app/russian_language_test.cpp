// The window speaks Russian whatever the system's language: a minimal system
// with no language set, or a Windows in another one (tests/app/CMakeLists.txt
// runs this under the C locale too).
#include "app/russian_language.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>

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
