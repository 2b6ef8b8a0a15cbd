/*
 * Answers the engine's sign-in, proxy and certificate signals over the window that shows the page
 * at that moment, and opens a client window when the page asks for one.
 */
#include "platform/browser/web_page.h"

#include "platform/browser/certificate_check.h"
#include "platform/browser/client_window.h"
#include "platform/browser/credentials_dialog.h"
#include "platform/browser/renderer_end.h"
#include "platform/browser/web_profile.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEngineView>

namespace platform::browser {

WebPage::WebPage(QObject *parent) : QWebEnginePage(webProfile(), parent)
{
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl &url, QAuthenticator *authenticator) { askForCredentials(url, authenticator, window()); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &, QAuthenticator *authenticator, const QString &proxyHost) {
                askForProxyCredentials(proxyHost, authenticator, window());
            });
    connect(this, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError &error) { answerCertificateError(error, window()); });
    reportRendererEnd(this);
}

// Looked up at each use instead of stored, since a page can move to another view. A page that no
// view shows gives nullptr, which is then passed on as the parent.
QWidget *WebPage::window() const
{
    QWebEngineView *view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

QWebEnginePage *WebPage::createWindow(WebWindowType type)
{
    auto *opened = new ClientWindow(window());
    if (type == WebBrowserBackgroundTab)
        opened->setAttribute(Qt::WA_ShowWithoutActivating);
    opened->show();
    // The engine loads the requested address into the page returned here, so nothing navigates the
    // new window.
    return opened->page();
}

} // namespace platform::browser
