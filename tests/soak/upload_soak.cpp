// upload_soak: uploads to the simulated device of either model, each with a
// fault drawn at random, and checks that every upload ends once, as its
// fault says it must, with the device holding the image exactly when the
// program reported completion. Prints a table; fails on any mismatch.
#include "tests/soak/soak_drivers.h"
#include "tests/support/upload_device.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <random>

using namespace std::chrono_literals;

namespace {

// Settings of one soak. The defaults match the parser's defaults, and timing starts with a 200 ms
// tick and a 60 s value. Only the tick can be changed from the command line; both values are
// handed on to the upload drivers.
struct SoakOptions {
    int runs = 500;
    uint64_t seed = 0;
    int windowEvery = 10; // every n-th run goes through the window
    SoakTiming timing{200ms, 60s};
};

// QCommandLineParser::process ends the program itself on --help or on an unknown option, so this
// only returns with options it could read.
SoakOptions parseOptions(const QApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Uploads with faults against soundloader-sim."));
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Uploads to make."),
                                  QStringLiteral("n"), QStringLiteral("500"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the draw; random if not given."),
                                  QStringLiteral("s"));
    const QCommandLineOption tick(QStringLiteral("tick-ms"),
                                  QStringLiteral("Time between watchdog ticks."),
                                  QStringLiteral("ms"), QStringLiteral("200"));
    const QCommandLineOption window(
        QStringLiteral("window-every"),
        QStringLiteral("Every n-th upload through the window (0: none)."), QStringLiteral("n"),
        QStringLiteral("10"));
    parser.addOptions({runs, seed, tick, window});
    parser.process(app);

    SoakOptions options;
    options.runs = parser.value(runs).toInt();
    // Without --seed the seed comes from std::random_device. main prints it before the first run,
    // so a failing soak can be repeated exactly with --seed.
    options.seed = parser.isSet(seed) ? parser.value(seed).toULongLong() : std::random_device()();
    options.windowEvery = parser.value(window).toInt();
    // Ticks under 50 ms are raised to 50, so a tick that is not a number (toInt gives 0) also
    // becomes 50. A --runs that is not a number becomes 0 and makes no uploads.
    options.timing.tick = std::chrono::milliseconds(std::max(50, parser.value(tick).toInt()));
    return options;
}

// Returns an empty path when the file cannot be opened or is written short. main turns that into
// the run's problem. An empty image writes 0 bytes, which matches size 0 and succeeds.
QString writeImage(const QTemporaryDir &dir, qsizetype size)
{
    QString path = dir.filePath(QStringLiteral("image.bkr"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(imageBytes(size)) != size)
        return {};
    return path;
}

// What is wrong with a run, empty when nothing is.
QString checkRun(const SoakRun &run, const RunResult &result, const UploadDevice &device,
                 const QByteArray &image)
{
    // A run that could not be carried out reports only its problem. The outcome and device checks
    // below are skipped for it.
    if (!result.problem.isEmpty())
        return result.problem;
    QStringList wrong;
    // Every fault is judged by SoakRun::expected, which derives the outcome from the fault, its K
    // and the image's packet count.
    if (result.outcome != run.expected())
        wrong << QStringLiteral("ended as \"%1\", expected \"%2\"")
                     .arg(outcomeName(result.outcome), outcomeName(run.expected()));
    if (result.ends > 1)
        wrong << QStringLiteral("ended %1 times").arg(result.ends);
    if (result.threadLeft)
        wrong << QStringLiteral("an upload worker was left running");
    if (!result.idleAfter)
        wrong << QStringLiteral("the window's controls did not return to idle");
    // The device's own view comes from its JSON report. A program-side "completed" must be matched
    // by the device, and any other outcome must leave the device not completed.
    const QJsonObject report = device.report();
    const bool deviceCompleted = report[QStringLiteral("completed")].toBool();
    if (result.outcome == Outcome::Completed) {
        if (!deviceCompleted)
            wrong << QStringLiteral("the device did not complete the upload");
        // The device receives whole blocks, so the image is compared after padding to the model's
        // block size.
        if (device.received() != paddedToBlocks(image, fixedProfile(run.model).blockSize))
            wrong << QStringLiteral("the device holds other bytes than the image");
    } else if (deviceCompleted) {
        wrong << QStringLiteral("the device completed an upload the program reported failed");
    }
    // A cancel reported by the program must also appear as cancelled in the device's report.
    if (result.outcome == Outcome::Cancelled && !report[QStringLiteral("cancelled")].toBool())
        wrong << QStringLiteral("the device did not cancel");
    return wrong.join(QStringLiteral("; "));
}

// std::map keeps the rows ordered by the enum's value. A fault that was never drawn gets no row.
struct Tally {
    std::map<Outcome, int> outcomes;
    std::map<Fault, std::map<Outcome, int>> byFault;
    int throughWindow = 0;
    int mismatches = 0;
};

void printTable(const Tally &tally, int runs, uint64_t seed, double seconds)
{
    std::printf("\nseed %llu, %d runs in %.0f s\n", static_cast<unsigned long long>(seed), runs,
                seconds);
    // The column order is fixed, so an outcome that never occurred still shows with a count of 0.
    const Outcome columns[] = {Outcome::Completed, Outcome::Cancelled,   Outcome::TransferFailure,
                               Outcome::DeviceOff, Outcome::FileFailure, Outcome::Hung};
    std::printf("%-18s %6s", "fault", "runs");
    for (const Outcome outcome : columns)
        std::printf(" | %s", qPrintable(outcomeName(outcome)));
    std::printf("\n");
    for (const auto &[fault, outcomes] : tally.byFault) {
        int total = 0;
        for (const auto &entry : outcomes)
            total += entry.second;
        std::printf("%-18s %6d", qPrintable(faultName(fault)), total);
        for (const Outcome outcome : columns) {
            const auto found = outcomes.find(outcome);
            // Each count is right-aligned to the width of its column's heading, so numbers sit
            // under their names.
            std::printf(" | %*d", int(outcomeName(outcome).size()),
                        found == outcomes.end() ? 0 : found->second);
        }
        std::printf("\n");
    }
    // The last row gives the run count as its total. Each run adds exactly one outcome to both
    // maps, so the count equals the sum of the rows.
    std::printf("%-18s %6d", "all", runs);
    for (const Outcome outcome : columns) {
        const auto found = tally.outcomes.find(outcome);
        std::printf(" | %*d", int(outcomeName(outcome).size()),
                    found == tally.outcomes.end() ? 0 : found->second);
    }
    std::printf("\nthrough the window: %d\nmismatches: %d\n", tally.throughWindow,
                tally.mismatches);
}

} // namespace

int main(int argc, char **argv)
{
    // Windows are drawn offscreen unless the environment already names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const SoakOptions options = parseOptions(app);
    std::printf("upload soak: %d runs, seed %llu (--seed repeats it)\n", options.runs,
                static_cast<unsigned long long>(options.seed));
    // Flushed so the seed is visible even if a later run hangs or the process dies.
    std::fflush(stdout);

    SoakPlan plan(options.seed, options.timing.tick, options.windowEvery);
    Tally tally;
    QElapsedTimer clock;
    clock.start();
    for (int index = 0; index < options.runs; ++index) {
        const SoakRun run = plan.draw(index);
        // Each run gets a fresh temporary folder, removed at the end of the iteration along with
        // its image.
        QTemporaryDir dir;
        const QString imagePath = writeImage(dir, run.imageSize);
        // The simulated device is made with the fault's options, so the fault lives in the device
        // and not in the program under test.
        UploadDevice device(run.model, run.simulatorArgs());
        RunResult result;
        if (imagePath.isEmpty() || device.path().isEmpty())
            result.problem = QStringLiteral("the image or the simulated device could not be made");
        else if (run.throughWindow)
            result = uploadThroughWindow(run, device.path(), imagePath, options.timing);
        else
            result = uploadThroughSession(run, device.path(), imagePath, options.timing);
        // The device is stopped before checkRun reads its report and received bytes.
        device.stop();

        const QString wrong = checkRun(run, result, device, imageBytes(run.imageSize));
        // Runs with a problem are tallied too, under whatever outcome the default RunResult holds.
        ++tally.outcomes[result.outcome];
        ++tally.byFault[run.fault][result.outcome];
        tally.throughWindow += run.throughWindow ? 1 : 0;
        if (!wrong.isEmpty()) {
            ++tally.mismatches;
            std::printf("run %d (%s): %s\n", index, qPrintable(run.describe()), qPrintable(wrong));
            std::fflush(stdout);
        }
    }
    printTable(tally, options.runs, options.seed, clock.elapsed() / 1000.0);
    // The exit status is 1 as soon as any run mismatched, so the soak fails as a whole.
    return tally.mismatches == 0 ? 0 : 1;
}
