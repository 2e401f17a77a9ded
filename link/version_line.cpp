/*
 * Parses the device's version line with a small scanf-like matcher. FormattedInput walks the
 * format and the text together and hands each %d value to a callback; readVersionLine's callback
 * stores the values, clamped to 32 bits, into three profile fields in order. Reading stops at the
 * first mismatch, so the fields read before it keep their new values and the later ones keep what
 * they had.
 */
#include "link/version_line.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace {

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Formatted input as far as the text matches the format (literal characters,
// blanks, %d and %*d). Each %d is handed to take; the scan ends at the
// first mismatch.
class FormattedInput
{
public:
    explicit FormattedInput(std::string_view text) : rest_(text) {}

    void scan(std::string_view format, const std::function<void(int64_t)> &take)
    {
        while (!format.empty()) {
            // %*d must still find a number for the scan to go on; its value is dropped.
            if (format.starts_with("%*d")) {
                if (!number())
                    return;
                format.remove_prefix(3);
            } else if (format.starts_with("%d")) {
                const std::optional<int64_t> value = number();
                if (!value)
                    return;
                take(*value);
                format.remove_prefix(2);
            } else if (isWhiteSpace(format.front())) {
                skipWhiteSpace();
                format.remove_prefix(1);
            } else {
                // Any other format character must match the next text character exactly; running
                // out of text is a mismatch.
                if (rest_.empty() || rest_.front() != format.front())
                    return;
                rest_.remove_prefix(1);
                format.remove_prefix(1);
            }
        }
    }

private:
    void skipWhiteSpace()
    {
        while (!rest_.empty() && isWhiteSpace(rest_.front()))
            rest_.remove_prefix(1);
    }

    // A number too long for 64 bits is held at a value beyond 32 bits.
    std::optional<int64_t> number()
    {
        skipWhiteSpace();
        bool negative = false;
        if (!rest_.empty() && (rest_.front() == '+' || rest_.front() == '-')) {
            negative = rest_.front() == '-';
            rest_.remove_prefix(1);
        }
        // Clamping at 2^40 on every digit keeps value * 10 from overflowing; 2^40 is still beyond
        // int32, so nearestInt32 turns it into INT32_MAX, or INT32_MIN when negative.
        constexpr int64_t kBeyond32Bits = int64_t{1} << 40;
        int64_t value = 0;
        size_t digits = 0;
        for (; digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9'; ++digits)
            value = std::min(value * 10 + (rest_[digits] - '0'), kBeyond32Bits);
        // A sign with no digits after it is a mismatch: the sign is already consumed, but the scan
        // ends anyway.
        if (digits == 0)
            return std::nullopt;
        rest_.remove_prefix(digits);
        return negative ? -value : value;
    }

    std::string_view rest_;
};

int32_t nearestInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

} // namespace

int readVersionLine(std::string_view text, DeviceProfile &profile)
{
    // The order follows the format's B, S and R. The format has exactly three %d, so stored never
    // indexes past 2.
    int32_t *const fields[] = {&profile.pageCount, &profile.pageSize, &profile.maxRecords};
    int stored = 0;
    FormattedInput(text).scan(kVersionLineFormat,
                              [&](int64_t value) { *fields[stored++] = nearestInt32(value); });
    return stored;
}
