/*
 * Builds the demo recordings from synthesised signals and writes them into a folder, with a list
 * file that names them. sounds() makes three signals, and demoRecordings() pairs each one with
 * each of three encodings, encoding by encoding, which gives nine recordings named like
 * "tone-440hz-adpcm.krd". writeDemoRecordings() encodes each recording, writes its header and then
 * its data through a ReplacingFile, and writes the list last.
 */
#include "tools/demo/demo_set.h"

#include "core/operation_error.h"
#include "core/replacing_file.h"
#include "table/list_file.h"
#include "tools/demo/sound_signals.h"

#include <QDir>

namespace {

constexpr double kAmplitude = 12000; // loud, and far from the decoder's clamps

// The tones hold whole periods, so a looped preview joins them seamlessly.
struct Sound {
    const char *name;
    std::vector<int16_t> signal;
};

std::vector<Sound> sounds()
{
    // The sample counts are multiples of kRecordingSampleRate, giving lengths of 2, 1 and 3
    // seconds.
    return {
        {"tone-440hz", toneSamples(440, 2 * kRecordingSampleRate, kAmplitude)},
        {"tone-1000hz", toneSamples(1000, kRecordingSampleRate, kAmplitude)},
        {"sweep-200-4000hz", sweepSamples(200, 4000, 3 * kRecordingSampleRate, kAmplitude)},
    };
}

const char *suffixOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Adpcm:
        return "adpcm";
    case Encoding::Pcm8:
        return "pcm8";
    case Encoding::Pcm16:
        break;
    }
    return "pcm16";
}

} // namespace

std::vector<DemoRecording> demoRecordings()
{
    std::vector<DemoRecording> recordings;
    for (Encoding encoding : {Encoding::Adpcm, Encoding::Pcm8, Encoding::Pcm16}) {
        // sounds() is called again for each encoding because each signal is moved into its
        // recording.
        for (Sound &sound : sounds())
            recordings.push_back({QStringLiteral("%1-%2.krd").arg(sound.name, suffixOf(encoding)),
                                  encoding, std::move(sound.signal)});
    }
    return recordings;
}

QStringList writeDemoRecordings(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw OperationError(QStringLiteral("Не удалось создать папку %1").arg(folder));
    QStringList paths;
    QStringList names;
    for (const DemoRecording &recording : demoRecordings()) {
        const QString path = QDir(folder).filePath(recording.fileName);
        ReplacingFile file(path);
        // The header needs the encoded length, so the data is encoded before the header is
        // written.
        const QByteArray data = encodeSound(recording.signal, recording.encoding);
        const auto sampleCount = static_cast<int32_t>(recording.signal.size());
        file.write(
            recordingHeaderOf(sampleCount, recording.encoding, static_cast<int32_t>(data.size()))
                .bytes());
        file.write(data);
        file.commit();
        paths << path;
        names << recording.fileName;
    }
    // The list holds bare file names, relative to the folder it sits in.
    writeList(QDir(folder).filePath(QLatin1String(kDemoListName)), names);
    return paths;
}
