// The engine's module: the views of the client's browsers on Qt WebEngine, with the proxy take-up
// in front of them. It registers its engine as it is loaded (engine.h).
#include "platform/browser/engine.h"
#include "platform/browser/network/proxy_take_up.h"
#include "platform/browser/network/proxy_text.h"
#include "platform/browser/questions/page_downloads.h"
#include "platform/browser/questions/question.h"
#include "platform/browser/view/web_page.h"
#include "platform/browser/view/web_view.h"
#include "platform/browser/web_browser.h"
#include "platform/startup/drawing.h"

#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineLoadingInfo>

namespace platform::browser {
namespace {

class ModuleView final : public EngineView {
public:
    ModuleView(QWidget &browser, NavigationFailed failed) : m_view(new WebView(&browser))
    {
        if (failed) {
            QObject::connect(m_view->webPage(), &QWebEnginePage::loadingChanged, m_view,
                             [failed](const QWebEngineLoadingInfo &info) {
                                 if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                                     failed(info.url(), info.errorCode());
                             });
        }
    }

    QWidget *widget() override { return m_view; }

    void navigate(const QUrl &url) override
    {
        // The client's own navigation is the user's command: it goes at once, as a browser's address
        // bar does, ending the page's questions; a download it leads to goes to the save dialog.
        Question::endFor(m_view->webPage());
        m_view->webPage()->downloads().allowOnce(url);
        ProxyTakeUp::instance().navigate(m_view->webPage(), url);
    }

    QUrl url() const override { return m_view ? m_view->webPage()->url() : QUrl(); }

private:
    // A child of its browser, which deletes it.
    QPointer<WebView> m_view;
};

class ModuleEngine final : public Engine {
public:
    std::unique_ptr<EngineView> makeView(QWidget &browser, NavigationFailed failed) override
    {
        if (!m_viewsMade) {
            m_viewsMade = true;
            // The scene graph the views draw with, as chosen for the display. Set here too: the
            // engine's own initialiser asks for OpenGL when it is loaded before the application
            // object, as in the programs that link the module.
            if (platform::chosenDrawing() == platform::Drawing::Software)
                QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            takeUp();
        }
        return std::make_unique<ModuleView>(browser, std::move(failed));
    }
    void applyProxy(const QString &address, int port) override { takeUp().apply(networkProxyFor(address, port)); }
    void applyNoProxy() override { takeUp().apply(QNetworkProxy(QNetworkProxy::NoProxy)); }

private:
    // Made at the first use, once the application object exists.
    ProxyTakeUp &takeUp()
    {
        ProxyTakeUp &takeUp = ProxyTakeUp::instance();
        if (!m_told) {
            m_told = true;
            QObject::connect(&takeUp, &ProxyTakeUp::takenUp, [] {
                const QNetworkProxy inForce = QNetworkProxy::applicationProxy();
                proxyTakenUp(inForce.hostName(), inForce.port());
            });
        }
        return takeUp;
    }
    bool m_told = false;
    bool m_viewsMade = false;
};

// Made as the module is loaded, whether at run time or with a program that links it.
const bool registered = [] {
    static ModuleEngine instance;
    registerEngine(instance);
    return true;
}();

} // namespace

QWebEngineView *WebBrowser::view()
{
    return static_cast<WebView *>(engineView().widget());
}

} // namespace platform::browser
