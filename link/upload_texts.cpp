/*
 * Builds the upload's user-facing messages as fixed strings, some filled with numbers or with the
 * port's own error text. watchdogFailureText picks one of three messages from a TransferTally, and
 * lineFailureText wraps whatever the port reported.
 */
#include "link/upload_texts.h"

#include "link/upload_transfer.h"

QString deviceNotReadyText()
{
    return QStringLiteral("Устройство не готово");
}

QString uploadCompletedText()
{
    return QStringLiteral("Заливка завершена");
}

QString uploadCancelledText()
{
    return QStringLiteral("Заливка завершилась неудачей");
}

QString uploadedText(int percent)
{
    return QStringLiteral("Залито %1 %").arg(percent);
}

QString watchdogFailureText(const TransferTally &tally)
{
    // No data packet went out, so the device never answered at all, and the message names neither
    // a packet nor resends.
    if (tally.packetsSent == 0)
        return QStringLiteral("Устройство выключено или выбран другой порт");
    // The packet is named by the count sent against the file's total, e.g. 3 of 10 when
    // packetsSent is 3 and packetCount 10; the last one sent is the one left unacknowledged.
    const QString packet =
        QStringLiteral("пакет %1 из %2").arg(tally.packetsSent).arg(tally.packetCount);
    // Resends asked for and never taken point at the line; silence, at the
    // device or its cable.
    const QString reason =
        tally.resendsOfLast > 0
            ? QStringLiteral("Устройство не приняло %1, повторов: %2. Помехи на линии? Проверьте "
                             "кабель и повторите заливку.")
                  .arg(packet)
                  .arg(tally.resendsOfLast)
            : QStringLiteral("Устройство не подтвердило %1 и замолчало. Проверьте кабель и питание "
                             "устройства и повторите заливку.")
                  .arg(packet);
    return QStringLiteral("Сбой передачи\n") + reason;
}

QString lineFailureText(const QString &lineError)
{
    // An empty lineError means the port gave no words of its own, so a generic phrase stands in;
    // otherwise its text goes in parentheses.
    const QString failure = lineError.isEmpty()
                                ? QStringLiteral("Порт не принял данные")
                                : QStringLiteral("Порт перестал работать (%1)").arg(lineError);
    return QStringLiteral("Сбой передачи\n%1: устройство отключено? Подключите его, выберите "
                          "порт снова и повторите заливку.")
        .arg(failure);
}
