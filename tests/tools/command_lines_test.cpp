// Every command-line program, run as the user runs it: --help and --version
// alike, a mistake named on stderr with status 2, and no stray word taken as
// a file or folder name.
#include "tests/support/cli_run.h"
#include "tests/support/simulator.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One way of running a program: the executable's path, the name it gives itself in its help and
// error texts, and the verb words sent before the test's own arguments.
struct Program {
    QString path;
    QString name;
    QStringList verb; // the words before the options: a CLI verb
};

// Lists every run the loops below go through. These are the simulator, demo-recordings, a bare
// soundloader-cli, and soundloader-cli once with each of seven verbs, ten entries in all. The
// encode verb is not in this list; FlashIsSpelledOneWay adds its help separately.
std::vector<Program> programs()
{
    std::vector<Program> all{{simulatorProgram(), "soundloader-sim", {}},
                             {QStringLiteral(DEMO_RECORDINGS), "demo-recordings", {}},
                             {cliProgram(), "soundloader-cli", {}}};
    for (const char *verb : {"build", "inspect", "ports", "detect", "decode", "info", "upload"})
        all.push_back({cliProgram(), "soundloader-cli", {verb}});
    return all;
}

class CommandLinesTest : public testing::Test
{
protected:
    // Puts the verb in front of the test's arguments, so {"ports"} with {"--help"} runs "ports
    // --help". It hands runProgram the temporary folder whose emptiness each test checks at its
    // end.
    CliRun run(const Program &program, const QStringList &args)
    {
        return runProgram(program.path, program.verb + args, dir.path());
    }

    // TEST_F builds a new fixture for each test, so each test starts with its own empty folder.
    QTemporaryDir dir;
};

TEST_F(CommandLinesTest, HelpAndVersionAnswerAlikeAndMakeNothing)
{
    for (const Program &program : programs()) {
        // For example, name "soundloader-cli" and verb {"decode"} join to "soundloader-cli
        // decode". Every help and error text below must start with this prefix.
        const QString command = (QStringList{program.name} + program.verb).join(u' ');
        // Both spellings of help must give the same status, usage line and empty stderr.
        for (const char *help : {"--help", "-h"}) {
            const CliRun run = this->run(program, {help});
            EXPECT_EQ(run.status, 0) << command.toStdString() << " " << help;
            EXPECT_TRUE(run.out.startsWith("Использование: " + command)) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains("\n  -h, --help ")) << command.toStdString();
            EXPECT_EQ(run.err, "");
        }
        const CliRun version = run(program, {"--version"});
        EXPECT_EQ(version.status, 0) << command.toStdString();
        // The whole output must be exactly the name, a space, the version and one newline.
        EXPECT_EQ(version.out, program.name + " 5.01\n");
    }
    // After every program has shown its help and version, the folder must still hold no entries.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(CommandLinesTest, AMistakeIsNamedWithStatusTwoAndNothingIsMade)
{
    for (const Program &program : programs()) {
        const QString command = (QStringList{program.name} + program.verb).join(u' ');
        // An unknown option must give status 2 and name the command and the option on stderr's
        // first line. Stderr must end by pointing to --help, and stdout must stay empty.
        const CliRun unknown = run(program, {"--frob"});
        EXPECT_EQ(unknown.status, 2) << command.toStdString();
        EXPECT_TRUE(unknown.err.startsWith(command + ": неизвестный параметр --frob\n"))
            << unknown.err.toStdString();
        EXPECT_TRUE(unknown.err.endsWith("Подробнее: " + command + " --help\n"));
        EXPECT_EQ(unknown.out, "");
    }
    // Each case gives a word past what the program accepts, with the first stderr line expected.
    // For a bare soundloader-cli the first word is taken as a command, so "frob" is reported as an
    // unknown command.
    const struct {
        Program program;
        QStringList args;
        QString mistake;
    } strays[] = {
        {{QStringLiteral(DEMO_RECORDINGS), "demo-recordings", {}},
         {"one", "two"},
         "demo-recordings: лишний параметр two"},
        {{simulatorProgram(), "soundloader-sim", {}},
         {"--model", "32", "ttySIM0"},
         "soundloader-sim: лишний параметр ttySIM0"},
        {{cliProgram(), "soundloader-cli", {}},
         {"frob"},
         "soundloader-cli: неизвестная команда frob (допустимо build, inspect, ports, detect, "
         "decode, encode, info или upload)"},
        {{cliProgram(), "soundloader-cli", {"ports"}},
         {"x"},
         "soundloader-cli ports: лишний параметр x"},
        {{cliProgram(), "soundloader-cli", {"decode"}},
         {"a.krd", "b.wav", "c.wav"},
         "soundloader-cli decode: лишний параметр c.wav"},
    };
    for (const auto &stray : strays) {
        const CliRun run = this->run(stray.program, stray.args);
        EXPECT_EQ(run.status, 2) << stray.args.join(u' ').toStdString();
        // Adding the newline makes the mistake the whole first line, not just a prefix of it.
        EXPECT_TRUE(run.err.startsWith(stray.mistake + "\n")) << run.err.toStdString();
    }
    // The stray words look like file names (b.wav, c.wav, ttySIM0), so this empty folder shows
    // that none of them was created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// A bare soundloader-cli says what is missing, as any other mistake.
TEST_F(CommandLinesTest, ABareCliNamesTheMissingCommand)
{
    // With no arguments at all, the whole stderr is checked: the mistake line, the usage line and
    // the --help pointer.
    const CliRun bare = run({cliProgram(), "soundloader-cli", {}}, {});
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err.toStdString(),
              "soundloader-cli: не указана команда (допустимо build, inspect, ports, detect, "
              "decode, encode, info или upload)\n"
              "Использование: soundloader-cli КОМАНДА [ПАРАМЕТРЫ...]\n"
              "Подробнее: soundloader-cli --help\n");
    const CliRun help = run({cliProgram(), "soundloader-cli", {}}, {"--help"});
    EXPECT_TRUE(help.out.startsWith("Использование: soundloader-cli КОМАНДА [ПАРАМЕТРЫ...]\n"))
        << help.out.toStdString();
}

// One spelling of the word in every text: "флеш", as in the window's and the
// package's texts.
TEST_F(CommandLinesTest, FlashIsSpelledOneWay)
{
    // Joins the --help texts of every listed run, plus encode's, and then requires the one
    // spelling to appear and the other to be absent in any letter case.
    QString texts;
    for (const Program &program : programs())
        texts += run(program, {"--help"}).out;
    texts += run({cliProgram(), "soundloader-cli", {"encode"}}, {"--help"}).out;
    EXPECT_TRUE(texts.contains("флеш-памяти"));
    EXPECT_FALSE(texts.contains("флэш", Qt::CaseInsensitive));
}

} // namespace
