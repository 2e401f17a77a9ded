/*
 * Runs the tool's detect and ports verbs against simulated devices and checks exit status and
 * messages. Each Simulator is started with a model and behaviour flags and exposes both a path and
 * a port name; --port accepts either. Without --model, detection tries more than one speed, and
 * the error output reports each speed that stayed silent. With --model, the device must answer as
 * that model or the run fails.
 */
#include "link/port_enumeration.h"
#include "link/serial_line.h"
#include "tests/support/cli_run.h"
#include "tests/support/simulator.h"

#include <gtest/gtest.h>

TEST(CliDetect, FindsEitherModelAsTheWindowDoes)
{
    // A model-32 simulator answers at 115200. The automatic search reports no answer at 230400
    // first, then names the model and the speed that answered.
    Simulator slow({"--model", "32"});
    ASSERT_FALSE(slow.path().isEmpty());
    const CliRun automatic = runCli({"detect", "--port", slow.portName()});
    EXPECT_EQ(automatic.status, 0) << automatic.err.toStdString();
    EXPECT_TRUE(automatic.out.contains("Модель: K 3/32")) << automatic.out.toStdString();
    EXPECT_TRUE(automatic.out.contains("Скорость: 115200 бод"));
    EXPECT_TRUE(automatic.err.contains("230400 бод: нет ответа"));

    Simulator fast({"--model", "99"});
    ASSERT_FALSE(fast.path().isEmpty());
    // Given by full path and with --model 99, detect also prints the model's geometry: 8192 pages
    // of 1056 bytes and up to 99 records.
    const CliRun manual = runCli({"detect", "--port", fast.path(), "--model", "99"});
    EXPECT_EQ(manual.status, 0) << manual.err.toStdString();
    EXPECT_TRUE(manual.out.contains("Модель: K 4/99")) << manual.out.toStdString();
    EXPECT_TRUE(manual.out.contains("8192 страниц по 1056 байт, до 99 записей"));

    // The speed shown is the one the device answered at, not the first tried.
    const CliRun found = runCli({"detect", "--port", fast.path()});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    EXPECT_TRUE(found.out.contains("Скорость: 230400 бод")) << found.out.toStdString();
}

TEST(CliDetect, ADeviceOfTheOtherModelIsAMismatch)
{
    // --any-baud makes the simulator answer at whatever speed is used. The request for model 32
    // therefore reaches it, and the mismatch is named with both models and the option that caused
    // it.
    Simulator large({"--model", "99", "--any-baud"});
    ASSERT_FALSE(large.path().isEmpty());
    const CliRun run = runCli({"detect", "--port", large.path(), "--model", "32"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.endsWith("На порту " + large.path()
                                 + " отвечает K 4/99 (до 99 записей), а не K 3/32 (до 32 "
                                   "записей) (--model)\n"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "");

    // At its own speed alone, as a real one, it stays silent to the other model's.
    Simulator real({"--model", "99"});
    ASSERT_FALSE(real.path().isEmpty());
    const CliRun silent =
        runCli({"detect", "--port", real.path(), "--model", "32", "--timeout", "1"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_TRUE(silent.err.endsWith(" не опознано за 1 с на скорости 115200 бод; --model auto "
                                    "перебирает обе модели\n"))
        << silent.err.toStdString();
}

TEST(CliDetect, FailsWithTheReason)
{
    Simulator silent({"--model", "32", "--silent"});
    Simulator stranger({"--model", "32", "--any-baud", "--reply", "Hello\\r\\n"});
    Simulator taken({"--model", "32"});
    ASSERT_FALSE(silent.path().isEmpty() || stranger.path().isEmpty() || taken.path().isEmpty());
    // A second handle held open on the taken simulator's port makes detect report the port as
    // busy.
    const auto otherProgram = makeSerialLine();
    ASSERT_TRUE(otherProgram->open(taken.path()).opened());

    const struct {
        QStringList args;
        int status;
        QString told;
    } cases[] = {
        {{"--port", silent.portName(), "--timeout", "1"}, 1, "не опознано за 1 с"},
        {{"--port", stranger.portName(), "--timeout", "1"}, 1, "ответ \"Hello\\r\\n\""},
        {{"--port", taken.portName()}, 1, "занят другой программой"},
        {{"--port", "ttyGone"}, 1, "Порт ttyGone не найден"}, // as the user named it
        {{"--port", silent.portName(), "--model", "42"}, 2, "detect: неизвестная модель 42"},
        {{"--port", silent.portName(), "--timeout", "0"}, 2, "неверное значение --timeout: 0"},
        {{"--model", "32"}, 2, "detect: не указан параметр --port"},
    };
    // Failures exit with 1 and usage mistakes with 2. Either way nothing goes to standard output,
    // and each message is matched by a fixed part.
    for (const auto &c : cases) {
        const CliRun run = runCli(QStringList{"detect"} + c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.told)) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }
}

// The device's end of the line goes away while it is asked: the poll ends
// there with the port's error, not at the time-out as if it were silent.
TEST(CliDetect, APortThatFailsEndsThePoll)
{
    Simulator leaving({"--model", "32", "--silent", "--exit-after-seconds", "1"});
    ASSERT_FALSE(leaving.path().isEmpty());
    // The 30-second time-out is far longer than the simulator's one-second life.
    const CliRun run = runCli({"detect", "--port", leaving.portName(), "--timeout", "30"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.endsWith("Порт перестал работать (ошибка ввода-вывода): устройство "
                                 "отключено?\n"))
        << run.err.toStdString();
}

TEST(CliPorts, ListsWhatThePortSelectorOffers)
{
    const CliRun run = runCli({"ports"});
    EXPECT_EQ(run.status, 0);
    // The output holds one port name per line, compared in order with the enumeration the window's
    // selector uses.
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts), enumeratePortNames());
}
