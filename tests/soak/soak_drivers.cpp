/*
 * Runs one soak upload either straight through an upload session on a freshly opened serial line
 * or through the main window's handlers with scripted prompts, and ticks it by hand rather than by
 * timer. Ticking goes on until an end is seen and then one tick more, or until the deadline, so a
 * second end would show as ends above 1. Each end becomes an Outcome, and the first is the run's
 * outcome. Once the session or window is destroyed, a scan of this process's threads tells whether
 * an upload worker is still running.
 */
#include "tests/soak/soak_drivers.h"

#include "app/port_selector.h"
#include "app/tfmain.h"
#include "link/paced_upload_events.h"
#include "link/port_opening.h"
#include "link/posted_upload_events.h"
#include "link/upload_session.h"
#include "link/upload_texts.h"
#include "tests/support/window_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Ticks the soak goes on with after an end, to see that nothing else ends.
constexpr int kTicksAfterTheEnd = 2;

// Upload workers still running: threads the system knows by their name.
int runningWorkers()
{
    // Each entry under /proc/self/task is a thread of this process; its comm file holds the
    // thread's name followed by a newline, hence the trim.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int workers = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "TComThread")
            ++workers;
    }
    return workers;
}

// Exact texts are checked first, the watchdog one built with an empty argument; then the
// transfer-failure prefix; anything else counts as a file failure.
Outcome outcomeOfText(const QString &text)
{
    if (text == uploadCompletedText())
        return Outcome::Completed;
    if (text == uploadCancelledText())
        return Outcome::Cancelled;
    if (text == watchdogFailureText({}))
        return Outcome::DeviceOff;
    if (text.startsWith(QStringLiteral("Сбой передачи\n")))
        return Outcome::TransferFailure;
    return Outcome::FileFailure;
}

RunResult notStarted(const QString &problem)
{
    RunResult result;
    result.problem = problem;
    return result;
}

// An empty list leaves outcome at RunResult's default, so ends of 0 marks a run that never ended.
void noteEnds(RunResult &result, const std::vector<Outcome> &ends)
{
    result.ends = int(ends.size());
    if (!ends.empty())
        result.outcome = ends.front();
}

} // namespace

RunResult uploadThroughSession(const SoakRun &run, const QString &devicePath,
                               const QString &imagePath, SoakTiming timing)
{
    const std::unique_ptr<SerialLine> line = makeSerialLine();
    if (!openPort(*line, devicePath, lineSpeedOf(run.model)).opened())
        return notStarted(QStringLiteral("the port did not open"));
    std::vector<Outcome> ends;
    QObject receiver;
    PostedUploadEvents events(receiver,
                              {[](UploadProgress) {}, [&] { ends.push_back(Outcome::Completed); },
                               [&] { ends.push_back(Outcome::Cancelled); },
                               [&](const QString &) { ends.push_back(Outcome::FileFailure); }});
    {
        // The block destroys session and paced before the pending events are processed and the
        // threads are counted.
        PacedUploadEvents paced(events); // as the command line has them
        UploadSession session(*line, fixedProfile(run.model), openUploadFile(imagePath), paced);
        const QDeadlineTimer deadline(timing.deadline);
        // An end seen on tick 5 makes the counter 1 after that tick's wait and 2 after tick 6, so
        // exactly one tick follows the end.
        for (int ticksAfterTheEnd = 0;
             ticksAfterTheEnd < kTicksAfterTheEnd && !deadline.hasExpired();) {
            // Watchdog failures come back from tick rather than through events, so they are
            // classed by the session's failure text.
            if (session.tick() == WatchdogStep::Failed)
                ends.push_back(outcomeOfText(session.failureText()));
            QTest::qWait(int(timing.tick.count()));
            if (!ends.empty())
                ++ticksAfterTheEnd;
        }
    }
    QCoreApplication::processEvents(); // news the worker posted before it was let go
    RunResult result;
    noteEnds(result, ends);
    result.threadLeft = runningWorkers() > 0;
    return result;
}

RunResult uploadThroughWindow(const SoakRun &run, const QString &devicePath,
                              const QString &imagePath, SoakTiming timing)
{
    ScriptedPrompts prompts;
    auto window = std::make_unique<TFmain>(&prompts);
    if (!connectWindowTo(*window, run.model, devicePath.mid(int(qstrlen("/dev/")))))
        return notStarted(QStringLiteral("the window did not recognise the device"));

    prompts.choices.push_back({imagePath});
    window->B_binClick();
    // An active Timer1 is the only sign that B_binClick started the upload; otherwise the prompts'
    // messages say why.
    if (!window->Timer1->isActive())
        return notStarted(QStringLiteral("the window did not start the upload: ")
                          + prompts.messageTexts().join(QStringLiteral("; ")));
    window->Timer1->stop(); // ticked by the soak instead
    // Messages up to here came before the upload ran; only later ones are taken as ends.
    const size_t confirmations = prompts.messages.size();
    const QDeadlineTimer deadline(timing.deadline);
    for (int ticksAfterTheEnd = 0;
         ticksAfterTheEnd < kTicksAfterTheEnd && !deadline.hasExpired();) {
        window->Timer1Timer();
        QTest::qWait(int(timing.tick.count()));
        if (prompts.messages.size() > confirmations)
            ++ticksAfterTheEnd;
    }

    RunResult result;
    std::vector<Outcome> ends;
    for (size_t i = confirmations; i < prompts.messages.size(); ++i)
        ends.push_back(outcomeOfText(prompts.messages[i].text));
    noteEnds(result, ends);
    // Idle means no status plate is showing, the load and port controls are enabled, the progress
    // bar is at zero, Timer2 is running and Timer1 is stopped.
    result.idleAfter =
        !window->StaticT1->isVisibleTo(window.get()) && !window->StaticT2->isVisibleTo(window.get())
        && !window->ST_wait->isVisibleTo(window.get()) && window->LoadBinBtn->isEnabled()
        && window->ComSelect->isEnabled() && window->progressb1->value() == 0
        && window->Timer2->isActive() && !window->Timer1->isActive();
    // The window is destroyed first, so the count shows workers that outlive it.
    window.reset();
    result.threadLeft = runningWorkers() > 0;
    return result;
}
