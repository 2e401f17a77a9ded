/*
 * Runs soundloader-cli, or any program, in a child process and collects its exit status and both
 * outputs, with a one-minute limit. runCli and runCliAs both go through runProgram; runCliAs wraps
 * the CLI in setpriv to run it as another user.
 */
#include "tests/support/cli_run.h"

#include <QProcess>

#ifndef _WIN32
#include <pwd.h>
#endif

QString cliProgram()
{
    return QStringLiteral(SOUNDLOADER_CLI);
}

CliRun runProgram(const QString &program, const QStringList &args, const QString &folder,
                  const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, args);
    // On timeout the child is killed and waited for, and the default CliRun (status -1, no output)
    // is returned.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash reports -1 rather than an exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

CliRun runCli(const QStringList &args, const QString &folder)
{
    return runProgram(cliProgram(), args, folder);
}

#ifndef _WIN32
CliRun runCliAs(const QString &user, const QStringList &args)
{
    const passwd *record = getpwnam(user.toLocal8Bit().constData());
    if (!record)
        return {};
    // setpriv takes the user's name and primary group id and drops all supplementary groups.
    const QStringList asUser{"--reuid=" + user, "--regid=" + QString::number(record->pw_gid),
                             "--clear-groups"};
    return runProgram(QStringLiteral("setpriv"), asUser + QStringList{cliProgram()} + args, {});
}
#endif
