#pragma once

#include "core/device_profile.h"
#include "image/limit_check.h"
#include "import/sound_file.h"
#include "import/sound_import.h"
#include "import/sound_overview.h"
#include "table/recording_table.h"
#include "table/refresh_table.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One sound file picked for importing: what its container tells, and once
// it has been read, its overview or why it could not be read.
struct ImportSource {
    QString path;
    SoundFileInfo info;
    std::optional<SoundOverview> overview;
    QString problem;
};

// What the user chose in the import dialog; the window keeps it for the
// next import while it runs.
struct ImportChoice {
    ImportSettings settings;
    QString folder; // empty: each recording beside its sound file
};

// How the table would stand with the new recordings added.
struct TableFit {
    TableTotals totals;
    LimitCheck check = LimitCheck::Passed;
};

// The import dialog's reckoning, without widgets: where each recording goes,
// what it takes in the device, and whether the table still fits.
class ImportPlan
{
public:
    std::vector<ImportSource> sources;
    ImportChoice choice;

    QString targetOf(size_t source) const;
    QStringList targets() const;

    // Samples the recording keeps: from the overview once the sound has been
    // read (never fewer than the recording will have), from the container's
    // duration before.
    int64_t keptSamples(size_t source) const;
    // Bytes of sound data the recording takes in the device.
    int64_t deviceBytes(size_t source) const;

    // The table's totals and limit check with every recording appended.
    TableFit fitAfterAdding(const RecordingTable &table, const DeviceProfile &profile) const;

    // Why the recordings cannot be written where they go (a recording would
    // replace one of the sound files, or two would share a name); empty when
    // nothing stands in the way.
    QString targetClash() const;
    // Targets that are files already: replaced only when the user agrees.
    QStringList existingTargets() const;
};
