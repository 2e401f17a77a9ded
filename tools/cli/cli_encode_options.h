#pragma once

#include "import/sound_import.h"
#include "tools/common/command_line.h"

#include <QStringList>

// The options of encode that say what a sound's recording is made of: the
// encoding, the part, and the steps on its way.
struct SoundStepOptions {
    explicit SoundStepOptions(CommandLine &line);

    // What the options ask for; refuses values that make no sense alone.
    ImportSettings settings(const CommandLine &line) const;
    SoundSpan range(const CommandLine &line) const;

    // Refuses, naming its option, a part that the options make impossible;
    // rethrows any other refusal. inputs: the sound files, in the parts' order.
    [[noreturn]] void refusePart(const CommandLine &line, const PartRefused &refused,
                                 const QStringList &inputs) const;

    QCommandLineOption type;
    QCommandLineOption from;
    QCommandLineOption to;
    QCommandLineOption trim;
    QCommandLineOption gain;
    QCommandLineOption normalize;
    QCommandLineOption normalizeTogether;
    QCommandLineOption fadeIn;
    QCommandLineOption fadeOut;
};
