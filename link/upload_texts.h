#pragma once

#include <QString>

struct TransferTally;

// The upload's words, the same in the window and on the command line.
QString deviceNotReadyText();
QString uploadCompletedText();
QString uploadCancelledText();
// "Залито 42 %".
QString uploadedText(int percent);
// The watchdog's failure: the device never answered; or it stopped, which
// a second line explains.
QString watchdogFailureText(const TransferTally &tally);
// The port failed during the upload; lineError is what it said, if anything.
QString lineFailureText(const QString &lineError);
