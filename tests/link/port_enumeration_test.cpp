#include "link/port_enumeration.h"
#include "tests/link/pty_peer.h"
#include "tests/support/simulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A stand-in for /sys/class/tty and /dev.
class MachineTree
{
public:
    MachineTree()
    {
        // Every hardware terminal's device link points at this one shared folder, so it must exist
        // before addTerminal links to it.
        QDir(root_.path()).mkpath(QStringLiteral("sys/devices/port"));
        QDir(root_.path()).mkpath(QStringLiteral("sys/class/tty"));
        QDir(root_.path()).mkpath(QStringLiteral("dev"));
    }

    QString sys() const { return root_.filePath(QStringLiteral("sys/class/tty")); }
    QString dev() const { return root_.filePath(QStringLiteral("dev")); }

    // A terminal the kernel knows; hardware: whether a device stands behind
    // it; uartType: what a serial-core port reports; node: whether /dev has it.
    void addTerminal(const QString &name, bool hardware, std::optional<int> uartType,
                     bool node = true)
    {
        const QString dir = sys() + u'/' + name;
        QDir().mkpath(dir);
        // The device symlink marks a terminal with hardware behind it; tty1 below has none and is
        // expected to stay off the list.
        if (hardware)
            QFile::link(root_.filePath(QStringLiteral("sys/devices/port")),
                        dir + QStringLiteral("/device"));
        // The type file holds the number and a newline; ttyS0 below writes 0 and is expected to be
        // left out, while 4 keeps a port listed.
        if (uartType)
            write(dir + QStringLiteral("/type"), QByteArray::number(*uartType) + '\n');
        // The empty file stands in for the device node; ttyACM0 below has none and is expected to
        // be left out.
        if (node)
            write(dev() + u'/' + name, {});
    }

    void addLink(const QString &name, const QString &target)
    {
        QFile::link(target, dev() + u'/' + name);
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // ASSERT_TRUE in a void helper only returns from this helper on failure; the test still
        // records the failure and goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir root_;
};

} // namespace

TEST(PortEnumeration, DevicesWithAUartThenLinksToPseudoTerminalsInNaturalOrder)
{
    MachineTree machine;
    machine.addTerminal(QStringLiteral("ttyS10"), true, 4);
    machine.addTerminal(QStringLiteral("ttyS0"), true, 0); // no UART behind it
    machine.addTerminal(QStringLiteral("ttyS2"), true, 4);
    machine.addTerminal(QStringLiteral("ttyUSB0"), true, std::nullopt);
    machine.addTerminal(QStringLiteral("ttyS1"), true, 4);
    machine.addTerminal(QStringLiteral("tty1"), false, std::nullopt);          // a console
    machine.addTerminal(QStringLiteral("ttyACM0"), true, std::nullopt, false); // no node
    PtyPeer first;
    PtyPeer second;
    machine.addLink(QStringLiteral("ttySIM10"), first.path());
    machine.addLink(QStringLiteral("ttySIM2"), second.path());
    machine.addLink(QStringLiteral("simulator"), first.path()); // not a tty* name
    machine.addLink(QStringLiteral("ttyGone"), QStringLiteral("/dev/pts/999999"));
    machine.addLink(QStringLiteral("ttyToUsb"), machine.dev() + QStringLiteral("/ttyUSB0"));

    // Names are sorted by their number, giving 1, 2, 10 where text order would give 1, 10, 2.
    // Terminals with a UART come first, then ttyUSB0, then the links to pseudo-terminals in the
    // same order. Left out are ttyS0, tty1, ttyACM0, the non-tty name simulator, ttyGone (whose
    // target is missing) and ttyToUsb (which points at a plain entry rather than a
    // pseudo-terminal).
    EXPECT_EQ(enumeratePortNames(machine.sys(), machine.dev()),
              QStringList({"ttyS1", "ttyS2", "ttyS10", "ttyUSB0", "ttySIM2", "ttySIM10"}));
}

TEST(PortEnumeration, TheSimulatorsLinkIsListedWhileItRuns)
{
    MachineTree machine;
    const QString link = machine.dev() + QStringLiteral("/ttySIM0");
    Simulator device({"--model", "32", "--link", link});
    ASSERT_FALSE(device.path().isEmpty());
    EXPECT_EQ(enumeratePortNames(machine.sys(), machine.dev()), QStringList({"ttySIM0"}));

    // Stopping the simulator must remove its link; the list then comes back empty rather than
    // holding a dangling name.
    device.stop();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(enumeratePortNames(machine.sys(), machine.dev()), QStringList());
}

TEST(PortEnumeration, APortPathIsItsNameUnderDev)
{
    EXPECT_EQ(portPathOf(QStringLiteral("ttyUSB0")), "/dev/ttyUSB0");
}
