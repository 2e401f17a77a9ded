#pragma once

#include "core/device_profile.h"

#include <QString>

// Why the file at path is no image to upload into a device of the profile:
// it breaks the image format (the reader's first fault), holds more
// recordings than the device keeps, or is longer than its flash. Empty when
// it fits. Throws OperationError when the file cannot be read.
QString imageFitProblem(const QString &path, const DeviceProfile &profile);
