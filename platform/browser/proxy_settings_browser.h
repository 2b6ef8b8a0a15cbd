#pragma once
// A browser with a proxy settings group of its own. The group is plain storage; the proxy apply puts
// it in force as the one proxy of every view of the client, taken up before the next navigation of
// any of them.
#include "platform/browser/web_browser.h"

namespace platform::browser {

struct ProxySettingsGroup {
    QString Address;
    qint32 Port = 80;
    bool AutoLoadProxy = false;
};

class ProxySettingsBrowser : public WebBrowser {
    Q_OBJECT
public:
    // `stored` are the settings of the window's design: with AutoLoadProxy on, they are applied as
    // soon as the browser has been built (the load-time apply).
    explicit ProxySettingsBrowser(const ProxySettingsGroup &stored = {}, QWidget *parent = nullptr);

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

} // namespace platform::browser
