#pragma once
// The embedded browser: a view of the web engine with its own proxy settings group. The group is
// plain storage; the proxy apply puts it in force as the one proxy of every view of the client.
#include <QString>
#include <QUrl>
#include <QWidget>

class QWebEngineView;

namespace platform {

struct ProxySettingsGroup {
    QString Address;
    qint32 Port = 80;
    bool AutoLoadProxy = false;
    QString UserName;
    QString Password;
    QString UserAgent;
};

class EmbeddedBrowser : public QWidget {
    Q_OBJECT
public:
    // `stored` are the settings of the window's design: with AutoLoadProxy on, they are applied as
    // soon as the browser has been built (the load-time apply).
    explicit EmbeddedBrowser(const ProxySettingsGroup &stored = {}, QWidget *parent = nullptr);
    ~EmbeddedBrowser() override;

    ProxySettingsGroup ProxySettings;

    // Forms the proxy text from Address and Port and puts it in force for the whole client.
    void applyProxy();

    // Starts a navigation and returns; throws PlatformError when the address cannot be opened at all.
    void navigate(const QString &address);

    QUrl url() const;
    QWebEngineView *view() const { return m_view; }

    // The internet layer's connected state, shared by every view of the client.
    static void setOffline();
    static void setOnline();

signals:
    // A navigation of the page failed.
    void navigateError(const QUrl &url, int statusCode);

private:
    QWebEngineView *m_view;
};

// A plain view without a proxy settings group of its own: it uses whatever proxy is in force.
class PlainBrowser : public QWidget {
    Q_OBJECT
public:
    explicit PlainBrowser(QWidget *parent = nullptr);
    void navigate(const QString &address);
    QUrl url() const;
    QWebEngineView *view() const { return m_view; }

private:
    QWebEngineView *m_view;
};

} // namespace platform
