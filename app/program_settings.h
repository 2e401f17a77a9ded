#pragma once

#include <QSettings>

// What the program keeps between runs, in the platform's place for it: a
// file under ~/.config on Linux, the registry on Windows.
class ProgramSettings : public QSettings
{
public:
    ProgramSettings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("soundloader"),
                    QStringLiteral("soundloader"))
    {}
};
