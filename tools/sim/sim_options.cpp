/*
 * Turns the simulator's command line into SimOptions. SimCommandLine declares each option as a
 * member registered on line, then read collects the values, checks ranges and combinations, and
 * stops at the first mistake through line.refuse. parseSimOptions runs parse before read and gives
 * nothing when parse reports that help or version was printed. decodeEscapes turns the escape
 * forms in text options into raw bytes.
 */
#include "tools/sim/sim_options.h"

#include "link/termios_speed.h"
#include "tools/common/command_line.h"

#include <cctype>
#include <limits>

// Works on the UTF-8 bytes, so non-ASCII text passes through as its UTF-8 encoding. For example,
// "a\x1B" becomes the byte 'a' followed by the single byte 0x1B. A lone trailing backslash, an
// unknown escape or \x without two hex digits gives nothing.
std::optional<QByteArray> decodeEscapes(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\\') {
            bytes += utf8[i];
            continue;
        }
        // Steps past the backslash. Reaching the end here means the backslash had nothing after
        // it.
        if (++i == utf8.size())
            return std::nullopt;
        switch (utf8[i]) {
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case '\\':
            bytes += '\\';
            break;
        case 'x': {
            // mid can return fewer than two bytes near the end, so "\x4" at the end of the text
            // fails the size check.
            const QByteArray digits = utf8.mid(i + 1, 2);
            if (digits.size() != 2 || !isxdigit(uchar(digits[0])) || !isxdigit(uchar(digits[1])))
                return std::nullopt;
            bytes += char(digits.toInt(nullptr, 16));
            // Skips the two digits; the loop's increment then moves past the last one.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return bytes;
}

namespace {

const QString kAbout = QStringLiteral(
    "Звукоимитатор на псевдотерминале: первая строка вывода — путь к терминалу.\n"
    "Отвечает только на скорости своей модели (32: 115200 бод, 99: 230400 бод).\n\n"
    "Заливка: модель 32 входит в режим загрузки по \"L\" и просит пакет NAK раз в\n"
    "секунду, модель 99 принимает пакет 0 без запроса; обе проверяют каждый пакет,\n"
    "отвечают ACK или NAK и заканчивают по 04 FB или одиночному 04. Пакеты считаются\n"
    "с 1 в порядке прихода. В ТЕКСТЕ: \\r, \\n, \\t, \\\\ и \\xHH — соответствующие байты.");

// A minute bounds the delay; a longer one only looks like a dead device.
constexpr int kMostAckDelayMs = 60000;
// Up to some thirty years, so that the time fits any clock.
constexpr double kMostSeconds = 1e9;
// The default upper bound for counts, which means no limit beyond int.
constexpr int kMost = std::numeric_limits<int>::max();

// The simulator's options, declared on its command line.
struct SimCommandLine {
    // Must come first: the option members below are initialized by calling into line, and members
    // are initialized in declaration order.
    CommandLine line{QStringLiteral("soundloader-sim"), kAbout};
    QCommandLineOption model = line.addModel(
        ModelChoice::Fixed,
        QStringLiteral("модель: 32 отвечает приглашением выбора режима, 99 — строкой версии"));
    QCommandLineOption versionLine = line.addValue(
        QStringLiteral("version-line"), QStringLiteral("ТЕКСТ"),
        QStringLiteral("строка версии модели 99 (по умолчанию \"V1.0, B8192, S1056, R99\")"));
    QCommandLineOption reply =
        line.addValue(QStringLiteral("reply"), QStringLiteral("ТЕКСТ"),
                      QStringLiteral("отвечать на запрос опознания этим текстом как есть"));
    QCommandLineOption silent =
        line.addFlag(QStringLiteral("silent"), QStringLiteral("не отвечать"));
    QCommandLineOption baud = line.addValue(
        QStringLiteral("baud"), QStringLiteral("N"),
        QStringLiteral("отвечать, только когда порт настроен на N бод, а не на скорость модели"));
    QCommandLineOption anyBaud = line.addFlag(QStringLiteral("any-baud"),
                                              QStringLiteral("отвечать на любой скорости порта"));
    QCommandLineOption link =
        line.addValue(QStringLiteral("link"), QStringLiteral("ПУТЬ"),
                      QStringLiteral("символическая ссылка на терминал (например, /dev/ttySIM0)"));
    QCommandLineOption exitAfter =
        line.addValue(QStringLiteral("exit-after-seconds"), QStringLiteral("S"),
                      QStringLiteral("завершиться через S секунд"));
    QCommandLineOption out = line.addValue(QStringLiteral("out"), QStringLiteral("ФАЙЛ"),
                                           QStringLiteral("записать принятые данные в ФАЙЛ"));
    QCommandLineOption report = line.addValue(
        QStringLiteral("report"), QStringLiteral("ФАЙЛ"),
        QStringLiteral("записать итоги заливки в ФАЙЛ (JSON: packets, naks, repeats,\n"
                       "badPackets, completed, cancelled, bytes, seconds, uploads)"));
    QCommandLineOption nakEvery = line.addValue(QStringLiteral("nak-every"), QStringLiteral("K"),
                                                QStringLiteral("отвечать NAK на каждый K-й пакет"));
    QCommandLineOption dropAck =
        line.addValue(QStringLiteral("drop-ack"), QStringLiteral("K"),
                      QStringLiteral("не отвечать на K-й пакет (ACK потерян)"));
    QCommandLineOption canAt =
        line.addValue(QStringLiteral("can-at"), QStringLiteral("K"),
                      QStringLiteral("отменить заливку (CAN) на K-м пакете"));
    QCommandLineOption silentAfter =
        line.addValue(QStringLiteral("silent-after"), QStringLiteral("K"),
                      QStringLiteral("после K пакетов больше не отвечать"));
    QCommandLineOption strayBytes =
        line.addFlag(QStringLiteral("stray-bytes"),
                     QStringLiteral("посылать лишние байты перед каждым ответом"));
    QCommandLineOption ackDelay =
        line.addValue(QStringLiteral("ack-delay-ms"), QStringLiteral("D"),
                      QStringLiteral("отвечать на пакеты с задержкой D мс"));

    // The option's value with its escapes decoded.
    QByteArray text(const QCommandLineOption &option) const
    {
        // A bad escape ends parsing in refuse, which the header says throws UsageError, so the
        // value below is read only after decoding succeeded.
        const std::optional<QByteArray> bytes = decodeEscapes(line.value(option));
        if (!bytes)
            line.refuse(QStringLiteral("неверная escape-последовательность в --%1: %2")
                            .arg(option.names().constFirst(), line.value(option)));
        return *bytes;
    }

    // An unset option gives nothing, which leaves that fault off. A set one is range-checked
    // against least..most.
    std::optional<int> count(const QCommandLineOption &option, int least, int most = kMost) const
    {
        if (!line.isSet(option))
            return std::nullopt;
        return line.integer(option, least, most);
    }

    std::optional<int32_t> lineSpeed(DeviceModel deviceModel) const
    {
        // The conflict is checked before either flag takes effect.
        if (line.isSet(anyBaud) && line.isSet(baud))
            line.refuse(QStringLiteral("--any-baud и --baud исключают друг друга"));
        if (line.isSet(anyBaud))
            return std::nullopt;
        // Without --baud the device answers only at its model's own speed.
        if (!line.isSet(baud))
            return lineSpeedOf(deviceModel);
        const int speed = line.integer(baud, 1, kMost);
        // A speed without a termios code cannot be set on the port, so lineSpeed could never
        // report it and the device would never answer.
        if (!speedCodeOf(speed))
            line.refuse(QStringLiteral("неподдерживаемая скорость %1").arg(speed));
        return speed;
    }

    UploadFaults faults() const
    {
        UploadFaults faults;
        // K counts packets from 1, so 1 is the least. silentAfter may be 0, which means no packet
        // gets an answer.
        faults.nakEvery = count(nakEvery, 1);
        faults.dropAck = count(dropAck, 1);
        faults.canAt = count(canAt, 1);
        faults.silentAfter = count(silentAfter, 0);
        // An unset delay keeps the default from UploadFaults. A set one must lie within 0..60000
        // ms.
        faults.ackDelayMs = count(ackDelay, 0, kMostAckDelayMs).value_or(faults.ackDelayMs);
        faults.strayBytes = line.isSet(strayBytes);
        return faults;
    }

    SimOptions read() const
    {
        SimOptions options;
        options.model = line.model(model);
        // Only the 99-record model reports a version line, so setting one for the other model is
        // refused.
        if (line.isSet(versionLine)) {
            if (options.model != DeviceModel::Records99)
                line.refuse(QStringLiteral("строку версии сообщает только модель 99"));
            options.versionLine = text(versionLine);
        }
        if (line.isSet(reply))
            options.reply = text(reply);
        options.silent = line.isSet(silent);
        // Both flags govern the identification answer, so they cannot be combined.
        if (options.silent && options.reply)
            line.refuse(QStringLiteral("--silent и --reply исключают друг друга"));
        options.baudRate = lineSpeed(options.model);
        options.linkPath = line.value(link);
        if (line.isSet(exitAfter))
            options.exitAfterSeconds = line.seconds(exitAfter, kMostSeconds);
        options.outPath = line.value(out);
        options.reportPath = line.value(report);
        options.faults = faults();
        return options;
    }
};

} // namespace

// Nothing means help or version was printed and the simulator should exit successfully.
std::optional<SimOptions> parseSimOptions(const QStringList &args)
{
    SimCommandLine command;
    if (!command.line.parse(args))
        return std::nullopt;
    return command.read();
}
