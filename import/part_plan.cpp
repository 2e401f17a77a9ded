/*
 * Decides how one part of a sound becomes a recording. needsMeasuring tells whether a first
 * reading is needed, and measurePart or unmeasuredPart gives the PartLevels. planPart turns those
 * levels and the settings into the span kept, the gain, the fades and any problem, and
 * partProblemText puts that problem in words.
 */
#include "import/part_plan.h"

#include "table/recording_file.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

bool needsMeasuring(SoundSpan range, const ImportSettings &settings)
{
    // Only the whole sound with no trimming, normalising or fades can be planned unread; fades are
    // checked against the kept length, which is unknown until the part is read.
    return range != kWholeSound || settings.trimBelowDbfs
           || settings.normalizing != Normalizing::Off || settings.fadeInMs > 0
           || settings.fadeOutMs > 0;
}

PartLevels measurePart(const SoundSource &source, SoundSpan range, const ImportSettings &settings,
                       const ReadingProgress &progress)
{
    SoundLevels levels(settings.trimBelowDbfs.value_or(kDefaultTrimDbfs));
    int64_t count = 0;
    source.read(
        range,
        [&](std::span<const int16_t> samples) {
            levels.add(samples);
            // Counting what the source actually gives makes the part's count stop where the sound
            // ends.
            count += static_cast<int64_t>(samples.size());
        },
        progress);
    const SoundSpan audible = levels.audible();
    // SoundLevels gives audible relative to the samples it was given, so it is shifted by
    // range.first.
    return {{range.first, count}, {range.first + audible.first, audible.count}, levels.peak()};
}

PartLevels unmeasuredPart(SoundSpan range)
{
    // The range is taken as it is, all of it audible, with a peak of 0.
    return {range, range, 0};
}

PartPlan planPart(const PartLevels &levels, const ImportSettings &settings, int groupPeak)
{
    PartPlan plan;
    plan.kept = settings.trimBelowDbfs ? levels.audible : levels.part;
    switch (settings.normalizing) {
    case Normalizing::Off:
        plan.gain = gainOfDb(settings.gainDb);
        break;
    case Normalizing::Each:
        plan.gain = gainToPeak(levels.peak, kNormalizedPeakDbfs);
        break;
    case Normalizing::Together:
        plan.gain = gainToPeak(std::max(levels.peak, groupPeak), kNormalizedPeakDbfs);
        break;
    }
    plan.fades = {samplesOfMs(settings.fadeInMs), samplesOfMs(settings.fadeOutMs)};
    // The problems are checked in this order, so a part past the end reports StartsPastEnd even
    // though its kept count is also 0.
    if (levels.part.count == 0)
        plan.problem = PartProblem::StartsPastEnd;
    else if (plan.kept.count == 0)
        plan.problem = PartProblem::OnlySilence;
    else if (plan.fades.in > plan.kept.count)
        plan.problem = PartProblem::FadeInTooLong;
    else if (plan.fades.out > plan.kept.count)
        plan.problem = PartProblem::FadeOutTooLong;
    return plan;
}

QString partProblemText(const PartPlan &plan, const QString &name, const ImportSettings &settings)
{
    const QLocale locale;
    // Whole milliseconds, so that the fade named is always longer.
    const QString keptMs = locale.toString(int64_t(msOfSamples(plan.kept.count)));
    switch (plan.problem) {
    case PartProblem::None:
        break;
    case PartProblem::StartsPastEnd:
        return QStringLiteral("Звук %1 кончается раньше начала части (%2 с)")
            .arg(name, locale.toString(msOfSamples(plan.kept.first) / 1000, 'f', 3));
    case PartProblem::OnlySilence:
        return QStringLiteral("В файле %1 только тишина тише %2 дБ: после обрезки звука не "
                              "остается")
            .arg(name, locale.toString(settings.trimBelowDbfs.value_or(kDefaultTrimDbfs)));
    case PartProblem::FadeInTooLong:
        return QStringLiteral("Нарастание (%1 мс) длиннее записи из звука %2 (%3 мс)")
            .arg(locale.toString(settings.fadeInMs), name, keptMs);
    case PartProblem::FadeOutTooLong:
        return QStringLiteral("Затухание (%1 мс) длиннее записи из звука %2 (%3 мс)")
            .arg(locale.toString(settings.fadeOutMs), name, keptMs);
    }
    return {};
}

int64_t samplesOfMs(double ms)
{
    // Rounded to the nearest whole sample; msOfSamples gives the exact value back, so a round trip
    // can differ by up to half a sample.
    return std::llround(ms * kRecordingSampleRate / 1000);
}

double msOfSamples(int64_t samples)
{
    return double(samples) * 1000 / kRecordingSampleRate;
}
