#include "core/windows_error.h"

#include <gtest/gtest.h>

#include <windows.h>

// The words go inside the program's own sentences: "Порт COM5 перестал
// работать (Устройство не готово): ...".
TEST(WindowsErrorText, IsTheSystemsWordsWithoutTheirFullStop)
{
    for (const DWORD error : {ERROR_NOT_READY, ERROR_GEN_FAILURE, ERROR_ACCESS_DENIED}) {
        const QString text = windowsErrorText(error);
        EXPECT_FALSE(text.isEmpty()) << error;
        EXPECT_FALSE(text.endsWith(u'.')) << text.toStdString();
        EXPECT_EQ(text, text.trimmed()) << text.toStdString();
    }
    EXPECT_EQ(windowsErrorText(0x2000FFFF), "ошибка 536936447");
}
