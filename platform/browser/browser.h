#pragma once
// The embedded browser: a view of the web engine with its own proxy settings group. The group is
// plain storage; the proxy apply puts it in force as the one proxy of every view of the client,
// taken up before the next navigation of any of them.
#include "platform/browser/engine.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QWebEngineView;

namespace platform::browser {

struct ProxySettingsGroup {
    QString Address;
    qint32 Port = 80;
    bool AutoLoadProxy = false;
};

// A plain view without a proxy settings group of its own: it uses whatever proxy is in force.
// The engine's view is made when it is first needed or right after the browser is first drawn
// (the engine's module loaded then, engine.h), so a window shows at once and a browser never shown
// or used costs no engine memory.
class PlainBrowser : public QWidget {
    Q_OBJECT
public:
    explicit PlainBrowser(QWidget *parent = nullptr);
    ~PlainBrowser() override;

    // Starts a navigation and returns. An address without a scheme is completed as a typed one
    // ("firma.com.tr" opens http://firma.com.tr). Throws PlatformError when the address is no URL
    // even then.
    void navigate(const QString &address);

    QUrl url() const;
    // The engine's view, made now if it has not been yet. For the programs that link the engine's
    // module (tests, the tools' drivers): it is defined there.
    QWebEngineView *view();

protected:
    EngineView &engineView();
    // What a failed main-frame load of the view is reported to; none by default.
    virtual NavigationFailed failureReport() { return {}; }
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<EngineView> m_view;
    bool m_viewQueued = false;
};

class EmbeddedBrowser : public PlainBrowser {
    Q_OBJECT
public:
    // `stored` are the settings of the window's design: with AutoLoadProxy on, they are applied as
    // soon as the browser has been built (the load-time apply).
    explicit EmbeddedBrowser(const ProxySettingsGroup &stored = {}, QWidget *parent = nullptr);

    ProxySettingsGroup ProxySettings;

    // Forms the proxy text from Address and Port and puts it in force for the whole client. An
    // empty or malformed address, or a port outside 1-65535, makes every navigation fail until the
    // next apply; it never means "direct".
    void applyProxy();
    // Puts no proxy in force for the whole client: every request goes direct until the next apply.
    void applyNoProxy();

protected:
    NavigationFailed failureReport() override;

signals:
    // A navigation of the main frame failed: no connection, a proxy error, an error status. Raised
    // from the event loop, after the engine's own report has returned.
    void navigateError(const QUrl &url, int statusCode);
};

// The address a navigation opens: `address` completed as a typed one. Throws PlatformError
// "Invalid address: <address>" when it is no URL even then.
QUrl navigationUrl(const QString &address);

} // namespace platform::browser
