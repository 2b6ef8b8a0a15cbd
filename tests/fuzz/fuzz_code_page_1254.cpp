// Code page 1254 both ways. Bytes to text: each byte becomes the character of the code page's
// published table (the bytes it leaves undefined become the control character of the same number),
// and the text turns back into the same bytes. Text to bytes: each character the code page holds
// becomes its byte, every other character (a surrogate pair counting as one) a "?".
#include "fuzz_check.h"
#include "platform/files/ansi_text.h"

#include <QString>

#include <map>
#include <string>

namespace {

// Windows-1254 as published: ASCII, the 0x80-0x9F block, Latin-1 above 0xA0 except six letters.
char16_t tableOf(unsigned byte)
{
    static const char16_t block80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};
    switch (byte) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    }
    return byte >= 0x80 && byte < 0xA0 ? block80[byte - 0x80] : char16_t(byte);
}

const std::map<char16_t, char> &reverseTable()
{
    static const std::map<char16_t, char> table = [] {
        std::map<char16_t, char> t;
        for (unsigned b = 0; b < 256; ++b)
            t[tableOf(b)] = char(b);
        return t;
    }();
    return table;
}

QByteArray toAnsiReference(const std::u16string &units)
{
    QByteArray out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const bool high = c >= 0xD800 && c < 0xDC00;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            ++i;
            out += '?';
            continue;
        }
        const auto found = reverseTable().find(c);
        out += found == reverseTable().end() || (c >= 0xD800 && c < 0xE000) ? '?' : found->second;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FUZZ_CHECK(reverseTable().size() == 256); // the table is one to one
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString text = platform::fromAnsi(bytes);
    FUZZ_CHECK(text.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        FUZZ_CHECK(text[i].unicode() == tableOf(quint8(bytes[i])));
    FUZZ_CHECK(platform::toAnsi(text) == bytes);

    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units += char16_t(data[i] | data[i + 1] << 8);
    // Code units as they stand: fromUtf16() would take a leading U+FEFF for a byte-order mark.
    const QString wide(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
    FUZZ_CHECK(platform::toAnsi(wide) == toAnsiReference(units));
    return 0;
}
