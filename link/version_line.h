#pragma once

#include "core/device_profile.h"

#include <cstdint>
#include <string_view>

// The version line of the 99-record model, "V%*d.%*d, B%d, S%d, R%d": its
// firmware version, then the page count, page size and max records.
inline constexpr const char *kVersionLineFormat = "V%*d.%*d, B%d, S%d, R%d";

// Pages at the start of flash that a device of the version line reserves.
inline constexpr int32_t kVersionLineReservedPages = 5;

// Reads text as formatted input with kVersionLineFormat: the text must begin
// with "V"; each number skips white space and reads an optional sign and
// digits; the point and the commas match exactly; a blank matches any run of
// white space, also none. Each of B, S and R goes into the profile (page
// count, page size, max records) the moment it is read, whatever its value;
// a number beyond 32 bits is taken as the nearest one that fits. Returns how
// many of the three were stored.
int readVersionLine(std::string_view text, DeviceProfile &profile);
