#pragma once

#include <QObject>

#include <memory>

// Ctrl+C in a terminal (SIGINT), the system's request to end (SIGTERM) and a
// terminal closed (SIGHUP) reach the program as received(), from the event
// loop of the thread that made this object: a signal handler itself may do
// next to nothing. From its making, these signals no longer end the program
// at once; the default handling comes back with its end. Windows sends a
// window program none of them; there it does nothing.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};
