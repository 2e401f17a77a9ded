/*
 * Orders port names by the text before their trailing digits, then by the value of those digits,
 * so names sharing a stem sort by number.
 */
#include "link/port_names.h"

#include <utility>

namespace {

// Splits "ttyUSB10" into "ttyUSB" and "10".
std::pair<QStringView, QStringView> stemAndNumber(QStringView name)
{
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit())
        --digits;
    return {name.first(digits), name.sliced(digits)};
}

QStringView withoutLeadingZeros(QStringView number)
{
    while (number.size() > 1 && number.front() == u'0')
        number = number.sliced(1);
    return number;
}

} // namespace

bool naturalLess(const QString &a, const QString &b)
{
    const auto [stemA, numberA] = stemAndNumber(a);
    const auto [stemB, numberB] = stemAndNumber(b);
    if (stemA != stemB)
        return stemA < stemB;
    const QStringView valueA = withoutLeadingZeros(numberA);
    const QStringView valueB = withoutLeadingZeros(numberB);
    // Once leading zeros are gone, the longer digit run is the larger number ("9" before "10");
    // equal values such as "COM01" and "COM1" fall back to whole-name order.
    if (valueA.size() != valueB.size())
        return valueA.size() < valueB.size();
    if (valueA != valueB)
        return valueA < valueB;
    return a < b;
}
