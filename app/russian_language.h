#pragma once

#include <QLocale>
#include <QTranslator>

// The program is Russian whatever the system's language: its default locale,
// by which Qt writes sizes, dates and numbers, and Qt's own texts (buttons,
// file dialogs). Made before any window; with its end both are the system's
// again.
class RussianLanguage
{
public:
    RussianLanguage();
    ~RussianLanguage();
    RussianLanguage(const RussianLanguage &) = delete;
    RussianLanguage &operator=(const RussianLanguage &) = delete;

private:
    QLocale earlier_;
    QTranslator qtTexts_;
};
