#include "table/windows1251.h"

#include "core/operation_error.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char kWindows1251[] = "windows-1251";

} // namespace

QByteArray windows1251Name(const QString &name, const QString &where)
{
    QStringEncoder encoder(kWindows1251, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(name);
    if (encoder.hasError())
        throw OperationError(
            QStringLiteral(
                "Имя файла %1 нельзя записать в %2: в кодировке Windows-1251 нет его знаков")
                .arg(name, where));
    return bytes;
}

QString fromWindows1251(QByteArrayView bytes)
{
    QStringDecoder decoder(kWindows1251, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}
