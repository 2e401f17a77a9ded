// The COM ports of a Windows machine: the devices Plug and Play knows, with
// their friendly names, and every port the serial drivers list in the
// registry, which is where Wine lists the ports it maps.
#include "link/port_enumeration.h"
#include "link/port_names.h"

#include <QMap>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include <devguid.h>
#include <setupapi.h>
#include <winioctl.h>

namespace {

using PortLabels = QMap<QString, QString>; // by port name

// A text value of an open registry key; empty when it is missing or no text.
QString registryText(HKEY key, const wchar_t *valueName)
{
    DWORD bytes = 0;
    if (RegGetValueW(key, nullptr, valueName, RRF_RT_REG_SZ, nullptr, nullptr, &bytes)
        != ERROR_SUCCESS)
        return {};
    // One more character, for a value stored without its terminating NUL.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = DWORD(text.size() * sizeof(wchar_t));
    if (RegGetValueW(key, nullptr, valueName, RRF_RT_REG_SZ, nullptr, text.data(), &bytes)
        != ERROR_SUCCESS)
        return {};
    return QString::fromWCharArray(text.c_str());
}

// The names of every value of an open registry key.
std::vector<std::wstring> valueNamesOf(HKEY key)
{
    DWORD count = 0;
    DWORD longestName = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &longestName, nullptr, nullptr, nullptr)
        != ERROR_SUCCESS)
        return {};
    std::vector<std::wstring> names;
    for (DWORD index = 0; index < count; ++index) {
        std::wstring name(longestName + 1, L'\0');
        DWORD length = DWORD(name.size());
        if (RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr)
            == ERROR_SUCCESS) {
            name.resize(length);
            names.push_back(name);
        }
    }
    return names;
}

// The serial drivers name each port they make under this key, Wine's included.
void addRegisteredPorts(PortLabels &ports)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key)
        != ERROR_SUCCESS)
        return;
    for (const std::wstring &device : valueNamesOf(key)) {
        const QString name = registryText(key, device.c_str());
        if (!name.isEmpty() && !ports.contains(name))
            ports.insert(name, name);
    }
    RegCloseKey(key);
}

QString portNameOf(HDEVINFO devices, SP_DEVINFO_DATA &device)
{
    const HKEY key =
        SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    const QString name = registryText(key, L"PortName");
    RegCloseKey(key);
    return name;
}

// Such as "USB-SERIAL CH340 (COM5)"; empty when the device has none.
QString friendlyNameOf(HDEVINFO devices, SP_DEVINFO_DATA &device)
{
    DWORD bytes = 0;
    SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr, nullptr, 0,
                                      &bytes);
    if (bytes == 0)
        return {};
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0'); // NUL-terminated even if stored without
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                           reinterpret_cast<BYTE *>(text.data()), bytes, nullptr))
        return {};
    return QString::fromWCharArray(text.c_str());
}

// The present devices of a class or with an interface (as flags say), with
// the ports they have made. The Ports class holds parallel ports too.
void addDevicePorts(const GUID &kind, DWORD flags, PortLabels &ports)
{
    const HDEVINFO devices = SetupDiGetClassDevsW(&kind, nullptr, nullptr, flags | DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const QString name = portNameOf(devices, device);
        if (name.isEmpty() || name.startsWith(QStringLiteral("LPT"), Qt::CaseInsensitive))
            continue;
        const QString friendlyName = friendlyNameOf(devices, device);
        ports.insert(name, friendlyName.isEmpty() ? name : friendlyName);
    }
    SetupDiDestroyDeviceInfoList(devices);
}

} // namespace

QList<PortEntry> enumeratePorts()
{
    PortLabels labels;
    addDevicePorts(GUID_DEVCLASS_PORTS, 0, labels);
    addDevicePorts(GUID_DEVINTERFACE_COMPORT, DIGCF_DEVICEINTERFACE, labels);
    addRegisteredPorts(labels);
    QList<PortEntry> ports;
    for (auto port = labels.cbegin(); port != labels.cend(); ++port)
        ports.append({port.key(), port.value()});
    std::sort(ports.begin(), ports.end(),
              [](const PortEntry &a, const PortEntry &b) { return naturalLess(a.name, b.name); });
    return ports;
}

QString portPathOf(const QString &name)
{
    return QStringLiteral("\\\\.\\") + name;
}

bool portPresent(const QString &name)
{
    return enumeratePortNames().contains(name);
}
