#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Names cross into Windows-1251 where the device's side keeps text: list
// files and the image's catalogue.

// The name's bytes in Windows-1251. Throws OperationError when the code
// page has no place for one of its characters; where says what the name
// was to be written into ("список", "каталог образа").
QByteArray windows1251Name(const QString &name, const QString &where);

QString fromWindows1251(QByteArrayView bytes);
