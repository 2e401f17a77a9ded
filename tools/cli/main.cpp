// soundloader-cli: the window's jobs without the window, one verb per job.
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

#include <QCoreApplication>

namespace {

// One table serves three uses: main matches the first word against name, overview() prints each
// summary, and verbNames() lists the names in this order. A new verb needs a row here and a
// function declared in verbs.h.
const Verb kVerbs[] = {
    {"build", "построить образ флеш-памяти из файлов записей", runBuild},
    {"inspect", "проверить файл образа и показать его каталог", runInspect},
    {"ports", "последовательные порты, по одному в строке", runPorts},
    {"detect", "опознать устройство на порту", runDetect},
    {"decode", "WAV-файл звука записи, как его проигрывает озвучивание", runDecode},
    {"encode", "записи из звуковых файлов любого распространенного формата", runEncode},
    {"info", "сведения о файлах записей, как их покажет таблица", runInfo},
    {"upload", "залить образ в устройство", runUpload},
};

// The verbs' names, as a mistake lists them: "build, inspect ... или upload".
QString verbNames()
{
    QStringList names;
    for (const Verb &verb : kVerbs)
        names << QLatin1String(verb.name);
    // takeLast needs at least one verb; with the eight here, the first seven are joined by commas
    // and the last follows "или".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" или ") + last;
}

QString overview()
{
    QString text = QStringLiteral("КОМАНДА --help: подробнее о команде.\n\nКоманды:");
    for (const Verb &verb : kVerbs)
        text += QStringLiteral("\n  %1  %2")
                    .arg(QLatin1String(verb.name), -8)
                    .arg(QString::fromUtf8(verb.summary));
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // A known verb is dispatched before any parsing, so its own CommandLine sees its words,
    // including --help; only a first word that names no verb reaches the line below.
    for (const Verb &verb : kVerbs)
        if (!args.isEmpty() && args.constFirst() == QLatin1String(verb.name))
            return verb.run(args.mid(1));
    CommandLine line(QStringLiteral("soundloader-cli"), overview());
    line.addArgument(QStringLiteral("КОМАНДА"), {});
    line.addArgument(QStringLiteral("ПАРАМЕТРЫ"), {}, Arity::Many);
    // With no words at all the parser is skipped, and the refusal is thrown straight into
    // runReportingErrors, which returns kExitUsage.
    if (args.isEmpty())
        return runReportingErrors([&]() -> int {
            line.refuse(QStringLiteral("не указана команда (допустимо %1)").arg(verbNames()));
        });
    // Parsing first lets --help or --version print and return kExitOk; any other parsed line has
    // an unknown first word, which the lambda refuses by throwing.
    return line.run(args, [&]() -> int {
        line.refuse(QStringLiteral("неизвестная команда %1 (допустимо %2)")
                        .arg(line.argument(QStringLiteral("КОМАНДА")), verbNames()));
    });
}
