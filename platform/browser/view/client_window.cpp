/*
 * Wraps one web view in a top-level window and lets the page drive the window's title, geometry
 * and closing through signals.
 */
#include "platform/browser/view/client_window.h"

#include "platform/browser/view/web_page.h"
#include "platform/browser/view/web_view.h"
#include "platform/startup/application.h"

#include <QVBoxLayout>

namespace platform::browser {

ClientWindow::ClientWindow(QWidget *opener) : QWidget(opener, Qt::Window), m_view(new WebView(this))
{
    setObjectName(QStringLiteral("clientWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(applicationTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(1024, 700);
    connect(m_view, &QWebEngineView::titleChanged, this,
            [this](const QString &title) { setWindowTitle(title.isEmpty() ? applicationTitle() : title); });
    // A rectangle without a positive width and height is ignored, and the window keeps its present
    // geometry.
    connect(page(), &QWebEnginePage::geometryChangeRequested, this, [this](const QRect &geometry) {
        if (geometry.isValid())
            setGeometry(geometry);
    });
    // A page closing itself takes the same path as the close box, so the window is deleted then
    // too.
    connect(page(), &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
}

WebPage *ClientWindow::page() const
{
    return m_view->webPage();
}

} // namespace platform::browser
