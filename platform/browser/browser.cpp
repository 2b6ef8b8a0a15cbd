#include "platform/browser/browser.h"

#include "platform/browser/download_rules.h"
#include "platform/browser/proxy_take_up.h"
#include "platform/browser/proxy_text.h"
#include "platform/browser/web_address.h"
#include "platform/browser/web_page.h"
#include "platform/browser/web_view.h"
#include "platform/drawing.h"
#include "platform/failure.h"

#include <QMetaObject>
#include <QQuickWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>

namespace platform::browser {
namespace {

void fill(QWidget *browser, QWidget *view)
{
    browser->layout()->addWidget(view);
    // The engine hands the focus on to the page's own widget once it has made one.
    view->setFocusPolicy(Qt::StrongFocus);
    browser->setFocusProxy(view);
}

// A load that was stopped or replaced by another one is no failure.
constexpr int abortedByEngine = -3;

} // namespace

QUrl navigationUrl(const QString &address)
{
    // A web address opens as webAddress completes it, so what a command checked is what it opens.
    if (const QUrl web = webAddress(address); !web.isEmpty())
        return web;
    const QUrl url = QUrl::fromUserInput(address);
    const bool needsHost = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || (needsHost && url.host().isEmpty()))
        throw PlatformError(QStringLiteral("Invalid address: %1").arg(address));
    return url;
}

PlainBrowser::PlainBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A tab stop from the start, as the embedded control was.
    setFocusPolicy(Qt::StrongFocus);
    // Through OpenGL the engine's view draws on the toolkit's GPU path. A hidden widget of that kind
    // has the window composed that way from its creation, so the view's arrival does not make it
    // anew. Drawn in software, the window is the same either way.
    if (platform::chosenDrawing() == platform::Drawing::OpenGL)
        (new QQuickWidget(this))->hide();
}

void PlainBrowser::navigate(const QString &address)
{
    // The client's own navigation is the user's command: a download it leads to goes to the save dialog.
    const QUrl url = navigationUrl(address);
    webView().webPage()->downloads().allowOnce(url);
    ProxyTakeUp::instance().navigate(webView().webPage(), url);
}

QUrl PlainBrowser::url() const
{
    // The browser's own page, also while it is shown full screen in a view of its own.
    return m_view ? m_view->webPage()->url() : QUrl();
}

QWebEngineView *PlainBrowser::view()
{
    return &webView();
}

WebView &PlainBrowser::webView()
{
    if (!m_view) {
        m_view = new WebView(this);
        fill(this, m_view);
        viewMade(*m_view);
    }
    return *m_view;
}

void PlainBrowser::paintEvent(QPaintEvent *event)
{
    // Made from the event loop once this first drawing has reached the screen.
    if (!m_view && !m_viewQueued) {
        m_viewQueued = true;
        QTimer::singleShot(0, this, [this] { webView(); });
    }
    QWidget::paintEvent(event);
}

EmbeddedBrowser::EmbeddedBrowser(const ProxySettingsGroup &stored, QWidget *parent)
    : PlainBrowser(parent), ProxySettings(stored)
{
    if (ProxySettings.AutoLoadProxy)
        applyProxy();
}

void EmbeddedBrowser::viewMade(WebView &view)
{
    connect(view.webPage(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.errorCode() == abortedByEngine)
            return;
        // The handler shows a modal box; it runs from the event loop, not inside the engine's call.
        const QUrl failed = info.url();
        const int status = info.errorCode();
        QMetaObject::invokeMethod(
            this, [this, failed, status] { emit navigateError(failed, status); }, Qt::QueuedConnection);
    });
}

void EmbeddedBrowser::applyProxy()
{
    ProxyTakeUp::instance().apply(networkProxyFor(ProxySettings.Address, ProxySettings.Port));
}

void EmbeddedBrowser::applyNoProxy()
{
    ProxyTakeUp::instance().apply(QNetworkProxy(QNetworkProxy::NoProxy));
}

} // namespace platform::browser
