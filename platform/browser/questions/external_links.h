#pragma once
// Links to other programs: an address of a scheme the engine does not open itself (tel:, sip:,
// callto:, mailto: and the like) goes to the desktop (xdg-open) only when the user says so. The
// engine hands such an address to the page only after a click of the user; one a script alone
// asked for is refused by the engine without a question (UnknownUrlSchemePolicy). The page stays
// as it is either way: no error page, no failed navigation.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QWebEnginePage;

namespace platform::browser {

class SiteQuestion;

// Whether the engine opens `url` itself (http, https, file, data, about, ...).
bool engineOpens(const QUrl &url);

class ExternalLinks : public QObject {
    Q_OBJECT
public:
    explicit ExternalLinks(QWebEnginePage &page);

    // The user clicked a link to `url` in the page: ask, or follow the answer the user gave that
    // site for its scheme before.
    void clicked(const QUrl &url);

    static QString question(const QString &site, const QUrl &url);

private:
    QWebEnginePage &m_page;
    QPointer<SiteQuestion> m_open;
};

} // namespace platform::browser
