/*
 * Wraps QCommandLineParser so that each tool declares its options and positional arguments, then
 * parses them and reads their values, naming every mistake in the same Russian words. Options
 * collect in options_ and reach the parser only inside parse(), after withOptionalValues() has
 * rewritten optional-value options into --name=VALUE form; those rewritten words stay in args_ for
 * inOrder(). takeArguments() then shares the positional words among the declared arguments in
 * arguments_. The readers run after parse() and throw UsageError through refuse(), which
 * runReportingErrors turns into kExitUsage, while an OperationError becomes kExitFailed.
 */
#include "tools/common/command_line.h"

#include "core/operation_error.h"
#include "tools/common/console_output.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A one-letter name takes one dash and any longer name takes two: "h" becomes "-h", "help" becomes
// "--help".
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString dashedNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << dashed(name);
    return names.join(QStringLiteral(", "));
}

// Brackets mark a word that may be absent, and dots mark one that may repeat: Optional gives
// "[X]", Many "[X...]", OneOrMore "X...".
QString argumentSynopsis(const QString &name, Arity arity)
{
    switch (arity) {
    case Arity::One:
        return name;
    case Arity::Optional:
        return QStringLiteral("[%1]").arg(name);
    case Arity::Many:
        return QStringLiteral("[%1...]").arg(name);
    case Arity::OneOrMore:
        return name + QStringLiteral("...");
    }
    return name;
}

// Rows of a two-column table; the help's later lines keep to its column.
QString table(const QList<std::pair<QString, QString>> &rows)
{
    // The right column starts at width + 4, which is two spaces of indent, the longest left text
    // and a gap of two. Newlines in a right text get the same indent so that later lines stay in
    // that column. With "-h, --help" as the longest left text (10 characters), descriptions start
    // at column 14.
    qsizetype width = 0;
    for (const auto &[left, right] : rows)
        width = std::max(width, left.size());
    QStringList lines;
    const QString indent(width + 4, u' ');
    for (const auto &[left, right] : rows)
        lines << QStringLiteral("  ") + left.leftJustified(width + 2)
                     + QString(right).replace(u'\n', u'\n' + indent);
    return lines.join(u'\n');
}

// withOptionalValues uses this so that a negative number such as "-3" after an optional-value
// option counts as its value and not as an option.
bool isNumber(const QString &word)
{
    bool number = false;
    word.toDouble(&number);
    return number;
}

} // namespace

CommandLine::CommandLine(QString command, QString about)
    : command_(std::move(command)),
      about_(std::move(about)),
      help_({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("эта справка")),
      version_(QStringLiteral("version"), QStringLiteral("версия программы"))
{
    // With this mode "-help" or "-model" means the long option rather than a cluster of one-letter
    // options.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

QCommandLineOption CommandLine::addFlag(const QString &name, const QString &help)
{
    const QCommandLineOption option(name, help);
    options_ << option;
    return option;
}

QCommandLineOption CommandLine::addValue(const QString &name, const QString &valueName,
                                         const QString &help, const QString &defaultValue)
{
    const QCommandLineOption option(name, help, valueName, defaultValue);
    options_ << option;
    return option;
}

QCommandLineOption CommandLine::addOptionalValue(const QString &name, const QString &valueName,
                                                 const QString &help, const QString &bareValue)
{
    // The option is registered like any valued one, because the parser only ever sees it in the
    // rewritten --name=VALUE form.
    const QCommandLineOption option = addValue(name, valueName, help);
    optionalValues_.append({option, bareValue});
    return option;
}

QCommandLineOption CommandLine::addModel(ModelChoice choice, const QString &help,
                                         const QString &defaultValue)
{
    return addValue(QStringLiteral("model"),
                    choice == ModelChoice::OrAuto ? QStringLiteral("32|99|auto")
                                                  : QStringLiteral("32|99"),
                    help, defaultValue);
}

void CommandLine::addArgument(const QString &name, const QString &help, Arity arity)
{
    declared_.append({name, help, arity});
}

// A refuse() in parse or in work throws out of this lambda and is caught by runReportingErrors;
// when parse returns false for help or version, the result is kExitOk.
int CommandLine::run(const QStringList &args, const std::function<int()> &work)
{
    return runReportingErrors([&] { return parse(args) ? work() : kExitOk; });
}

bool CommandLine::parse(const QStringList &args)
{
    // Options go to the parser only here, so every add* call must come before parse.
    args_ = withOptionalValues(args);
    parser_.addOptions(options_);
    parser_.addOption(help_);
    parser_.addOption(version_);
    // The parser expects the program name first, so command_ is put in front of the words.
    if (!parser_.parse(QStringList{command_} + args_))
        refuse(parserProblem(args_));
    if (parser_.isSet(help_)) {
        printOut(helpText());
        return false;
    }
    if (parser_.isSet(version_)) {
        // section keeps only the first word, so "soundloader-cli build" prints "soundloader-cli"
        // with the version.
        printOut(command_.section(u' ', 0, 0) + QStringLiteral(" " SOUNDLOADER_VERSION));
        return false;
    }
    takeArguments();
    return true;
}

// The parser's own texts are English; its mistakes are named here again.
QString CommandLine::parserProblem(const QStringList &args) const
{
    // The checks run in this order: an unknown option, then a valued option that is the last word
    // and so has no value, then a value attached with '=' to a flag. When none of them applies,
    // the parser's own English text is used.
    if (!parser_.unknownOptionNames().isEmpty())
        return QStringLiteral("неизвестный параметр ") + dashed(parser_.unknownOptionNames()[0]);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(u'-'))
            continue;
        // For "--trim=5" the name is "trim=5", so takesValue does not match it here; the '=' check
        // below tests "trim".
        const QString name = arg.sliced(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
        if (takesValue(name) && i + 1 == args.size())
            return QStringLiteral("не указано значение параметра ") + arg;
        if (name.contains(u'=') && !takesValue(name.section(u'=', 0, 0)))
            return QStringLiteral("параметр %1 не принимает значения")
                .arg(dashed(name.section(u'=', 0, 0)));
    }
    return parser_.errorText();
}

// QCommandLineParser has no option whose value may be left out: each one
// given is written here as --name=VALUE, with the word after it when that
// word is meant as its value, else with its bare value.
QStringList CommandLine::withOptionalValues(const QStringList &args) const
{
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // All words from "--" on are copied as they are, so none of them is read as an option.
        if (arg == QStringLiteral("--")) {
            words += args.sliced(i);
            break;
        }
        // A lone "-" is not an option.
        const bool option = arg.size() > 1 && arg.startsWith(u'-');
        const QString name =
            option ? arg.sliced(arg.startsWith(QStringLiteral("--")) ? 2 : 1) : QString();
        const OptionalValue *optional = option ? optionalValueNamed(name) : nullptr;
        if (!optional) {
            words << arg;
            // Another option's value stays its value, whatever it looks like.
            if (option && takesValue(name) && i + 1 < args.size())
                words << args[++i];
            continue;
        }
        // With bare value B: "--trim -5 f" becomes "--trim=-5 f", "--trim --x" becomes "--trim=B
        // --x", and "--trim song.wav", when song.wav exists, becomes "--trim=B song.wav". When
        // --trim is the last word it also becomes "--trim=B".
        QString value = optional->bareValue;
        if (i + 1 < args.size()) {
            const QString &next = args[i + 1];
            const bool nextIsOption = next.startsWith(u'-') && !isNumber(next);
            if (!nextIsOption && !QFileInfo::exists(next)) {
                value = next;
                ++i;
            }
        }
        words << arg + u'=' + value;
    }
    return words;
}

const CommandLine::OptionalValue *CommandLine::optionalValueNamed(const QString &name) const
{
    for (const OptionalValue &optional : optionalValues_)
        if (optional.option.names().contains(name))
            return &optional;
    return nullptr;
}

void CommandLine::takeArguments()
{
    // The words are handed out in declaration order. A single-word argument takes at most one
    // word, and Many or OneOrMore takes all that remain. Example: with A (One) and B (Optional)
    // declared and the words x y z, A gets x, B gets y, and z is refused as extra.
    QStringList words = parser_.positionalArguments();
    for (const Argument &argument : declared_) {
        const bool needed = argument.arity == Arity::One || argument.arity == Arity::OneOrMore;
        // Optional and Many arguments take no word when none remain and are stored as empty lists.
        if (needed && words.isEmpty())
            refuse(QStringLiteral("не указан параметр ") + argument.name);
        const bool several = argument.arity == Arity::Many || argument.arity == Arity::OneOrMore;
        const qsizetype count = several ? words.size() : std::min<qsizetype>(1, words.size());
        arguments_[argument.name] = words.mid(0, count);
        words.remove(0, count);
    }
    if (!words.isEmpty())
        refuse(QStringLiteral("лишний параметр ") + words.constFirst());
}

// The name is compared with every name of each option, and an empty valueName marks a flag. A raw
// "name=value" word never matches.
bool CommandLine::takesValue(const QString &name) const
{
    return std::any_of(options_.begin(), options_.end(), [&](const QCommandLineOption &option) {
        return option.names().contains(name) && !option.valueName().isEmpty();
    });
}

bool CommandLine::isSet(const QCommandLineOption &option) const
{
    return parser_.isSet(option);
}

QString CommandLine::value(const QCommandLineOption &option) const
{
    return parser_.value(option);
}

// An empty value counts as missing, so an option given as "" is refused, and so is one that was
// not given and has no default.
QString CommandLine::required(const QCommandLineOption &option) const
{
    QString given = value(option);
    if (given.isEmpty())
        refuse(QStringLiteral("не указан параметр ") + dashed(option.names().constLast()));
    return given;
}

double CommandLine::seconds(const QCommandLineOption &option, double most) const
{
    const QString need = QStringLiteral("нужно число секунд больше 0 и до %1").arg(most);
    const double number = numberOf(option, need);
    // Writing the test as !(...) also refuses NaN.
    if (!(number > 0 && number <= most))
        refuseValue(option, need);
    return number;
}

int CommandLine::integer(const QCommandLineOption &option, int least, int most) const
{
    const QString need = QStringLiteral("нужно целое число от %1 до %2").arg(least).arg(most);
    // The numberOf call is kept only for its refusal of a word that is not a number; toInt then
    // refuses a fraction such as "2.5". Both refusals use the same need text.
    numberOf(option, need);
    bool whole = false;
    const int number = value(option).toInt(&whole);
    if (!whole || number < least || number > most)
        refuseValue(option, need);
    return number;
}

double CommandLine::decibels(const QCommandLineOption &option, double least) const
{
    const QString need = QStringLiteral("нужно отрицательное число дБ, не ниже %1").arg(least);
    const double number = numberOf(option, need);
    // Zero is outside the range: with least -60, "-60" passes and "0" is refused.
    if (!(number >= least && number < 0))
        refuseValue(option, need);
    return number;
}

double CommandLine::number(const QCommandLineOption &option, double least, double most) const
{
    const QString need = QStringLiteral("нужно число от %1 до %2").arg(least).arg(most);
    const double number = numberOf(option, need);
    if (!(number >= least && number <= most))
        refuseValue(option, need);
    return number;
}

double CommandLine::time(const QCommandLineOption &option) const
{
    // The pattern has optional whole minutes and seconds with an optional fraction. "1:02.5" gives
    // 62.5 and "12.5" gives 12.5. "1:75" is refused because seconds after minutes must be under
    // 60, while "75" alone is accepted. A sign never matches.
    static const QRegularExpression moment(QStringLiteral(R"(^(?:(\d+):)?(\d+(?:\.\d+)?)$)"));
    const QRegularExpressionMatch parts = moment.match(givenValue(option));
    const bool minutes = parts.hasCaptured(1);
    const double seconds = parts.captured(2).toDouble();
    if (!parts.hasMatch() || (minutes && seconds >= 60))
        refuseValue(option, QStringLiteral("нужно время в секундах, 12.5, или в минутах и "
                                           "секундах, 1:02.5"));
    return parts.captured(1).toDouble() * 60 + seconds;
}

QString CommandLine::givenValue(const QCommandLineOption &option) const
{
    QString given = value(option);
    // isSet tells an option given with an empty value apart from one that was not given at all.
    if (given.isEmpty())
        refuse((isSet(option) ? QStringLiteral("не указано значение параметра ")
                              : QStringLiteral("не указан параметр "))
               + dashed(option.names().constLast()));
    return given;
}

double CommandLine::numberOf(const QCommandLineOption &option, const QString &need) const
{
    bool number = false;
    const double read = givenValue(option).toDouble(&number);
    // isfinite refuses an infinite or NaN result that a successful parse may still yield.
    if (!number || !std::isfinite(read))
        refuseValue(option, need);
    return read;
}

void CommandLine::refuseValue(const QCommandLineOption &option, const QString &need) const
{
    refuse(QStringLiteral("неверное значение %1: %2 (%3)")
               .arg(dashed(option.names().constLast()), value(option), need));
}

DeviceModel CommandLine::model(const QCommandLineOption &option) const
{
    const std::optional<DeviceModel> named = deviceModelNamed(required(option));
    if (!named)
        refuse(QStringLiteral("неизвестная модель %1 (допустимо 32 или 99)").arg(value(option)));
    return *named;
}

std::optional<DeviceModel> CommandLine::modelOrAuto(const QCommandLineOption &option) const
{
    // "auto" is tested before required(), so an empty value still gets required's refusal.
    if (value(option) == QStringLiteral("auto"))
        return std::nullopt;
    const std::optional<DeviceModel> named = deviceModelNamed(required(option));
    if (!named)
        refuse(
            QStringLiteral("неизвестная модель %1 (допустимо 32, 99 или auto)").arg(value(option)));
    return named;
}

QString CommandLine::argument(const QString &name) const
{
    const QStringList words = arguments_.value(name);
    return words.isEmpty() ? QString() : words.constFirst();
}

QStringList CommandLine::arguments(const QString &name) const
{
    return arguments_.value(name);
}

QList<GivenWord> CommandLine::inOrder(const QCommandLineOption &option) const
{
    QList<GivenWord> words;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args_.size(); ++i) {
        const QString &arg = args_[i];
        // This walks args_ as rewritten, so optional-value options appear as --name=VALUE, and
        // every word after "--" is positional. Example: with --list taking a value, "a --list b c"
        // gives {false,a}, {true,b}, {false,c}.
        if (!optionsEnded && arg == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (optionsEnded || !arg.startsWith(u'-') || arg == QStringLiteral("-")) {
            words.append({false, arg});
        } else {
            const QString word = arg.sliced(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
            const QString name = word.section(u'=', 0, 0);
            QString given = word.section(u'=', 1);
            // A valued option written as two words takes the next word; args_.value() gives an
            // empty value when there is no next word.
            if (takesValue(name) && !word.contains(u'='))
                given = args_.value(++i);
            // The values of other options are skipped; only this option's values and the
            // positional words are kept.
            if (option.names().contains(name))
                words.append({true, given});
        }
    }
    return words;
}

void CommandLine::refuse(const QString &problem) const
{
    // %1 is used twice, so the command appears both as the prefix and in the --help hint.
    throw UsageError(
        QStringLiteral("%1: %2\n%3\nПодробнее: %1 --help").arg(command_, problem, usageLine()));
}

QString CommandLine::usageLine() const
{
    QStringList words{QStringLiteral("Использование:"), command_};
    // Only the tool's own options count here; --help and --version alone do not add "[ПАРАМЕТРЫ]".
    if (!options_.isEmpty())
        words << QStringLiteral("[ПАРАМЕТРЫ]");
    for (const Argument &argument : declared_)
        words << argumentSynopsis(argument.name, argument.arity);
    return words.join(u' ');
}

QString CommandLine::helpText() const
{
    QList<std::pair<QString, QString>> rows;
    for (const Argument &argument : declared_)
        if (!argument.help.isEmpty())
            rows.append({argument.name, argument.help});
    for (const QCommandLineOption &option : options_ + QList{help_, version_}) {
        QString left = dashedNames(option);
        // An optional-value option shows its value in brackets, as "--trim [X]", and a valued
        // option shows it bare.
        if (optionalValueNamed(option.names().constFirst()))
            left += QStringLiteral(" [%1]").arg(option.valueName());
        else if (!option.valueName().isEmpty())
            left += u' ' + option.valueName();
        rows.append({left, option.description()});
    }
    // An argument without help text is left out of the table but still appears in the usage line.
    return usageLine() + u'\n' + about_ + QStringLiteral("\n\n") + table(rows);
}

std::optional<DeviceModel> deviceModelNamed(const QString &value)
{
    if (value == QStringLiteral("32"))
        return DeviceModel::Records32;
    if (value == QStringLiteral("99"))
        return DeviceModel::Records99;
    return std::nullopt;
}

int runReportingErrors(const std::function<int()> &work)
{
    // Only these two error types are turned into statuses; any other exception passes on out of
    // this function.
    try {
        return work();
    } catch (const UsageError &error) {
        printError(error.text());
        return kExitUsage;
    } catch (const OperationError &error) {
        printError(error.message());
        return kExitFailed;
    }
}
