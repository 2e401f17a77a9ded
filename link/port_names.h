#pragma once

#include <QString>

// Port names in the order people count them: COM2 before COM10, ttyUSB2
// before ttyUSB10, whatever the platform calls its ports.
bool naturalLess(const QString &a, const QString &b);
