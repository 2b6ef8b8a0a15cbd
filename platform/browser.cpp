/*
 * Wraps the web engine's view in two widgets that fill themselves with it and pass navigation on.
 * EmbeddedBrowser also keeps proxy settings, refuses invalid addresses and reports failed loads by
 * signal; PlainBrowser does none of this.
 */
#include "platform/browser.h"

#include "platform/failure.h"

#include <QNetworkProxy>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace platform {

EmbeddedBrowser::EmbeddedBrowser(const ProxySettingsGroup &stored, QWidget *parent)
    : QWidget(parent), ProxySettings(stored), m_view(new QWebEngineView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Every failed load is reported with status 0, so a receiver learns the address but no cause
    // from it.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!ok)
            emit navigateError(m_view->url(), 0);
    });
    // The settings are a copy of `stored`; changing them later has no effect until applyProxy is
    // called.
    if (ProxySettings.AutoLoadProxy)
        applyProxy();
}

EmbeddedBrowser::~EmbeddedBrowser() = default;

void EmbeddedBrowser::applyProxy()
{
    // Not built yet: the change is not taken up at once, and an empty host must never reach the engine.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, ProxySettings.Address, quint16(ProxySettings.Port)));
}

void EmbeddedBrowser::navigate(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        throw PlatformError(QStringLiteral("Invalid address: %1").arg(address));
    // The load runs on after this returns, so its failure arrives through navigateError and not as
    // an exception.
    m_view->load(url);
}

QUrl EmbeddedBrowser::url() const
{
    return m_view->url();
}

void EmbeddedBrowser::setOffline()
{
    // Not built yet.
}

void EmbeddedBrowser::setOnline()
{
    // Not built yet.
}

PlainBrowser::PlainBrowser(QWidget *parent) : QWidget(parent), m_view(new QWebEngineView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// Unlike EmbeddedBrowser::navigate, this never checks the address and does not throw for an
// invalid one.
void PlainBrowser::navigate(const QString &address)
{
    m_view->load(QUrl::fromUserInput(address));
}

QUrl PlainBrowser::url() const
{
    return m_view->url();
}

} // namespace platform
