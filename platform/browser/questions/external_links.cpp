/*
 * Tells the addresses the engine opens itself from those meant for another program, and opens the
 * latter through the desktop. clicked() looks for an answer kept for the site and the scheme first
 * and asks only when there is none. An answer is read and recorded under the same pair, so a yes
 * to one scheme does not cover another.
 */
#include "platform/browser/questions/external_links.h"

#include "platform/browser/questions/site_answers.h"
#include "platform/browser/questions/site_question.h"

#include <QDesktopServices>
#include <QWebEnginePage>

namespace platform::browser {
namespace {

void openElsewhere(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace

bool engineOpens(const QUrl &url)
{
    static const QStringList schemes{
        QStringLiteral("http"),       QStringLiteral("https"),        QStringLiteral("ws"),
        QStringLiteral("wss"),        QStringLiteral("file"),         QStringLiteral("data"),
        QStringLiteral("blob"),       QStringLiteral("about"),        QStringLiteral("javascript"),
        QStringLiteral("filesystem"), QStringLiteral("qrc"),          QStringLiteral("view-source"),
        QStringLiteral("chrome"),     QStringLiteral("chrome-error"), QStringLiteral("devtools"),
        QStringLiteral("ftp")};
    // An address without a scheme counts as the engine's own; "tel" is not in the list, so it
    // gives false.
    return url.scheme().isEmpty() || schemes.contains(url.scheme(), Qt::CaseInsensitive);
}

ExternalLinks::ExternalLinks(QWebEnginePage &page) : QObject(&page), m_page(page) {}

QString ExternalLinks::question(const QString &site, const QUrl &url)
{
    QString address = url.toDisplayString();
    // An address of 250 characters becomes its first 199 and an ellipsis, 200 in all.
    if (address.size() > 200)
        address = address.left(199) + QChar(0x2026);
    // Both values go in with one arg() call, so a "%1" inside the address stays text and is not
    // replaced in turn.
    return QStringLiteral("%1 sitesindeki bağlantı: %2\n\n%2 adresi başka bir programla açılsın mı?")
        .arg(site, address);
}

void ExternalLinks::clicked(const QUrl &url)
{
    const QString site = SiteAnswers::siteOf(m_page.url());
    const QString name = QStringLiteral("link:") + url.scheme().toLower();
    if (const std::optional<bool> known = SiteAnswers::instance().answer(site, name)) {
        if (*known)
            openElsewhere(url);
        return;
    }
    // One question at a time: a click while it is open is dropped, whatever its address. The
    // pointer turns null with the question, so later clicks can ask again.
    if (m_open)
        return;
    m_open = SiteQuestion::ask(m_page, question(site, url), QStringLiteral("Aç"), QStringLiteral("Açma"), true,
                               [site, name, url](bool allowed, bool remember, bool byUser) {
                                   // A question that ended by itself neither records nor opens
                                   // anything, so the next click asks anew.
                                   if (!byUser)
                                       return;
                                   if (remember)
                                       SiteAnswers::instance().record(site, name, allowed, true);
                                   if (allowed)
                                       openElsewhere(url);
                               });
}

} // namespace platform::browser
