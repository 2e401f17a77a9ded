#pragma once

#include "link/device_detection.h"
#include "link/serial_line.h"

#include <QString>

#include <cstdint>

// What the connection label says while a port is chosen, and the line of
// advice shown under the model choice. The label is small: its text says
// what is so in a few words; the advice says why and what to try.
struct ConnectionStatus {
    enum class Tone {
        Plain,   // under way
        Good,    // the chosen device answers
        Warning, // a device answers, but not as chosen
        Alarm,   // nothing usable on this port
    };

    QString text;
    QString advice;
    Tone tone = Tone::Plain;

    bool operator==(const ConnectionStatus &) const = default;
};

// Just opened; the first answer is awaited.
ConnectionStatus searchingStatus();

// The port could not be opened.
ConnectionStatus openFailureStatus(const OpenResult &result, const QString &port);

// The open port has left the system: the device was unplugged.
ConnectionStatus portGoneStatus(const QString &port);

// The open port failed with error (the device removed, its driver gone),
// though the system still lists it.
ConnectionStatus portFailedStatus(const QString &port, const QString &error);

// The device cancelled an upload, and the port was closed with it.
ConnectionStatus cancelledStatus();

// The user stopped an upload; the port stays open.
ConnectionStatus stoppedStatus();

// A device answered at the chosen model's speed. modelName names the model
// the answer belongs to, chosenName the model chosen by hand; both are empty
// in automatic mode, where any recognised model is adopted.
ConnectionStatus answerStatus(DeviceAnswer answer, const QString &modelName = {},
                              const QString &chosenName = {});

// Nothing answered: at baudRate with a model chosen by hand, at either
// speed in automatic mode (baudRate 0).
ConnectionStatus silenceStatus(int32_t baudRate);
