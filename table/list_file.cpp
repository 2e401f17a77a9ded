/*
 * Reads and writes list files of recording names. The ListFile constructor reads the whole file
 * once through an EncodingSurvey to choose UTF-8 or Windows-1251, rejecting UTF-16, then seeks
 * back to the start, past a UTF-8 byte-order mark. nextName then pulls one name at a time through
 * ReadListLine and decodes it in the chosen encoding. writeList builds the whole text in memory
 * before handing it to ReplacingFile.
 */
#include "table/list_file.h"

#include "core/operation_error.h"
#include "core/replacing_file.h"
#include "table/windows1251.h"

#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

namespace {

constexpr qint64 kPieceLength = 1022;
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

bool isBlankOrControl(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    // Zero is left out so that the skip loop in ReadListLine stops at the piece's terminating
    // zero.
    return code >= 1 && code <= 32;
}

bool endsName(char byte)
{
    // Everything from the blank upward belongs to a name; tab, CR, LF and zero end it.
    return static_cast<unsigned char>(byte) < 32;
}

// A short read is the end of the file unless a file reports an error.
bool readFailed(const QIODevice &file)
{
    // Only a QFileDevice keeps an error code; for any other device a short read is taken as the
    // end.
    const auto *named = qobject_cast<const QFileDevice *>(&file);
    return named && named->error() != QFileDevice::NoError;
}

QString fileErrorText(const QIODevice &file)
{
    const auto *named = qobject_cast<const QFileDevice *>(&file);
    return named ? named->fileName() + QStringLiteral(": ") + file.errorString()
                 : file.errorString();
}

QString readErrorText(const QIODevice &file)
{
    return QStringLiteral("Не удалось прочитать список ") + fileErrorText(file);
}

// What the bytes of a whole list file say about its encoding.
class EncodingSurvey
{
public:
    void take(QByteArrayView bytes)
    {
        // The first three bytes of the first block are enough to hold any byte-order mark.
        if (length_ == 0)
            head_ = bytes.first(std::min<qsizetype>(bytes.size(), 3)).toByteArray();
        for (const char byte : bytes) {
            // Zeros are counted by the parity of their offset in the whole file, which length_
            // carries across blocks.
            if (byte == '\0')
                ++zeros_[length_ % 2];
            beyondAscii_ = beyondAscii_ || static_cast<unsigned char>(byte) >= 0x80;
            ++length_;
        }
        decodeAsUtf8(bytes);
    }

    bool utf16() const
    {
        // These are the numbers of even and odd offsets; for 5 bytes, offsets 0, 2, 4 and 1, 3
        // give 3 and 2. Every even byte, or every odd byte, being zero marks UTF-16 without a
        // byte-order mark.
        const qint64 even = (length_ + 1) / 2;
        const qint64 odd = length_ / 2;
        return head_.startsWith("\xFF\xFE") || head_.startsWith("\xFE\xFF")
               || (length_ >= 2 && (zeros_[0] == even || zeros_[1] == odd));
    }

    bool utf8BytesOrderMark() const { return head_ == kUtf8Mark; }

    bool utf8()
    {
        // A sequence cut off at the end is no UTF-8: a line end after it shows it up.
        decodeAsUtf8("\n");
        // Plain ASCII stays Windows-1251, where it reads the same.
        return utf8BytesOrderMark() || (beyondAscii_ && !utf8_.hasError());
    }

private:
    void decodeAsUtf8(QByteArrayView bytes)
    {
        const QString decoded = utf8_.decode(bytes); // the decoder notes what is no UTF-8
    }

    QByteArray head_;
    qint64 length_ = 0;
    qint64 zeros_[2] = {0, 0}; // at even and at odd offsets
    bool beyondAscii_ = false;
    QStringDecoder utf8_{QStringConverter::Utf8};
};

} // namespace

ListFile::ListFile(const QString &path) : file_(path)
{
    if (!file_.open(QIODevice::ReadOnly))
        throw OperationError(
            QStringLiteral("Не удалось открыть список %1: %2").arg(path, file_.errorString()));
    EncodingSurvey survey;
    for (;;) {
        // Reading in 64 KiB blocks surveys a file of any size without holding all of it.
        const QByteArray block = file_.read(64 * 1024);
        if (readFailed(file_))
            throw OperationError(readErrorText(file_));
        if (block.isEmpty())
            break;
        survey.take(block);
    }
    if (survey.utf16())
        throw OperationError(
            QStringLiteral("Список %1 записан в кодировке UTF-16, а списки читаются в "
                           "Windows-1251 или UTF-8. Сохраните его в одной из них.")
                .arg(path));
    encoding_ = survey.utf8() ? ListEncoding::Utf8 : ListEncoding::Windows1251;
    // The survey used up the file, so this seek is needed before any name can be read; skipping
    // the three-byte mark keeps it out of the first name.
    if (!file_.seek(survey.utf8BytesOrderMark() ? kUtf8Mark.size() : 0))
        throw OperationError(readErrorText(file_));
}

std::optional<QString> ListFile::nextName()
{
    const std::optional<QByteArray> bytes = ReadListLine(file_);
    if (!bytes)
        return std::nullopt;
    return encoding_ == ListEncoding::Utf8 ? QString::fromUtf8(*bytes) : fromWindows1251(*bytes);
}

QString ListFile::folder() const
{
    return QFileInfo(file_.fileName()).absolutePath();
}

std::optional<QByteArray> ReadListLine(QIODevice &file)
{
    // readLine stores at most sizeof piece - 1, that is 1022, bytes plus a terminating zero, which
    // is why a longer line comes back in pieces.
    char piece[kPieceLength + 1];
    for (;;) {
        const qint64 length = file.readLine(piece, sizeof piece);
        // readLine gives -1 both at the end of the file and on an error; readFailed tells the two
        // apart.
        if (length < 0) {
            if (!readFailed(file))
                return std::nullopt;
            throw OperationError(readErrorText(file));
        }
        // The piece is a C string: a zero byte ends it.
        const char *byte = piece;
        while (isBlankOrControl(*byte))
            ++byte;
        // A line holding only blanks and control bytes has no name and is passed over.
        if (*byte == '\0')
            continue;
        const char *end = byte;
        while (!endsName(*end))
            ++end;
        return QByteArray(byte, end - byte);
    }
}

void writeList(const QString &path, const QStringList &names)
{
    QByteArray text;
    // The CR LF ends each name, so ReadListLine, which stops at bytes below 32, gives the name
    // back without it.
    for (const QString &name : names)
        text += windows1251Name(name, QStringLiteral("список")) + "\r\n";

    ReplacingFile file(path);
    file.write(text);
    file.commit();
}
