/*
 * Drives the main window through its own handlers, in the order a user's choice of port calls
 * them, and can rebuild the port list.
 */
#include "tests/support/window_fixture.h"

#include "app/port_selector.h"

#include <QRadioButton>

bool connectWindowTo(TFmain &window, DeviceModel model, const QString &portName)
{
    (model == DeviceModel::Records32 ? window.RadioButton1 : window.RadioButton2)->setChecked(true);
    window.ComSelectDropDown();
    window.ComSelect->addItem(portName);
    window.ComSelect->setCurrentIndex(window.ComSelect->count() - 1);
    window.ComSelectCloseUp();
    // Calls the poll at most five times, stopping as soon as the device is recognised.
    for (int tick = 0; tick < 5 && window.deviceState() == DeviceState::NotRecognised; ++tick)
        window.Timer2Timer();
    return window.deviceState() != DeviceState::NotRecognised;
}

void WindowTest::dropDownPortList(const QStringList &ports)
{
    window->ComSelectDropDown();
    window->ComSelect->addItems(ports);
    // Index -1 leaves no item selected.
    window->ComSelect->setCurrentIndex(-1);
}
