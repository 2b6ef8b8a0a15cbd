#include "platform/browser/web_view.h"

#include "platform/browser/web_page.h"
#include "platform/freed_memory.h"

#include <QChildEvent>
#include <QKeyEvent>

namespace platform::browser {
namespace {

bool isCtrlN(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease
        && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    return key->key() == Qt::Key_N && (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier);
}

} // namespace

WebView::WebView(QWidget *parent) : QWebEngineView(parent), m_page(new WebPage(this))
{
    setPage(m_page);
    connect(this, &QWebEngineView::loadFinished, this, [] { platform::releaseFreedMemorySoon(); });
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
    if (isCtrlN(event)) {
        // Claiming the shortcut override keeps window shortcuts from firing; the key is then eaten.
        event->accept();
        return true;
    }
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace platform::browser
