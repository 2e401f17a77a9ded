#pragma once

#include "core/device_profile.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

// Exit statuses of every command-line program.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailed = 1, // the job was refused or failed; the reason is on stderr
    kExitUsage = 2,  // the command line was wrong
};

// A mistake on the command line: the text names it, shows the usage line
// and points to --help.
class UsageError : public std::exception
{
public:
    explicit UsageError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

    const QString &text() const { return text_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString text_;
    QByteArray utf8_;
};

// How many words a positional argument takes; only the last one declared
// may take more than one.
enum class Arity { One, Optional, Many, OneOrMore };

// Whether --model also takes "auto": recognise the model by trying both speeds.
enum class ModelChoice { Fixed, OrAuto };

// A positional word or an option's value, as given on the command line.
struct GivenWord {
    bool fromOption = false;
    QString value;
};

// The command line of one program or verb. It declares its options and
// positional arguments, then run() parses the words and runs the work,
// which reads the values. So every tool answers --help and --version alike,
// names a mistake in the same words and ends with the same statuses.
class CommandLine
{
public:
    // command: what the user types ("soundloader-cli build"); about: what it
    // does, shown by --help under the usage line.
    CommandLine(QString command, QString about);

    QCommandLineOption addFlag(const QString &name, const QString &help);
    QCommandLineOption addValue(const QString &name, const QString &valueName, const QString &help,
                                const QString &defaultValue = {});
    // An option whose value may be left out: a bare --name stands for
    // bareValue. The word after a bare --name is taken as its value unless
    // it is another option or names a file or folder that exists, so that
    // "--trim abc x" names abc as a wrong value and "--trim x" takes x as a file.
    QCommandLineOption addOptionalValue(const QString &name, const QString &valueName,
                                        const QString &help, const QString &bareValue);
    QCommandLineOption addModel(ModelChoice choice, const QString &help,
                                const QString &defaultValue = {});
    void addArgument(const QString &name, const QString &help, Arity arity = Arity::One);

    // Parses args (the words after the command) and runs work, returning its
    // status. --help and --version print and return kExitOk without running
    // it. A usage mistake, found by the parser or by a reader below while
    // work runs, is printed and returns kExitUsage; an OperationError from
    // work prints its message and returns kExitFailed.
    int run(const QStringList &args, const std::function<int()> &work);

    // run()'s first step, for a caller that runs the work itself: throws
    // UsageError; false when --help or --version was asked for and printed.
    bool parse(const QStringList &args);

    // Readers of the parsed values; a missing or bad value throws UsageError.
    // The numbers are all read here, so that each option names a value that
    // is no number, or out of range, in the same words.
    bool isSet(const QCommandLineOption &option) const;
    QString value(const QCommandLineOption &option) const; // the last given, else the default
    QString required(const QCommandLineOption &option) const;
    double seconds(const QCommandLineOption &option, double most) const; // above 0, up to most
    int integer(const QCommandLineOption &option, int least, int most) const;
    double decibels(const QCommandLineOption &option, double least) const; // least up to below 0
    double number(const QCommandLineOption &option, double least, double most) const;
    // A moment of a sound in seconds, given as seconds ("12.5") or as
    // minutes and seconds ("1:02.5").
    double time(const QCommandLineOption &option) const;
    DeviceModel model(const QCommandLineOption &option) const;
    std::optional<DeviceModel> modelOrAuto(const QCommandLineOption &option) const; // none: auto
    QString argument(const QString &name) const; // empty when an optional one is not given
    QStringList arguments(const QString &name) const;
    // The positional words and the option's values in the order given, for
    // a command where that order matters (files and lists of files).
    QList<GivenWord> inOrder(const QCommandLineOption &option) const;

    // Ends the command as a usage mistake named by problem.
    [[noreturn]] void refuse(const QString &problem) const;

    QString helpText() const;

private:
    struct Argument {
        QString name;
        QString help;
        Arity arity;
    };

    struct OptionalValue {
        QCommandLineOption option;
        QString bareValue;
    };

    QString usageLine() const;
    QString parserProblem(const QStringList &args) const;
    QStringList withOptionalValues(const QStringList &args) const;
    const OptionalValue *optionalValueNamed(const QString &name) const;
    void takeArguments();
    bool takesValue(const QString &name) const;
    // The option's value; refuses a missing one.
    QString givenValue(const QCommandLineOption &option) const;
    // The option's value as a number; refuses a value that is none, saying
    // what is wanted (need: "нужно целое число от 1 до 3").
    double numberOf(const QCommandLineOption &option, const QString &need) const;
    [[noreturn]] void refuseValue(const QCommandLineOption &option, const QString &need) const;

    QString command_;
    QString about_;
    QCommandLineParser parser_;
    QList<QCommandLineOption> options_;
    QList<OptionalValue> optionalValues_;
    QList<Argument> declared_;
    QMap<QString, QStringList> arguments_;
    QStringList args_;
    QCommandLineOption help_;
    QCommandLineOption version_;
};

// The model a --model value names: "32" or "99".
std::optional<DeviceModel> deviceModelNamed(const QString &value);

// Runs work, printing a UsageError or an OperationError it throws and
// returning kExitUsage or kExitFailed for it.
int runReportingErrors(const std::function<int()> &work);
