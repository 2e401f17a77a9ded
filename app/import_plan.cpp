/*
 * Works out, without widgets, where each source's recording goes, how many samples and device
 * bytes it takes, and whether the table would still fit. targetOf feeds targets, which targetClash
 * and existingTargets check; keptSamples feeds deviceBytes, and both feed fitAfterAdding, which
 * tries the new rows on a copy of the table.
 */
#include "app/import_plan.h"

#include "core/same_file.h"
#include "import/recording_target.h"
#include "import/sound_encoding.h"
#include "table/recording_file.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

QString ImportPlan::targetOf(size_t source) const
{
    return recordingTargetOf(sources[source].path, choice.folder);
}

QStringList ImportPlan::targets() const
{
    QStringList all;
    for (size_t i = 0; i < sources.size(); ++i)
        all << targetOf(i);
    return all;
}

// Before the sound has been read, the estimate is the container's duration scaled to the recording
// rate and rounded down: 2500 ms gives 2500 * kRecordingSampleRate / 1000 samples. Trimming counts
// only once an overview exists.
int64_t ImportPlan::keptSamples(size_t source) const
{
    const ImportSource &sound = sources[source];
    if (sound.overview)
        return sound.overview->keptSpan(choice.settings.trimBelowDbfs).count;
    return sound.info.durationMs * kRecordingSampleRate / 1000;
}

int64_t ImportPlan::deviceBytes(size_t source) const
{
    return encodedSize(keptSamples(source), choice.settings.encoding);
}

TableFit ImportPlan::fitAfterAdding(const RecordingTable &table, const DeviceProfile &profile) const
{
    // The rows go into a copy, so the caller's table is left as it was.
    RecordingTable after = table;
    for (size_t i = 0; i < sources.size(); ++i) {
        // Beyond 32 bits the table's counting cannot follow; such a sound is
        // refused when it is converted anyway.
        const auto samples = static_cast<int32_t>(std::min<int64_t>(keptSamples(i), INT32_MAX));
        const auto bytes = static_cast<int32_t>(std::min<int64_t>(deviceBytes(i), INT32_MAX));
        appendRecordingRow(after, targetOf(i),
                           recordingHeaderOf(samples, choice.settings.encoding, bytes));
    }
    TableFit fit;
    fit.totals = refreshRows(after, profile.pageSize);
    fit.check = checkLimits(fit.totals, profile);
    return fit;
}

// Returns the first problem found, target by target in order: first whether the target is one of
// the sources, then whether an earlier target already took the same absolute path.
QString ImportPlan::targetClash() const
{
    QSet<QString> taken;
    for (const QString &target : targets()) {
        for (const ImportSource &source : sources)
            if (sameFile(source.path, target))
                return QStringLiteral("Запись не может заменить звуковой файл %1").arg(target);
        // Relative and absolute spellings of a target are compared as absolute paths.
        const QString absolute = QFileInfo(target).absoluteFilePath();
        if (taken.contains(absolute))
            return QStringLiteral("Два звуковых файла дали бы одну запись %1: переименуйте один "
                                  "из них или переводите их по очереди в разные папки")
                .arg(target);
        taken.insert(absolute);
    }
    return {};
}

QStringList ImportPlan::existingTargets() const
{
    QStringList existing;
    for (const QString &target : targets())
        if (QFileInfo::exists(target))
            existing << target;
    return existing;
}
