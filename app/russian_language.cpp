/*
 * Makes Russian the default locale and installs Qt's qtbase translation if it loads; earlier_,
 * built before the body runs, brings back the former default on destruction.
 */
#include "app/russian_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

RussianLanguage::RussianLanguage()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    if (qtTexts_.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts_);
}

RussianLanguage::~RussianLanguage()
{
    QLocale::setDefault(earlier_);
}
