#include "table/windows1251.h"

#include "core/operation_error.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The code page's upper half from 0x80 to 0xBF; 0xC0 to 0xFF are А to я in
// order. 0x98, which the code page leaves unassigned, stands for U+0098 both
// ways, so that every byte reads and writes back as it was. The table is our
// own because Qt has no named code pages where it is built without ICU.
constexpr std::array<char16_t, 64> kUpperHalf = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
};
constexpr unsigned char kFirstUpper = 0x80;
constexpr unsigned char kFirstLetter = 0xC0;
constexpr char16_t kLetterA = u'\u0410';
constexpr char16_t kLetterYa = u'\u044F';

char16_t characterOf(unsigned char byte)
{
    if (byte < kFirstUpper)
        return byte;
    if (byte >= kFirstLetter)
        return char16_t(kLetterA + (byte - kFirstLetter));
    return kUpperHalf[byte - kFirstUpper];
}

std::optional<char> byteOf(char16_t character)
{
    if (character < kFirstUpper)
        return char(character);
    if (character >= kLetterA && character <= kLetterYa)
        return char(kFirstLetter + (character - kLetterA));
    const auto found = std::find(kUpperHalf.begin(), kUpperHalf.end(), character);
    if (found == kUpperHalf.end())
        return std::nullopt;
    return char(kFirstUpper + (found - kUpperHalf.begin()));
}

} // namespace

QByteArray windows1251Name(const QString &name, const QString &where)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (const QChar character : name) {
        const std::optional<char> byte = byteOf(character.unicode());
        if (!byte)
            throw OperationError(
                QStringLiteral(
                    "Имя файла %1 нельзя записать в %2: в кодировке Windows-1251 нет его знаков")
                    .arg(name, where));
        bytes += *byte;
    }
    return bytes;
}

QString fromWindows1251(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char byte) { return QChar(characterOf((unsigned char)(byte))); });
    return text;
}
