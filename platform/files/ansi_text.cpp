/*
 * Converts between code page 1254 bytes and UTF-16 text, trims text and parses signed 32-bit
 * integers. Both conversions share one pair of tables, built on first use and constant afterwards:
 * an array indexed by byte for decoding and a hash keyed by UTF-16 unit for encoding. The parser
 * reports failure as an empty optional, which strToInt turns into a PlatformError.
 */
#include "platform/files/ansi_text.h"

#include "platform/failure.h"

#include <QHash>
#include <QStringDecoder>

namespace platform {

namespace {

// Code page 1254 both ways, from the system's codec. The few bytes that the code page leaves
// undefined map to the control characters of the same number, as the Windows conversion does, so
// every byte survives a round trip.
struct CodePage {
    char16_t toUnicode[256];
    QHash<char16_t, char> fromUnicode;

    CodePage()
    {
        QStringDecoder decoder("windows-1254");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
            char16_t c = decoded.size() == 1 ? decoded.at(0).unicode() : u'\uFFFD';
            // An undefined byte may decode to U+FFFD or to the substitute 0x1A, so 0x81 becomes
            // U+0081 here; byte 0x1A is exempt because that is its own character.
            if (c == u'\uFFFD' || (c == 0x1A && b != 0x1A))
                c = char16_t(b);
            toUnicode[b] = c;
            fromUnicode.insert(c, byte);
        }
    }
};

const CodePage &codePage()
{
    static const CodePage table;
    return table;
}

} // namespace

QString fromAnsi(const QByteArray &bytes)
{
    const CodePage &table = codePage();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    // Where char is signed, bytes from 0x80 up are negative, so the index goes through quint8.
    for (const char byte : bytes)
        *out++ = QChar(table.toUnicode[quint8(byte)]);
    return text;
}

QByteArray toAnsi(const QString &text)
{
    const CodePage &table = codePage();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skipping the low half makes a surrogate pair one "?" rather than two; an unpaired half
        // also gives one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page
        const auto found = table.fromUnicode.constFind(c.unicode());
        bytes.append(found == table.fromUnicode.cend() || c.isSurrogate() ? '?' : *found);
    }
    return bytes;
}

QString trim(const QString &text)
{
    // The kept part is [first, last); text with nothing above code 32 ends with both equal and
    // yields an empty string.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

std::optional<qint32> tryStrToInt(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // No digits are left: the text was empty, blank, or only a sign or prefix such as "-" or "0x".
    if (i == n)
        return std::nullopt;
    // The negative side reaches one further, so "-2147483648" parses while "2147483648" and
    // "$FFFFFFFF" fail.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value stays far below the 64-bit range however long the
        // text is.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<qint32>(negative ? -value : value);
}

qint32 strToInt(const QString &text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw PlatformError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace platform
