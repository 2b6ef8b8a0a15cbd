/*
 * Connects what the engine asks on behalf of one page to the objects that answer it. The
 * constructor wires the sign-in, certificate and permission signals, while the overrides take
 * navigation, file choice and new windows. The helpers for permissions, downloads and external
 * links are made on first use and then reused. From construction to destruction each page is also
 * in one shared list, which all() hands out.
 */
#include "platform/browser/view/web_page.h"

#include "platform/browser/network/web_profile.h"
#include "platform/browser/questions/certificate_check.h"
#include "platform/browser/questions/external_links.h"
#include "platform/browser/questions/file_chooser.h"
#include "platform/browser/questions/page_downloads.h"
#include "platform/browser/questions/page_permissions.h"
#include "platform/browser/questions/question.h"
#include "platform/browser/view/client_window.h"
#include "platform/browser/view/renderer_end.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>

namespace platform::browser {
namespace {
// A function-local static is built at the first call, so the list exists before the first page
// joins it. It holds plain pointers and owns no page.
QList<WebPage *> &livePages()
{
    static QList<WebPage *> pages;
    return pages;
}
} // namespace

WebPage::WebPage(QObject *parent) : QWebEnginePage(webProfile(), parent)
{
    livePages().append(this);
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl &url, QAuthenticator *authenticator) { m_signIns.askForServer(url, authenticator); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &, QAuthenticator *authenticator, const QString &proxyHost) {
                m_signIns.askForProxy(proxyHost, authenticator);
            });
    connect(this, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError &error) { answerCertificateError(error, this); });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) { permissions().request(origin, feature); });
    // A withdrawal makes no helper: while m_permissions is null no request was passed on, so there
    // is nothing to take back.
    connect(this, &QWebEnginePage::featurePermissionRequestCanceled, this, [this](const QUrl &origin, Feature feature) {
        if (m_permissions)
            m_permissions->withdrawn(origin, feature);
    });
    reportRendererEnd(this);
}

PagePermissions &WebPage::permissions()
{
    if (!m_permissions)
        m_permissions = new PagePermissions(*this);
    return *m_permissions;
}

PageDownloads &WebPage::downloads()
{
    if (!m_downloads)
        m_downloads = new PageDownloads(*this);
    return *m_downloads;
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // The engine asks about an address it does not open itself only after a click of the user;
    // accepted, it would hand it to the desktop there and then.
    if (!engineOpens(url)) {
        if (!m_externalLinks)
            m_externalLinks = new ExternalLinks(*this);
        m_externalLinks->clicked(url);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

WebPage::~WebPage()
{
    // Taken out before the members and the base class are destroyed, so all() does not return a
    // half-destroyed page.
    livePages().removeOne(this);
}

// This is the live list, not a copy: a loop that opens or closes pages must iterate over a copy of
// its own.
const QList<WebPage *> &WebPage::all()
{
    return livePages();
}

QStringList WebPage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles, const QStringList &)
{
    return browser::chooseFiles(*this, mode, oldFiles);
}

QWebEnginePage *WebPage::createWindow(WebWindowType type)
{
    auto *opened = new ClientWindow(Question::windowOf(this));
    // Has to be set before show(), which reads it. Other window types open the same kind of
    // window, but activated.
    if (type == WebBrowserBackgroundTab)
        opened->setAttribute(Qt::WA_ShowWithoutActivating);
    opened->show();
    return opened->page();
}

} // namespace platform::browser
