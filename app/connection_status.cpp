/*
 * Builds the connection label's text, its advice line and its tone for each state of the port and
 * the device. Each function returns a fresh ConnectionStatus. The alarm helper fixes the Alarm
 * tone for every state where nothing usable is on the port, while searching is Plain, a stopped
 * upload or a model mismatch is Warning, and a recognised answer for the chosen model is Good.
 */
#include "app/connection_status.h"

namespace {

ConnectionStatus alarm(const QString &text, const QString &advice)
{
    return {text, advice, ConnectionStatus::Tone::Alarm};
}

} // namespace

ConnectionStatus searchingStatus()
{
    return {QStringLiteral("Поиск устройства…"), QString(), ConnectionStatus::Tone::Plain};
}

ConnectionStatus openFailureStatus(const OpenResult &result, const QString &port)
{
    // Built once before the switch so that every alarm case can use it as advice; the InUse case
    // appends its own instruction to it.
    const QString why = openFailureText(result, port);
    switch (result.status) {
    // An open that succeeded is no failure, so it falls back to the searching status instead of an
    // alarm.
    case OpenStatus::Opened:
        return searchingStatus();
    case OpenStatus::InUse:
        return alarm(QStringLiteral("Порт занят"),
                     why + QStringLiteral(". Закройте ее и выберите порт снова."));
    case OpenStatus::NoPermission:
        return alarm(QStringLiteral("Нет доступа к порту"), why);
    case OpenStatus::Missing:
        return alarm(QStringLiteral("Порт не найден"), why);
    // Failed breaks out to the generic "not opened" alarm after the switch, with the same failure
    // text as advice.
    case OpenStatus::Failed:
        break;
    }
    return alarm(QStringLiteral("Порт не открыт"), why);
}

ConnectionStatus portGoneStatus(const QString &port)
{
    return alarm(QStringLiteral("Порт отключен"),
                 QStringLiteral("Порт %1 пропал: устройство отключено? Подключите его и выберите "
                                "порт снова.")
                     .arg(port));
}

ConnectionStatus portFailedStatus(const QString &port, const QString &error)
{
    return alarm(QStringLiteral("Порт отключен"),
                 QStringLiteral("Порт %1 перестал работать (%2): устройство отключено? Подключите "
                                "его и выберите порт снова.")
                     .arg(port, error));
}

ConnectionStatus cancelledStatus()
{
    return alarm(QStringLiteral("Порт закрыт"),
                 QStringLiteral("Устройство отменило заливку. Выберите порт снова."));
}

ConnectionStatus stoppedStatus()
{
    return {QStringLiteral("Заливка прервана"),
            QStringLiteral("Устройство получило не весь образ: залейте его снова. Если устройство "
                           "не отвечает, выключите и включите его."),
            ConnectionStatus::Tone::Warning};
}

ConnectionStatus answerStatus(DeviceAnswer answer, const QString &modelName,
                              const QString &chosenName)
{
    // An unrecognised answer is an alarm whatever model was chosen, so it is checked before the
    // model comparison.
    if (answer == DeviceAnswer::Unrecognised)
        return alarm(QStringLiteral("Устройство не опознано"),
                     QStringLiteral("Ответ не похож ни на K 3/32, ни на K 4/99: к порту "
                                    "подключено другое устройство?"));
    // A mismatch counts only when a model was chosen by hand; with chosenName empty, any
    // recognised model is reported as connected.
    if (!chosenName.isEmpty() && modelName != chosenName)
        return {QStringLiteral("Подключено устройство %1, выбрана %2").arg(modelName, chosenName),
                // "K 3/32" kept on one line
                QStringLiteral("Выберите модель %1 или «Авто».")
                    .arg(QString(modelName).replace(QLatin1Char(' '), QChar(0x00A0))),
                ConnectionStatus::Tone::Warning};
    // The two models' own ways of saying it, kept as they always were.
    if (answer == DeviceAnswer::ModePrompt)
        return {QStringLiteral("Устройство\r\nподключено"), QString(),
                ConnectionStatus::Tone::Good};
    return {QStringLiteral("Устройство подключено"), QString(), ConnectionStatus::Tone::Good};
}

ConnectionStatus silenceStatus(int32_t baudRate)
{
    const QString check =
        QStringLiteral("Проверьте, что устройство включено и подключено к этому порту.");
    // A rate of 0 marks automatic mode, where both speeds were tried, so the text names both
    // instead of one rate.
    if (baudRate == 0)
        return alarm(QStringLiteral("Устройство не отвечает"),
                     QStringLiteral("Нет ответа ни на 115200, ни на 230400 бод. ") + check);
    // With a model chosen by hand the heading names the one rate that was tried, for example
    // 115200 as "Нет ответа на 115200 бод".
    return alarm(QStringLiteral("Нет ответа на %1 бод").arg(baudRate), check);
}
