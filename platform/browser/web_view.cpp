#include "platform/browser/web_view.h"

#include "platform/browser/browser_keys.h"
#include "platform/browser/context_menu.h"
#include "platform/browser/web_page.h"
#include "platform/browser/zoom.h"
#include "platform/freed_memory.h"

#include <QChildEvent>
#include <QContextMenuEvent>

namespace platform::browser {

WebView::WebView(QWidget *parent) : QWebEngineView(parent), m_page(new WebPage(this))
{
    setPage(m_page);
    connect(this, &QWebEngineView::loadFinished, this, [] { platform::releaseFreedMemorySoon(); });
    followZoomPerHost(*this);
}

bool WebView::event(QEvent *event)
{
    // The engine renders into a child widget that holds the focus; its keys are watched there.
    if (event->type() == QEvent::ChildAdded) {
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    if (answerBrowserInput(*this, event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(*this, event->globalPos());
}

} // namespace platform::browser
