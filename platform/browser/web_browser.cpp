#include "platform/browser/web_browser.h"

#include "platform/browser/web_address.h"
#include "platform/failure.h"
#include "platform/startup/drawing.h"

#include <QOpenGLWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace platform::browser {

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

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A tab stop from the start, as the embedded control was.
    setFocusPolicy(Qt::StrongFocus);
    // Through OpenGL the engine's view draws on the toolkit's GPU path. A hidden widget of that kind
    // has the window composed that way from its creation, so the view's arrival does not make it
    // anew. Drawn in software, the window is the same either way.
    if (platform::chosenDrawing() == platform::Drawing::OpenGL)
        (new QOpenGLWidget(this))->hide();
}

// The view's widget is a child of this one: the toolkit deletes it after the view is gone.
WebBrowser::~WebBrowser() = default;

void WebBrowser::navigate(const QString &address)
{
    engineView().navigate(navigationUrl(address));
}

QUrl WebBrowser::url() const
{
    // The browser's own page, also while it is shown full screen in a view of its own.
    return m_view ? m_view->url() : QUrl();
}

EngineView &WebBrowser::engineView()
{
    if (!m_view) {
        m_view = engine().makeView(*this, failureReport());
        QWidget *view = m_view->widget();
        layout()->addWidget(view);
        // The engine hands the focus on to the page's own widget once it has made one.
        view->setFocusPolicy(Qt::StrongFocus);
        setFocusProxy(view);
    }
    return *m_view;
}

void WebBrowser::paintEvent(QPaintEvent *event)
{
    // Made from the event loop once this first drawing has reached the screen; a module that
    // cannot be loaded is reported there like any failed command.
    if (!m_view && !m_viewQueued) {
        m_viewQueued = true;
        QTimer::singleShot(0, this, [this] { guarded([this] { engineView(); }); });
    }
    QWidget::paintEvent(event);
}

} // namespace platform::browser
