#pragma once

// What the main window owns besides its components: one plain object per
// concern, handed to the operations that need it.

#include "app/import_plan.h"
#include "audio/sound_out.h"
#include "core/device_profile.h"
#include "link/device_detection.h"
#include "link/posted_upload_events.h"
#include "link/serial_line.h"
#include "link/upload_session.h"
#include "table/recording_table.h"
#include "table/refresh_table.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>

// The recordings and what the last refresh made of them for the profile.
struct TableState {
    DeviceProfile profile; // the chosen model's, or the one the device told
    RecordingTable rows;   // row 0 is the header
    TableTotals totals;
    ColumnWidths columnWidths{};
};

// The one serial port and what the presence poll last learnt over it;
// closing the port forgets the device.
struct LinkState {
    std::unique_ptr<SerialLine> port = makeSerialLine();
    DeviceState deviceState = DeviceState::NotRecognised;
    std::optional<DeviceModel> deviceModel; // what the last answer told, if it told
    int silentPolls = 0;                    // polls in a row without a byte
    bool otherModelSeen = false;            // the last ask at the other model's speed was answered
};

struct PreviewState {
    QByteArray buffer; // the WAV image that plays; null while none plays
    // Shared with an import dialog, which may outlive the window's members.
    std::shared_ptr<SoundOutput> soundOut = std::make_shared<SoundOut>();
};

struct UploadState {
    std::unique_ptr<PostedUploadEvents> events; // the worker's reports, on the window's thread
    std::unique_ptr<UploadSession> session;     // the last upload, until its worker is released
};

struct ImportState {
    QStringList soundsPicked; // in the add dialog, imported once it has closed
    ImportChoice choice;      // the last import's, for the next one
};
