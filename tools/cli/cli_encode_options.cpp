/*
 * Registers the encode verb's sound options on a CommandLine and turns their parsed values into
 * ImportSettings and a SoundSpan, or into a refusal that names the option at fault. The
 * constructor adds the options, so it has to run before the line parses; settings() and range()
 * then read the parsed values from that same line. refusePart takes a PartRefused raised while a
 * part is planned and rewords it around the option the user typed, looking up the input file by
 * the part's index.
 */
#include "tools/cli/cli_encode_options.h"

#include "import/sound_file.h"

#include <cmath>

namespace {

// Lowest threshold that line.decibels accepts for --trim.
constexpr double kLeastTrimDbfs = -120;
// Upper bound for both fades: 600000 ms is ten minutes.
constexpr int kLongestFadeMs = 600'000;

// The word an option was given, as the user typed it.
QString given(const CommandLine &line, const QCommandLineOption &option)
{
    // The option's last name is used, so `--from 1:02.250` comes back as "--from 1:02.250"
    // whatever alias it has.
    return QStringLiteral("--%1 %2").arg(option.names().constLast(), line.value(option));
}

// Milliseconds shown as seconds with three decimals, for example 62250 becomes "62.250".
QString secondsText(double ms)
{
    return QString::number(ms / 1000, 'f', 3);
}

} // namespace

// --type defaults to adpcm. --trim takes an optional value whose default is kDefaultTrimDbfs, so a
// bare --trim still yields a threshold.
SoundStepOptions::SoundStepOptions(CommandLine &line)
    : type(line.addValue(QStringLiteral("type"), QStringLiteral("ТИП"),
                         QStringLiteral("кодирование: adpcm (АДИКМ, по умолчанию), pcm8 или pcm16"),
                         QStringLiteral("adpcm"))),
      from(line.addValue(QStringLiteral("from"), QStringLiteral("ВРЕМЯ"),
                         QStringLiteral("начало части звука: секунды (12.5) или минуты:секунды\n"
                                        "(1:02.250); без него с начала звука"))),
      to(line.addValue(QStringLiteral("to"), QStringLiteral("ВРЕМЯ"),
                       QStringLiteral("конец части звука, так же; без него до конца звука"))),
      trim(line.addOptionalValue(
          QStringLiteral("trim"), QStringLiteral("ДБ"),
          QStringLiteral("обрезать тишину по краям: тише ДБ дБ (--trim=-40 или --trim -40;\n"
                         "просто --trim: %1)")
              .arg(kDefaultTrimDbfs),
          QString::number(kDefaultTrimDbfs))),
      gain(line.addValue(
          QStringLiteral("gain"), QStringLiteral("ДБ"),
          QStringLiteral("усилить (или ослабить) на ДБ дБ, от -%1 до %1").arg(kMostGainDb))),
      normalize(
          line.addFlag(QStringLiteral("normalize"),
                       QStringLiteral("поднять пик громкости до %1 дБ").arg(kNormalizedPeakDbfs))),
      normalizeTogether(
          line.addFlag(QStringLiteral("normalize-together"),
                       QStringLiteral("одно усиление для всех звуков: самый громкий до %1 дБ,\n"
                                      "громкость остальных относительно него прежняя")
                           .arg(kNormalizedPeakDbfs))),
      fadeIn(line.addValue(QStringLiteral("fade-in"), QStringLiteral("МС"),
                           QStringLiteral("нарастание громкости от тишины в начале, мс"))),
      fadeOut(line.addValue(QStringLiteral("fade-out"), QStringLiteral("МС"),
                            QStringLiteral("затухание громкости до тишины в конце, мс")))
{}

ImportSettings SoundStepOptions::settings(const CommandLine &line) const
{
    ImportSettings settings;
    const QString name = line.value(type);
    // Only these three names are accepted, and any other name is refused with the list of valid
    // ones.
    if (name == QLatin1String("adpcm"))
        settings.encoding = Encoding::Adpcm;
    else if (name == QLatin1String("pcm8"))
        settings.encoding = Encoding::Pcm8;
    else if (name == QLatin1String("pcm16"))
        settings.encoding = Encoding::Pcm16;
    else
        line.refuse(QStringLiteral("неизвестный тип кодирования %1: нужен adpcm, pcm8 или pcm16")
                        .arg(name));
    // An unset --trim leaves the settings' own trim value. A bare --trim reads the optional
    // value's default.
    if (line.isSet(trim))
        settings.trimBelowDbfs = line.decibels(trim, kLeastTrimDbfs);
    // If both normalization flags are given, --normalize-together wins over --normalize.
    if (line.isSet(normalizeTogether))
        settings.normalizing = Normalizing::Together;
    else if (line.isSet(normalize))
        settings.normalizing = Normalizing::Each;
    if (line.isSet(gain)) {
        // Gain and normalization exclude each other. The message names whichever normalization
        // flag is in effect.
        if (settings.normalizing != Normalizing::Off)
            line.refuse(QStringLiteral("--gain и --%1 не задаются вместе: нормализация сама "
                                       "выбирает усиление")
                            .arg((line.isSet(normalizeTogether) ? normalizeTogether : normalize)
                                     .names()
                                     .constLast()));
        // The gain range is symmetric: from -kMostGainDb to +kMostGainDb.
        settings.gainDb = line.number(gain, -kMostGainDb, kMostGainDb);
    }
    // Each fade runs from 0 to 10 minutes, and an unset fade keeps the settings' default.
    if (line.isSet(fadeIn))
        settings.fadeInMs = line.integer(fadeIn, 0, kLongestFadeMs);
    if (line.isSet(fadeOut))
        settings.fadeOutMs = line.integer(fadeOut, 0, kLongestFadeMs);
    return settings;
}

SoundSpan SoundStepOptions::range(const CommandLine &line) const
{
    // The time is read in seconds, scaled to milliseconds, then converted to samples. With no
    // --from the part starts at sample 0.
    const int64_t first = line.isSet(from) ? samplesOfMs(line.time(from) * 1000) : 0;
    // With no --to the part's length runs from first to the end of kWholeSound.
    if (!line.isSet(to))
        return {first, kWholeSound.end() - first};
    const int64_t end = samplesOfMs(line.time(to) * 1000);
    // An equal end is refused too, so `--from 5 --to 5` is rejected. When --from is absent, the
    // message shows its start as "0".
    if (end <= first)
        line.refuse(
            QStringLiteral("конец части (%1) не позже ее начала (%2)")
                .arg(given(line, to), line.isSet(from) ? given(line, from) : QStringLiteral("0")));
    return {first, end - first};
}

void SoundStepOptions::refusePart(const CommandLine &line, const PartRefused &refused,
                                  const QStringList &inputs) const
{
    // refused.part indexes inputs, so inputs must follow the parts' order.
    const QString &input = inputs[static_cast<qsizetype>(refused.part)];
    // Whole milliseconds, so that the fade named is always longer.
    const QString kept = QString::number(int64_t(msOfSamples(refused.plan.kept.count)));
    switch (refused.plan.problem) {
    case PartProblem::StartsPastEnd: {
        // For a start past the end, the file is probed for its duration. The seconds are added to
        // the message only when that duration is positive.
        const int64_t length = probeSoundFile(input).durationMs;
        line.refuse(QStringLiteral("начало части (%1) дальше конца звука %2%3")
                        .arg(given(line, from), input,
                             length > 0 ? QStringLiteral(" (%1 с)").arg(secondsText(double(length)))
                                        : QString()));
    }
    case PartProblem::FadeInTooLong:
        line.refuse(QStringLiteral("нарастание (%1) длиннее записи из звука %2 (%3 мс)")
                        .arg(given(line, fadeIn), input, kept));
    case PartProblem::FadeOutTooLong:
        line.refuse(QStringLiteral("затухание (%1) длиннее записи из звука %2 (%3 мс)")
                        .arg(given(line, fadeOut), input, kept));
    // These problems have no option to blame, so the original refusal is rethrown unchanged.
    case PartProblem::OnlySilence:
    case PartProblem::None:
        break;
    }
    throw refused;
}
