#include "platform/browser/web_address.h"

#include <QRegularExpression>

namespace platform::browser {
namespace {

// "name:" at the start is a scheme, unless digits follow it up to the end or to a "/", "?" or
// "#": that is a host with its port ("firma:8080/giris"), as the engine reads a typed address.
const QRegularExpression schemePrefix(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d+(?:[/?#]|$))"));

} // namespace

QUrl webAddress(const QString &typed)
{
    const QRegularExpressionMatch scheme = schemePrefix.match(typed);
    if (scheme.hasMatch()) {
        const QString name = scheme.captured(1).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https"))
            return {};
    }
    const QUrl url(scheme.hasMatch() ? typed : QStringLiteral("http://") + typed, QUrl::TolerantMode);
    // The parser refuses a host with blanks or other characters no host has.
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url;
}

} // namespace platform::browser
