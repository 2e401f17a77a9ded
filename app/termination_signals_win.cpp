// A window program on Windows has no console, so no Ctrl+C; its ends come as
// window messages, which Qt turns into the window's close.
#include "app/termination_signals.h"

struct TerminationSignals::Watch {
};

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{}

TerminationSignals::~TerminationSignals() = default;
