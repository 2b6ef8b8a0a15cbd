// Any text as a port: the conversion agrees with a plain reading of its rules, and a text it
// refuses fails with the message naming the text. The first byte picks how the rest becomes text:
// even, one byte a character (Latin-1); odd, two bytes a UTF-16 code unit.
#include "fuzz_check.h"
#include "platform/files/ansi_text.h"
#include "tests/support/thrown_text.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace {

int digitValue(char16_t c, int base)
{
    int v = 99;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    return v < base ? v : -1;
}

// Blanks, a sign, a prefix, then digits; the digits' value, with leading zeros dropped, may have at
// most 10 decimal or 8 hexadecimal places and must lie within signed 32 bits.
std::optional<std::int32_t> reference(const std::u16string &s)
{
    std::size_t i = s.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return std::nullopt;
    int sign = 1;
    if (s[i] == u'+' || s[i] == u'-')
        sign = s[i++] == u'-' ? -1 : 1;
    int base = 10;
    for (const std::u16string p : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (s.compare(i, p.size(), p) == 0 && i + p.size() < s.size()) {
            base = 16;
            i += p.size();
            break;
        }
    }
    const std::u16string digits = s.substr(i);
    if (digits.empty())
        return std::nullopt;
    for (const char16_t c : digits)
        if (digitValue(c, base) < 0)
            return std::nullopt;
    const std::size_t firstNonZero = digits.find_first_not_of(u'0');
    if (firstNonZero == std::u16string::npos)
        return 0;
    if (digits.size() - firstNonZero > (base == 10 ? 10u : 8u))
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t k = firstNonZero; k < digits.size(); ++k)
        value = value * base + digitValue(digits[k], base);
    value *= sign;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return std::int32_t(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    std::u16string units;
    if (data[0] % 2 == 0) {
        for (size_t i = 1; i < size; ++i)
            units += char16_t(data[i]);
    } else {
        for (size_t i = 1; i + 1 < size; i += 2)
            units += char16_t(data[i] | data[i + 1] << 8);
    }
    // Code units as they stand: fromUtf16() would take a leading U+FEFF for a byte-order mark.
    const QString text(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));

    const std::optional<qint32> value = platform::tryStrToInt(text);
    const std::optional<std::int32_t> expected = reference(units);
    FUZZ_CHECK(value.has_value() == expected.has_value());
    if (value)
        FUZZ_CHECK(*value == *expected);

    qint32 converted = 0;
    if (const std::optional<QString> failure = thrownText([&] { converted = platform::strToInt(text); })) {
        FUZZ_CHECK(!value);
        FUZZ_CHECK(*failure == QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
    } else {
        FUZZ_CHECK(value && converted == *value);
    }
    return 0;
}
