#include "link/port_enumeration.h"
#include "link/port_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace {

QStringList sortedNaturally(QStringList names)
{
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

// A serial-core port whose type is PORT_UNKNOWN (0) has no UART behind it:
// the kernel makes such 8250 ports for every ISA slot a PC might have. The
// type read from sysfs is the one TIOCGSERIAL reports, without opening the
// port (which would toggle its modem lines and needs access rights).
bool reportsNoUart(const QString &ttyDir)
{
    QFile type(ttyDir + QStringLiteral("/type"));
    return type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0";
}

QStringList kernelSerialDevices(const QString &sysClassTty, const QString &devDir)
{
    QStringList names;
    const QDir dir(sysClassTty);
    for (const QString &entry :
         dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString ttyDir = dir.filePath(entry);
        // Consoles and pseudo-terminals have no device behind them.
        if (!QFileInfo::exists(ttyDir + QStringLiteral("/device")) || reportsNoUart(ttyDir))
            continue;
        // sysfs writes a '/' of the device name as '!'.
        const QString name = QString(entry).replace(u'!', u'/');
        if (QFileInfo::exists(devDir + u'/' + name))
            names << name;
    }
    return sortedNaturally(names);
}

bool isPseudoTerminal(const QString &path)
{
    struct stat status;
    return path.startsWith(QStringLiteral("/dev/pts/"))
           && stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

QStringList pseudoTerminalLinks(const QString &devDir)
{
    QStringList names;
    const QDir dir(devDir);
    for (const QFileInfo &entry :
         dir.entryInfoList({QStringLiteral("tty*")}, QDir::AllEntries | QDir::System)) {
        if (entry.isSymLink() && isPseudoTerminal(entry.canonicalFilePath()))
            names << entry.fileName();
    }
    return sortedNaturally(names);
}

} // namespace

QList<PortEntry> enumeratePorts()
{
    QList<PortEntry> ports;
    for (const QString &name :
         enumeratePortNames(QStringLiteral("/sys/class/tty"), QStringLiteral("/dev")))
        ports.append({name, name});
    return ports;
}

QStringList enumeratePortNames(const QString &sysClassTty, const QString &devDir)
{
    return kernelSerialDevices(sysClassTty, devDir) + pseudoTerminalLinks(devDir);
}

QString portPathOf(const QString &name)
{
    return QStringLiteral("/dev/") + name;
}

// Its device file goes with it; a link to a terminal that is gone dangles.
bool portPresent(const QString &name)
{
    return QFileInfo::exists(portPathOf(name));
}
