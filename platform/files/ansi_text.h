#pragma once
// The client's text: 8-bit Windows ANSI text (code page 1254, Turkish), its trimming and its
// text-to-integer conversion.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

QString fromAnsi(const QByteArray &bytes);
// Characters that code page 1254 cannot hold become "?".
QByteArray toAnsi(const QString &text);

// Removes leading and trailing characters of code 32 or below.
QString trim(const QString &text);

// Leading blanks, an optional sign, then decimal digits or hexadecimal ones after "$", "x", "X",
// "0x" or "0X"; the whole text used up and the value within signed 32 bits.
std::optional<qint32> tryStrToInt(const QString &text);
// The same; throws PlatformError "'<text>' is not a valid integer value" on failure.
qint32 strToInt(const QString &text);

} // namespace platform
