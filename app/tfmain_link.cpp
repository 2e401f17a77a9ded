// Handlers of the port selector and the presence poll.
#include "app/tfmain.h"

#include "app/port_selector.h"
#include "link/device_detection.h"
#include "link/port_enumeration.h"
#include "link/port_opening.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

void setConnection(QLabel *label, const QString &text, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setText(text);
}

void showAnswer(QLabel *label, DeviceAnswer answer)
{
    const QColor green(0, 128, 0);
    switch (answer) {
    case DeviceAnswer::None:
        label->clear(); // the colour stays for the next text
        break;
    case DeviceAnswer::ModePrompt:
        setConnection(label, QStringLiteral("Устройство\r\nподключено"), green);
        break;
    case DeviceAnswer::VersionLine:
        setConnection(label, QStringLiteral("Устройство подключено"), green);
        break;
    case DeviceAnswer::Unrecognised:
        setConnection(label, QStringLiteral("Устройство не опознано"), QColor(255, 0, 0));
        break;
    }
}

} // namespace

void TFmain::EnumeratePorts()
{
    Timer2->stop();
    closePort();
    ComSelect->setPorts(enumeratePorts());
}

void TFmain::ComSelectDropDown()
{
    EnumeratePorts();
    SetIdleState();
}

void TFmain::ComSelectCloseUp()
{
    releaseWorker();
    closePort();
    const QString name = ComSelect->currentPortName();
    const QString path = portPathOf(name);
    const DeviceModel model =
        RadioButton2->isChecked() ? DeviceModel::Records99 : DeviceModel::Records32;
    const OpenResult result = openPort(*link_.port, path, lineSpeedOf(model));
    if (!result.opened()) {
        // No message: the poll stays off, but the label's tooltip says why.
        Timer2->stop();
        Connection->setToolTip(name.isEmpty() ? QStringLiteral("Порт не выбран")
                                              : openFailureText(result, path));
        return;
    }
    Connection->setToolTip(QString());
    Timer1->stop();
    Timer2->start();
}

// The device is forgotten with the port: nothing may go out to a port
// that is not there.
void TFmain::closePort()
{
    link_.port->close();
    link_.deviceState = DeviceState::NotRecognised;
    link_.deviceModel.reset();
    Connection->clear();
}

void TFmain::Timer2Timer()
{
    releaseWorker();
    link_.deviceState = DetectDevice();
}

// The presence poll's step: in automatic mode it searches the speed and
// adopts the model that answers.
DeviceState TFmain::DetectDevice()
{
    const bool automatic = RadioButton3->isChecked();
    const Detection detection = pollDevice(*link_.port, table_.profile, automatic);
    link_.deviceModel = detection.model();
    if (automatic && link_.deviceModel) {
        RefreshTable();
        // Selecting the model ends the automatic mode and runs RadioGroup1Click,
        // which installs the same speed and profile again.
        modelButton(*link_.deviceModel)->setChecked(true);
    }
    if (const std::optional<QString> other = otherModelConnected())
        setConnection(Connection, QStringLiteral("Подключено устройство %1").arg(*other),
                      QColor(204, 102, 0));
    else
        showAnswer(Connection, detection.answer);
    return detection.deviceState();
}

QRadioButton *TFmain::modelButton(DeviceModel model) const
{
    return model == DeviceModel::Records32 ? RadioButton1 : RadioButton2;
}

// The name of the model the device told, when a model of the other kind is
// chosen by hand.
std::optional<QString> TFmain::otherModelConnected() const
{
    if (!link_.deviceModel || RadioButton3->isChecked()
        || modelButton(*link_.deviceModel)->isChecked())
        return std::nullopt;
    return modelButton(*link_.deviceModel)->text();
}
