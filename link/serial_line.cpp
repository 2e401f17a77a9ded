/*
 * Changes only the speed of an open port, and words an open failure for the user.
 */
#include "link/serial_line.h"

bool setLineSpeed(SerialLine &line, int32_t baudRate)
{
    LineSettings settings;
    // Reading first keeps byte size, parity and stop bits as the port has them; with no port open
    // this fails and nothing is set.
    if (!line.getSettings(settings))
        return false;
    settings.baudRate = baudRate;
    return line.setSettings(settings);
}

QString openFailureText(const OpenResult &result, const QString &port)
{
    switch (result.status) {
    case OpenStatus::Opened:
        return {};
    case OpenStatus::InUse:
        return QStringLiteral("Порт %1 занят другой программой").arg(port);
    case OpenStatus::NoPermission:
        return QStringLiteral("Нет доступа к порту %1: %2").arg(port, result.detail);
    case OpenStatus::Missing:
        return QStringLiteral("Порт %1 не найден: устройство отключено?").arg(port);
    case OpenStatus::Failed:
        break;
    }
    return QStringLiteral("Не удалось открыть порт %1: %2").arg(port, result.detail);
}
