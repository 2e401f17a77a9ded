/*
 * Turns FFmpeg's demuxer and codec names into the format and codec names shown to users. A codec's
 * name comes from a table, then from prefix rules, and is upper-cased as a last resort. A
 * container's family is taken from the first of the demuxer's comma-separated names, then looked
 * up in its own table and possibly refined by the file's extension. Its Holds value decides
 * whether the codec's name is shown alone, left out, or added in parentheses.
 */
#include "import/ffmpeg/format_names.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct Named {
    const char *ffmpeg;
    const char *user;
};

// Several FFmpeg names can map to one user name. The table is searched in order, and the first
// match wins.
const Named kCodecs[] = {
    {"mp1", "MP1"},
    {"mp2", "MP2"},
    {"mp3", "MP3"},
    {"flac", "FLAC"},
    {"vorbis", "Vorbis"},
    {"opus", "Opus"},
    {"aac", "AAC"},
    {"aac_latm", "AAC"},
    {"alac", "ALAC"},
    {"ac3", "AC-3"},
    {"eac3", "E-AC-3"},
    {"dts", "DTS"},
    {"truehd", "Dolby TrueHD"},
    {"wmav1", "WMA"},
    {"wmav2", "WMA"},
    {"wmapro", "WMA Pro"},
    {"wmalossless", "WMA Lossless"},
    {"wmavoice", "WMA Voice"},
    {"wavpack", "WavPack"},
    {"ape", "Monkey's Audio"},
    {"tta", "TTA"},
    {"tak", "TAK"},
    {"shorten", "Shorten"},
    {"musepack7", "Musepack"},
    {"musepack8", "Musepack"},
    {"speex", "Speex"},
    {"amr_nb", "AMR"},
    {"amr_wb", "AMR-WB"},
    {"gsm", "GSM"},
    {"gsm_ms", "GSM"},
    {"pcm_mulaw", "G.711 μ-закон"},
    {"pcm_alaw", "G.711 A-закон"},
    {"adpcm_ima_wav", "АДИКМ IMA"},
    {"adpcm_ima_qt", "АДИКМ IMA"},
    {"adpcm_ms", "АДИКМ Microsoft"},
    {"adpcm_g722", "G.722"},
    {"adpcm_g726", "G.726"},
    {"cook", "RealAudio"},
    {"ra_144", "RealAudio"},
    {"ra_288", "RealAudio"},
};

// How a container's name is shown with its codec's.
enum class Holds {
    OneCodec, // an elementary stream: the codec's name alone ("MP3", "FLAC")
    Pcm,      // its name alone for PCM, else with the codec's ("WAV", "WAV (MP3)")
    AnyCodec, // its name with the codec's ("M4A (AAC)")
};

struct Container {
    const char *ffmpeg; // the first of FFmpeg's names for the family
    const char *user;
    Holds holds;
    // The family's members by the file's extension, each shown by its
    // extension in capitals; the user name above for any other extension.
    const char *extensions = "";
};

// Demuxers not listed here show their upper-cased name and are treated as AnyCodec. For "mov", a
// file "a.m4a" is shown as "M4A", while "a.xyz" is shown as "MP4".
const Container kContainers[] = {
    {"wav", "WAV", Holds::Pcm},
    {"aiff", "AIFF", Holds::Pcm},
    {"au", "AU", Holds::Pcm},
    {"mp3", "MP3", Holds::OneCodec},
    {"flac", "FLAC", Holds::OneCodec},
    {"aac", "AAC", Holds::OneCodec},
    {"loas", "AAC", Holds::OneCodec},
    {"ac3", "AC-3", Holds::OneCodec},
    {"eac3", "E-AC-3", Holds::OneCodec},
    {"dts", "DTS", Holds::OneCodec},
    {"truehd", "Dolby TrueHD", Holds::OneCodec},
    {"wv", "WavPack", Holds::OneCodec},
    {"ape", "Monkey's Audio", Holds::OneCodec},
    {"tta", "TTA", Holds::OneCodec},
    {"tak", "TAK", Holds::OneCodec},
    {"shn", "Shorten", Holds::OneCodec},
    {"mpc", "Musepack", Holds::OneCodec},
    {"mpc8", "Musepack", Holds::OneCodec},
    {"amr", "AMR", Holds::OneCodec},
    {"gsm", "GSM", Holds::OneCodec},
    {"ogg", "Ogg", Holds::AnyCodec},
    {"mov", "MP4", Holds::AnyCodec, "mp4 m4a m4b m4r mov 3gp 3g2"},
    {"matroska", "Matroska", Holds::AnyCodec, "mkv mka webm"},
    {"asf", "ASF", Holds::AnyCodec, "wma wmv"},
    {"avi", "AVI", Holds::AnyCodec},
    {"flv", "FLV", Holds::AnyCodec},
    {"mpeg", "MPEG", Holds::AnyCodec},
    {"mpegts", "MPEG-TS", Holds::AnyCodec},
    {"rm", "RealMedia", Holds::AnyCodec},
};

// Ogg's pairs go by the names users know for them.
const struct {
    // This table is checked before the container table, so Ogg carrying Vorbis is shown as "Ogg
    // Vorbis" while its codec name is still "Vorbis".
    const char *codec;
    const char *user;
} kOggNames[] = {
    {"vorbis", "Ogg Vorbis"},
    {"opus", "Opus"},
    {"flac", "Ogg FLAC"},
    {"speex", "Speex"},
};

QString pcmNameOf(const QString &codec)
{
    // The first capture is the sample kind and the second is the bit count. "pcm_s16le" gives 16
    // bits, "pcm_f32le" adds the floating-point note, and a name without a kind letter followed by
    // digits gets the plain PCM name.
    static const QRegularExpression kind(QStringLiteral("^pcm_([suf])(\\d+)"));
    const QRegularExpressionMatch match = kind.match(codec);
    if (!match.hasMatch())
        return QStringLiteral("ИКМ");
    const QString bits = QStringLiteral("ИКМ %1 бит").arg(match.captured(2));
    return match.captured(1) == QLatin1String("f") ? bits + QStringLiteral(", плавающая точка")
                                                   : bits;
}

QString codecNameOf(const QString &codec)
{
    // The table comes before the prefix rules, so pcm_mulaw and the listed adpcm codecs get their
    // specific names rather than the generic ones.
    for (const Named &named : kCodecs)
        if (codec == QLatin1String(named.ffmpeg))
            return QString::fromUtf8(named.user);
    if (codec.startsWith(QLatin1String("pcm_")))
        return pcmNameOf(codec);
    if (codec.startsWith(QLatin1String("adpcm_")))
        return QStringLiteral("АДИКМ");
    if (codec.startsWith(QLatin1String("dsd_")))
        return QStringLiteral("DSD");
    return codec.toUpper();
}

QString extensionNameOf(const QString &extension)
{
    // WebM is the only extension written in mixed case; every other extension is simply
    // upper-cased.
    return extension == QLatin1String("webm") ? QStringLiteral("WebM") : extension.toUpper();
}

} // namespace

FormatNames formatNamesOf(const QString &demuxer, const QString &codec, const QString &path)
{
    const QString codecName = codecNameOf(codec);
    const QString family = demuxer.section(u',', 0, 0);
    if (family == QLatin1String("ogg"))
        for (const auto &pair : kOggNames)
            if (codec == QLatin1String(pair.codec))
                return {QString::fromUtf8(pair.user), codecName};

    QString name = family.toUpper();
    Holds holds = Holds::AnyCodec;
    for (const Container &container : kContainers) {
        if (family != QLatin1String(container.ffmpeg))
            continue;
        // The extension is lower-cased to match the lower-case member lists, so "A.M4A" also
        // counts as a member.
        const QString extension = QFileInfo(path).suffix().toLower();
        const QStringList members =
            QString::fromUtf8(container.extensions).split(u' ', Qt::SkipEmptyParts);
        name = members.contains(extension) ? extensionNameOf(extension)
                                           : QString::fromUtf8(container.user);
        holds = container.holds;
        break;
    }
    // A codec name is empty only when FFmpeg's codec name is empty. In that case the container's
    // name is used instead.
    if (holds == Holds::OneCodec && !codecName.isEmpty())
        return {codecName, codecName};
    // PCM inside a Pcm container is implied, so WAV with PCM is shown as just "WAV". Matching
    // names are not repeated, so the result never reads like "MP2 (MP2)".
    const bool implied = holds == Holds::Pcm && codec.startsWith(QLatin1String("pcm_"));
    if (implied || codecName.isEmpty() || codecName == name)
        return {name, codecName};
    // For example, WAV carrying MP3 is shown as "WAV (MP3)", while the codec field stays "MP3".
    return {QStringLiteral("%1 (%2)").arg(name, codecName), codecName};
}
