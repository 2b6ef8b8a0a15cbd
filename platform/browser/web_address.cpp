#include "platform/browser/web_address.h"

#include <QRegularExpression>

namespace platform::browser {
namespace {

// "name:" at the start is a scheme, unless digits follow it up to the end or to a "/", "?" or
// "#": that is a host with its port ("firma:8080/giris"), as the engine reads a typed address.
const QRegularExpression schemePrefix(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d+(?:[/?#]|$))"));

// The schemes the engine or the desktop opens, which a text without a scheme may not name before a
// colon: "javascript:1" is no host with its port. A name alone ("sip", "ftp", "data") is a host: an
// office's own server is often named so.
const QStringList schemeNames{QStringLiteral("javascript"),  QStringLiteral("data"),   QStringLiteral("file"),
                              QStringLiteral("about"),       QStringLiteral("blob"),   QStringLiteral("filesystem"),
                              QStringLiteral("view-source"), QStringLiteral("chrome"), QStringLiteral("qrc"),
                              QStringLiteral("mailto"),      QStringLiteral("tel"),    QStringLiteral("sip"),
                              QStringLiteral("ftp"),         QStringLiteral("ws"),     QStringLiteral("wss"),
                              QStringLiteral("http"),        QStringLiteral("https")};

// The part of the text where a host and its user information would be: after "scheme://", up to the
// first "/", "?" or "#".
QString authorityOf(const QString &typed, bool hasScheme)
{
    qsizetype start = 0;
    if (hasScheme) {
        start = typed.indexOf(QLatin1Char(':')) + 1;
        while (start < typed.size() && typed.at(start) == QLatin1Char('/'))
            ++start;
    }
    qsizetype end = start;
    while (end < typed.size() && !QStringLiteral("/?#").contains(typed.at(end)))
        ++end;
    return typed.mid(start, end - start);
}

} // namespace

QUrl webAddress(const QString &typed)
{
    const QRegularExpressionMatch scheme = schemePrefix.match(typed);
    if (scheme.hasMatch()) {
        const QString name = scheme.captured(1).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https"))
            return {};
    }
    // User information before the host ("http://evil.test\@a.test/", "user@host") is how an
    // address hides its real host; a corporate server needs none.
    if (authorityOf(typed, scheme.hasMatch()).contains(QLatin1Char('@')))
        return {};
    const QUrl url(scheme.hasMatch() ? typed : QStringLiteral("http://") + typed, QUrl::TolerantMode);
    // The parser refuses a host with blanks or other characters no host has.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return {};
    if (!scheme.hasMatch()) {
        const qsizetype colon = typed.indexOf(QLatin1Char(':'));
        if (colon >= 0 && schemeNames.contains(typed.left(colon).toLower()))
            return {};
    }
    return url;
}

} // namespace platform::browser
