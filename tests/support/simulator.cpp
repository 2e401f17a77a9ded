/*
 * Starts soundloader-sim in a child process and takes the first line it prints, trimmed, as the
 * terminal's path. stop, also run by the destructor, interrupts it with SIGINT and kills it if it
 * has not ended within ten seconds.
 */
#include "tests/support/simulator.h"

#include <QCoreApplication>

#include <csignal>

QString simulatorProgram()
{
    return QStringLiteral(SOUNDLOADER_SIM);
}

QString portNameOfThisRun(const QString &tag)
{
    return QStringLiteral("ttyT%1-%2").arg(QCoreApplication::applicationPid()).arg(tag);
}

Simulator::Simulator(const QStringList &args)
{
    // Never left behind by a test that fails; a test may give a time of its own.
    process_.start(simulatorProgram(),
                   QStringList{QStringLiteral("--exit-after-seconds"), QStringLiteral("60")}
                       + args);
    // Waits until a whole line is buffered or ten seconds pass without data. In the latter case
    // the path ends up empty.
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {}
    path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
}

Simulator::~Simulator()
{
    stop();
}

void Simulator::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process_.processId()), SIGINT);
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished();
    }
}
