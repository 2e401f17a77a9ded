#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A port as the port list shows it: the name opens it (through portPathOf),
// the label is what the user reads.
struct PortEntry {
    QString name;
    QString label;
};

// The serial ports on this machine, in a stable order.
// On Windows: names as users write them ("COM7"), in natural order, labelled
// with the device's friendly name where Windows knows one.
// Elsewhere: device names under /dev, labelled with themselves: first the
// serial devices the kernel reports, then the /dev/tty* symbolic links to
// pseudo-terminals, which is how virtual ports (socat, the device simulator)
// appear.
QList<PortEntry> enumeratePorts();

// The names of enumeratePorts(), in its order.
inline QStringList enumeratePortNames()
{
    QStringList names;
    for (const PortEntry &port : enumeratePorts())
        names << port.name;
    return names;
}

#ifndef Q_OS_WIN
// The same names over other roots: sysClassTty in place of /sys/class/tty and
// devDir in place of /dev.
QStringList enumeratePortNames(const QString &sysClassTty, const QString &devDir);
#endif

// The path that opens a port of that name: "/dev/ttyUSB0", or "\\.\COM7" on Windows.
QString portPathOf(const QString &name);

// Whether the port of that name is still in the system: an unplugged
// USB adapter leaves it.
bool portPresent(const QString &name);
