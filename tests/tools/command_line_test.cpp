// The command line every tool shares: what it takes, what it names as a
// mistake, and the order of words where order matters.
#include "tools/common/command_line.h"

#include "core/operation_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A verb shaped like the CLI's: a required value, a model, a flag, a list
// option and files after an output name.
struct SampleVerb {
    // The usage line and the error prefix take this name, tool verb, as the expected texts show.
    CommandLine line{QStringLiteral("tool verb"), QStringLiteral("Делает пробное дело.")};
    // Members are initialised in declaration order, so line exists before each add call that uses
    // it.
    QCommandLineOption port =
        line.addValue(QStringLiteral("port"), QStringLiteral("ИМЯ"), QStringLiteral("порт"));
    // OrAuto lets the option take auto besides 32 and 99, and the help writes the choices as
    // 32|99|auto.
    QCommandLineOption model =
        line.addModel(ModelChoice::OrAuto, QStringLiteral("модель"), QStringLiteral("auto"));
    QCommandLineOption json = line.addFlag(QStringLiteral("json"), QStringLiteral("JSON"));
    QCommandLineOption list =
        line.addValue(QStringLiteral("list"), QStringLiteral("СПИСОК"), QStringLiteral("список"));

    SampleVerb()
    {
        // ВЫХОД is one required word and ФАЙЛ takes any number of words after it. The usage line
        // writes them as ВЫХОД [ФАЙЛ...].
        line.addArgument(QStringLiteral("ВЫХОД"), QStringLiteral("куда"));
        line.addArgument(QStringLiteral("ФАЙЛ"), {}, Arity::Many);
    }

    // The usage mistake's first line, empty when args are right.
    QString problemOf(const QStringList &args)
    {
        // The three checks run in this order: a parse mistake is named before a missing --port,
        // and that before a bad model. Only the first line of the error is kept, because the rest
        // is usage text.
        try {
            line.parse(args);
            line.required(port);
            line.modelOrAuto(model);
            return {};
        } catch (const UsageError &error) {
            return error.text().section(u'\n', 0, 0);
        }
    }
};

TEST(CommandLineTest, NamesEachMistake)
{
    // An empty problem means the words were accepted. --port=p and --port p are equivalent, an
    // unknown single-dash word is named as typed, and a flag given a value with = is refused.
    const struct {
        QStringList args;
        QString problem;
    } cases[] = {
        {{"--port", "p", "out"}, ""},
        {{"--port=p", "--model", "99", "out", "a", "b"}, ""},
        {{"--port", "p", "--frob", "out"}, "tool verb: неизвестный параметр --frob"},
        {{"--port", "p", "-x", "out"}, "tool verb: неизвестный параметр -x"},
        {{"out", "--port"}, "tool verb: не указано значение параметра --port"},
        {{"--port", "p", "--json=1", "out"}, "tool verb: параметр --json не принимает значения"},
        {{"--port", "p"}, "tool verb: не указан параметр ВЫХОД"},
        {{"out"}, "tool verb: не указан параметр --port"},
        {{"--port", "p", "--model", "50", "out"},
         "tool verb: неизвестная модель 50 (допустимо 32, 99 или auto)"},
    };
    // A fresh verb for each case keeps values parsed in one case from being seen by the next.
    for (const auto &c : cases) {
        SampleVerb verb;
        EXPECT_EQ(verb.problemOf(c.args).toStdString(), c.problem.toStdString())
            << c.args.join(u' ').toStdString();
    }
}

TEST(CommandLineTest, AMistakeShowsTheUsageAndPointsToHelp)
{
    SampleVerb verb;
    try {
        verb.line.parse({"--frob"});
        FAIL() << "--frob was taken";
    } catch (const UsageError &error) {
        // The lines after the first are the usage line and a pointer to --help, with [ПАРАМЕТРЫ]
        // standing for all options.
        EXPECT_EQ(error.text().section(u'\n', 1).toStdString(),
                  "Использование: tool verb [ПАРАМЕТРЫ] ВЫХОД [ФАЙЛ...]\n"
                  "Подробнее: tool verb --help");
    }
}

TEST(CommandLineTest, StrayWordsAreRefusedNotTaken)
{
    CommandLine line(QStringLiteral("tool"), {});
    line.addArgument(QStringLiteral("ПАПКА"), {});
    // Words beyond the declared positional arguments throw rather than being dropped, even when no
    // argument is declared.
    EXPECT_THROW(line.parse({"a", "b"}), UsageError);
    CommandLine none(QStringLiteral("tool"), {});
    EXPECT_THROW(none.parse({"a"}), UsageError);
}

TEST(CommandLineTest, HelpAndVersionEndTheCommandBeforeItsWork)
{
    for (const char *asked : {"--help", "-h", "--version"}) {
        SampleVerb verb;
        int worked = 0;
        // The work lambda counts its calls. A count of zero shows that help and version returned
        // kExitOk without running the work.
        EXPECT_EQ(verb.line.run({asked}, [&] { return ++worked; }), kExitOk);
        EXPECT_EQ(worked, 0) << asked;
    }
}

TEST(CommandLineTest, RunReturnsTheStatusOfWhatHappened)
{
    SampleVerb verb;
    // A parse mistake gives kExitUsage and an OperationError from the work gives kExitFailed. A
    // UsageError raised inside the work, here by required() on a missing --port, also gives
    // kExitUsage.
    EXPECT_EQ(verb.line.run({"--frob"}, [] { return kExitOk; }), kExitUsage);
    SampleVerb failing;
    EXPECT_EQ(failing.line.run({"--port", "p", "out"},
                               [&]() -> int { throw OperationError(QStringLiteral("нет")); }),
              kExitFailed);
    SampleVerb refused;
    EXPECT_EQ(refused.line.run({"out"}, [&] { return refused.line.required(refused.port).size(); }),
              kExitUsage);
}

TEST(CommandLineTest, HelpListsArgumentsAndOptions)
{
    SampleVerb verb;
    const QString help = verb.line.helpText();
    // Help opens with the usage line, the description and a blank line. Each option and argument
    // sits on a row starting with two spaces, and -h, --help and --version appear although the
    // verb never adds them.
    EXPECT_TRUE(help.startsWith("Использование: tool verb [ПАРАМЕТРЫ] ВЫХОД [ФАЙЛ...]\n"
                                "Делает пробное дело.\n\n"));
    for (const char *row : {"\n  ВЫХОД ", "\n  --port ИМЯ ", "\n  --model 32|99|auto ",
                            "\n  -h, --help ", "\n  --version "})
        EXPECT_TRUE(help.contains(QString::fromUtf8(row))) << row;
}

TEST(CommandLineTest, KeepsTheOrderOfFilesAndListOptions)
{
    SampleVerb verb;
    ASSERT_TRUE(verb.line.parse(
        {"out", "--list", "l1", "a", "--json", "--port", "p", "--list=l2", "b", "--", "--c"}));
    QStringList order;
    // inOrder merges positional words with the given option's values in command-line order, and
    // fromOption marks the option's values. arguments(ФАЙЛ) leaves out the first word, which
    // filled ВЫХОД.
    for (const GivenWord &word : verb.line.inOrder(verb.list))
        order << (word.fromOption ? "list:" : "") + word.value;
    EXPECT_EQ(order, QStringList({"out", "list:l1", "a", "list:l2", "b", "--c"}));
    EXPECT_EQ(verb.line.arguments(QStringLiteral("ФАЙЛ")), QStringList({"a", "b", "--c"}));
}

TEST(CommandLineTest, ReadsNumbersWithinTheirRange)
{
    CommandLine line(QStringLiteral("tool"), {});
    const QCommandLineOption wait =
        line.addValue(QStringLiteral("wait"), QStringLiteral("С"), {}, QStringLiteral("6"));
    const QCommandLineOption count =
        line.addValue(QStringLiteral("count"), QStringLiteral("N"), {});
    ASSERT_TRUE(line.parse({"--count", "3"}));
    // wait is not given, so its default 6 is read and must fit under the maximum of 10. With a
    // maximum of 5 the same default is refused.
    EXPECT_EQ(line.seconds(wait, 10), 6);
    // 3 lies inside 1..3 but outside 4..9.
    EXPECT_EQ(line.integer(count, 1, 3), 3);
    EXPECT_THROW(line.integer(count, 4, 9), UsageError);
    EXPECT_THROW(line.seconds(wait, 5), UsageError);
    CommandLine bad(QStringLiteral("tool"), {});
    const QCommandLineOption badWait =
        bad.addValue(QStringLiteral("wait"), QStringLiteral("С"), {});
    ASSERT_TRUE(bad.parse({"--wait", "nan"}));
    // nan is refused as a number of seconds.
    EXPECT_THROW(bad.seconds(badWait, 10), UsageError);
}

// Every number is read alike: a word that is no number, out of range or
// missing is named with the option and what it wants.
TEST(CommandLineTest, NamesAWrongNumberWithWhatItWants)
{
    // An empty value after = is named as a missing value, not a wrong one. A fraction is refused
    // where an integer is wanted. A level must be below zero, no lower than -120 and finite.
    const struct {
        QStringList args;
        QString problem;
    } cases[] = {
        {{"--wait", "abc"}, "неверное значение --wait: abc (нужно число секунд больше 0 и до 10)"},
        {{"--wait=-5"}, "неверное значение --wait: -5 (нужно число секунд больше 0 и до 10)"},
        {{"--wait="}, "не указано значение параметра --wait"},
        {{"--count", "2.5"}, "неверное значение --count: 2.5 (нужно целое число от 1 до 3)"},
        {{"--count", "x"}, "неверное значение --count: x (нужно целое число от 1 до 3)"},
        {{"--level=0"},
         "неверное значение --level: 0 (нужно отрицательное число дБ, не ниже -120)"},
        {{"--level=-121"},
         "неверное значение --level: -121 (нужно отрицательное число дБ, не ниже -120)"},
        {{"--level=inf"},
         "неверное значение --level: inf (нужно отрицательное число дБ, не ниже -120)"},
    };
    // Each case builds a fresh line where every default is valid, so only the value given in the
    // case can make a reader throw. The three readers run in order and the first throw is kept.
    for (const auto &c : cases) {
        CommandLine line(QStringLiteral("tool"), {});
        const QCommandLineOption wait =
            line.addValue(QStringLiteral("wait"), QStringLiteral("С"), {}, QStringLiteral("6"));
        const QCommandLineOption count =
            line.addValue(QStringLiteral("count"), QStringLiteral("N"), {}, QStringLiteral("1"));
        const QCommandLineOption level =
            line.addValue(QStringLiteral("level"), QStringLiteral("ДБ"), {}, QStringLiteral("-50"));
        QString problem;
        try {
            line.parse(c.args);
            line.seconds(wait, 10);
            line.integer(count, 1, 3);
            line.decibels(level, -120);
        } catch (const UsageError &error) {
            problem = error.text().section(u'\n', 0, 0);
        }
        // Every message carries the line's name and a colon before the problem.
        EXPECT_EQ(problem.toStdString(), ("tool: " + c.problem).toStdString())
            << c.args.join(u' ').toStdString();
    }
}

// An option whose value may be left out takes the next word as its value
// unless that word is an option or a file that exists: a wrong value is
// named as one, not taken for a file.
TEST(CommandLineTest, AnOptionalValueTakesTheNextWordUnlessItIsAFileOrAnOption)
{
    QTemporaryDir dir;
    const QString sound = QDir(dir.path()).filePath(QStringLiteral("sound.wav"));
    // The file must exist on disk, because only an existing file stops --level from taking the
    // next word.
    QFile(sound).open(QIODevice::WriteOnly);
    const struct {
        QStringList args;
        QString level;     // the value read, empty when none was given
        QStringList files; // the positional words
    } cases[] = {
        {{"--level", sound}, "-50", {sound}},
        {{sound, "--level"}, "-50", {sound}},
        {{"--level", "-40", sound}, "-40", {sound}},
        {{"--level", "abc", sound}, "abc", {sound}},
        {{"--level=-30", sound}, "-30", {sound}},
        {{"-level", "-20", sound}, "-20", {sound}},
        {{"--level", "--json", sound}, "-50", {sound}},
        {{"--list", "--level", sound}, "", {sound}}, // --list's value, whatever it looks like
        {{"--", "--level", "-40"}, "", {"--level", "-40"}},
        {{sound}, "", {sound}},
    };
    // In the table, a following existing file or option, or no following word, leaves --level set
    // with its default -50. -40, and even abc, are taken as values, and a single dash works like
    // the long form. --list consumes --level as its own value, and words after -- are all files.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        CommandLine line(QStringLiteral("tool"), {});
        const QCommandLineOption level = line.addOptionalValue(
            QStringLiteral("level"), QStringLiteral("ДБ"), {}, QStringLiteral("-50"));
        line.addFlag(QStringLiteral("json"), {});
        const QCommandLineOption list =
            line.addValue(QStringLiteral("list"), QStringLiteral("СПИСОК"), {});
        line.addArgument(QStringLiteral("ФАЙЛ"), {}, Arity::Many);
        ASSERT_TRUE(line.parse(c.args));
        // value() is empty when the option is absent, despite its default. The default is read
        // only when --level is given without a value.
        EXPECT_EQ(line.isSet(level), !c.level.isEmpty());
        EXPECT_EQ(line.value(level), c.level);
        EXPECT_EQ(line.arguments(QStringLiteral("ФАЙЛ")), c.files);
    }

    CommandLine line(QStringLiteral("tool"), {});
    const QCommandLineOption level =
        line.addOptionalValue(QStringLiteral("level"), QStringLiteral("ДБ"),
                              QStringLiteral("порог"), QStringLiteral("-50"));
    line.addArgument(QStringLiteral("ФАЙЛ"), {}, Arity::Many);
    // abc is taken as the value because no file of that name exists, and decibels then names it as
    // a wrong number.
    ASSERT_TRUE(line.parse({"--level", "abc", sound}));
    try {
        line.decibels(level, -120);
        FAIL() << "abc was taken";
    } catch (const UsageError &error) {
        EXPECT_TRUE(error.text().startsWith("tool: неверное значение --level: abc ("))
            << error.text().toStdString();
    }
    // Help shows an optional value in square brackets, before the description.
    EXPECT_TRUE(line.helpText().contains("\n  --level [ДБ]  порог"))
        << line.helpText().toStdString();
}

} // namespace
