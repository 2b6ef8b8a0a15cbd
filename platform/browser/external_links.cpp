/*
 * Tells which addresses the engine opens itself and, for a clicked link, whether the desktop may
 * open it in another program. A click first looks up a remembered answer for the site and scheme;
 * without one it asks in the page's window, and the callback records and carries out the answer. A
 * change of the page's address ends the open question.
 */
#include "platform/browser/external_links.h"

#include "platform/browser/site_answers.h"
#include "platform/browser/site_question.h"

#include <QDesktopServices>
#include <QWebEnginePage>
#include <QWebEngineView>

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
    // A missing scheme counts as the engine's own: "page.html" gives true, "tel:123" false.
    return url.scheme().isEmpty() || schemes.contains(url.scheme(), Qt::CaseInsensitive);
}

ExternalLinks::ExternalLinks(QWebEnginePage &page) : QObject(&page), m_page(page)
{
    connect(&page, &QWebEnginePage::urlChanged, this, [this] {
        if (m_open)
            m_open->end();
    });
}

QString ExternalLinks::question(const QString &site, const QUrl &url)
{
    QString address = url.toDisplayString();
    // A longer address becomes 199 characters and an ellipsis, 200 in all.
    if (address.size() > 200)
        address = address.left(199) + QChar(0x2026);
    // Both texts go in through one arg call, so a "%1" or "%2" inside the address is not replaced
    // in turn.
    return QStringLiteral("%1 sitesindeki bağlantı: %2\n\n%2 adresi başka bir programla açılsın mı?")
        .arg(site, address);
}

void ExternalLinks::clicked(const QUrl &url)
{
    const QString site = SiteAnswers::siteOf(m_page.url());
    // The key holds only the scheme: "TEL:123" gives "link:tel", so one remembered answer covers
    // the site's other links of that scheme.
    const QString name = QStringLiteral("link:") + url.scheme().toLower();
    if (const std::optional<bool> known = SiteAnswers::instance().answer(site, name)) {
        if (*known)
            openElsewhere(url);
        return;
    }
    QWebEngineView *view = QWebEngineView::forPage(&m_page);
    QWidget *window = view ? view->window() : nullptr;
    // A click while a question is open is dropped, not queued.
    if (m_open || !window || !window->isVisible())
        return;
    m_open = new SiteQuestion(*window, question(site, url), QStringLiteral("Aç"), QStringLiteral("Açma"), true,
                              [site, name, url](bool allowed, bool remember, bool byUser) {
                                  // An ending that is not the user's neither opens the link nor
                                  // records anything.
                                  if (!byUser)
                                      return;
                                  if (remember)
                                      SiteAnswers::instance().record(site, name, allowed, true);
                                  if (allowed)
                                      openElsewhere(url);
                              });
    m_open->ask();
}

} // namespace platform::browser
