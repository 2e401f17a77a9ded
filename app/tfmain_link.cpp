// Handlers of the port selector and the presence poll.
#include "app/tfmain.h"

#include "app/connection_status.h"
#include "app/port_selector.h"
#include "link/device_detection.h"
#include "link/port_enumeration.h"
#include "link/port_opening.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

QColor colourOf(ConnectionStatus::Tone tone)
{
    switch (tone) {
    case ConnectionStatus::Tone::Plain:
        break;
    case ConnectionStatus::Tone::Good:
        return {0, 128, 0};
    case ConnectionStatus::Tone::Warning:
        return {204, 102, 0};
    case ConnectionStatus::Tone::Alarm:
        return {255, 0, 0};
    }
    return {0, 0, 0};
}

// Polls without an answer, with a model chosen by hand, before the other
// model is asked for at its own speed: a device answers only at its own.
constexpr int kSilentPollsBeforeProbe = 2;

} // namespace

void TFmain::setSerialLine(std::unique_ptr<SerialLine> line)
{
    Timer2->stop();
    releaseWorker();
    closePort();
    link_.port = std::move(line);
}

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
    if (name.isEmpty()) {
        Timer2->stop();
        return;
    }
    const OpenResult result = openPort(*link_.port, portPathOf(name), lineSpeedOf(chosenModel()));
    if (!result.opened()) {
        // No message box: the label says why, and the poll stays off.
        Timer2->stop();
        showConnection(openFailureStatus(result, name));
        return;
    }
    showConnection(searchingStatus());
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
    link_.silentPolls = 0;
    link_.otherModelSeen = false;
    showConnection({});
}

void TFmain::showConnection(const ConnectionStatus &status)
{
    QPalette palette = Connection->palette();
    palette.setColor(QPalette::WindowText, colourOf(status.tone));
    Connection->setPalette(palette);
    Connection->setText(status.text);
    Connection->setToolTip(status.advice);
    ConnectionAdvice->setText(status.advice);
    placeComponents(); // the advice may need more room than the column has
}

void TFmain::Timer2Timer()
{
    releaseWorker();
    if (!RadioButton3->isChecked() && link_.silentPolls >= kSilentPollsBeforeProbe) {
        probeOtherModel();
        return;
    }
    link_.deviceState = DetectDevice();
}

// The presence poll's step: in automatic mode it searches the speed and
// adopts the model that answers.
DeviceState TFmain::DetectDevice()
{
    const bool automatic = RadioButton3->isChecked();
    const Detection detection = pollDevice(*link_.port, table_.profile, automatic);
    link_.deviceModel = detection.model();
    if (detection.answer == DeviceAnswer::None) {
        noAnswer(automatic);
        return detection.deviceState();
    }
    link_.silentPolls = 0;
    link_.otherModelSeen = false;
    if (automatic && link_.deviceModel) {
        RefreshTable();
        // Selecting the model ends the automatic mode and runs RadioGroup1Click,
        // which installs the same speed and profile again.
        modelButton(*link_.deviceModel)->setChecked(true);
    }
    const QString told = link_.deviceModel ? modelButton(*link_.deviceModel)->text() : QString();
    const QString chosen = automatic ? QString() : modelButton(chosenModel())->text();
    showConnection(answerStatus(detection.answer, told, chosen));
    return detection.deviceState();
}

void TFmain::noAnswer(bool automatic)
{
    if (!link_.port->isOpen())
        return; // closed by the device's cancel, which the label tells
    ++link_.silentPolls;
    if (closePortIfGone())
        return;
    if (automatic) {
        // Both speeds are asked in turn before the search has failed.
        if (link_.silentPolls >= 2)
            showConnection(silenceStatus(0));
    } else if (!link_.otherModelSeen) {
        showConnection(silenceStatus(lineSpeedOf(chosenModel())));
    }
}

// A port that has left the system, or that fails though the system still
// lists it (Windows keeps a removed device's port a while), is closed: the
// device was unplugged, and the same name may come back as another device.
bool TFmain::closePortIfGone()
{
    const QString name = ComSelect->currentPortName();
    const QString failure = link_.port->failure();
    if (failure.isEmpty() && portPresent(name))
        return false;
    Timer2->stop();
    closePort();
    showConnection(failure.isEmpty() ? portGoneStatus(name) : portFailedStatus(name, failure));
    return true;
}

// Asks once at the other model's speed, without touching the profile, and
// goes back to the chosen speed: a device of the other model says who it
// is, but stays unusable as chosen.
void TFmain::probeOtherModel()
{
    link_.silentPolls = 0;
    const DeviceModel chosen = chosenModel();
    const DeviceModel other =
        chosen == DeviceModel::Records32 ? DeviceModel::Records99 : DeviceModel::Records32;
    setLineSpeed(*link_.port, lineSpeedOf(other));
    DeviceProfile untouched = table_.profile;
    const Detection detection = detectDevice(*link_.port, untouched, false);
    setLineSpeed(*link_.port, lineSpeedOf(chosen));
    link_.otherModelSeen = detection.model() == other;
    if (link_.otherModelSeen)
        showConnection(answerStatus(detection.answer, modelButton(other)->text(),
                                    modelButton(chosen)->text()));
    else
        showConnection(silenceStatus(lineSpeedOf(chosen)));
}

QRadioButton *TFmain::modelButton(DeviceModel model) const
{
    return model == DeviceModel::Records32 ? RadioButton1 : RadioButton2;
}

// The model whose speed the port is opened at: the 32-record model's in
// automatic mode too, where the poll then searches.
DeviceModel TFmain::chosenModel() const
{
    return RadioButton2->isChecked() ? DeviceModel::Records99 : DeviceModel::Records32;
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
