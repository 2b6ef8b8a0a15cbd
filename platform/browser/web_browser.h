#pragma once
// A browser of the client: a view of the web engine that uses whatever proxy is in force.
#include "platform/browser/engine.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QWebEngineView;

namespace platform::browser {

// A view without a proxy settings group of its own: it uses whatever proxy is in force.
// The engine's view is made when it is first needed or right after the browser is first drawn
// (the engine's module loaded then, engine.h), so a window shows at once and a browser never shown
// or used costs no engine memory.
class WebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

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

// The address a navigation opens: `address` completed as a typed one. Throws PlatformError
// "Invalid address: <address>" when it is no URL even then.
QUrl navigationUrl(const QString &address);

} // namespace platform::browser
