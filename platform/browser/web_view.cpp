/*
 * Shows a WebPage and looks at its input before the engine does. event() installs this view as the
 * filter of each child widget added to it, and eventFilter() then works in a fixed order: input is
 * noted for the downloads, Ctrl+P prints, the browser's keys are tried, and the rest goes on to
 * the engine. The page's own print and full screen requests arrive as signals instead.
 */
#include "platform/browser/web_view.h"

#include "platform/browser/browser_keys.h"
#include "platform/browser/context_menu.h"
#include "platform/browser/download_rules.h"
#include "platform/browser/full_screen_view.h"
#include "platform/browser/printing.h"
#include "platform/browser/web_page.h"
#include "platform/browser/zoom.h"
#include "platform/freed_memory.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWebEngineFullScreenRequest>

namespace platform::browser {
namespace {

bool isCtrlP(QEvent *event)
{
    // Qt sends ShortcutOverride ahead of KeyPress; accepting it keeps a shortcut of the window
    // from taking the key.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only the four named modifiers are compared: Ctrl+P matches, Ctrl+Shift+P does not.
    return key->key() == Qt::Key_P
           && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))
                  == Qt::ControlModifier;
}

} // namespace

WebView::WebView(QWidget *parent) : QWebEngineView(parent), m_page(new WebPage(this))
{
    setPage(m_page);
    connect(this, &QWebEngineView::loadFinished, this, [] { platform::releaseFreedMemorySoon(); });
    followZoomPerHost(*this);
    connect(m_page, &QWebEnginePage::printRequested, this, [this] {
        // The view is asked for when printing, as another one may hold the page by then; without a
        // view nothing is printed.
        if (QWebEngineView *shown = QWebEngineView::forPage(m_page))
            printPage(*shown);
    });
    connect(m_page, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) { FullScreenView::answer(*this, std::move(request)); });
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
    // Comes before the key checks because they return early; a Ctrl+P press counts as user input
    // too.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        m_page->downloads().userInput();
    if (isCtrlP(event)) {
        // The page's own print, as a browser's Ctrl+P; the page does not see the key.
        event->accept();
        // One stroke can arrive as both event types, so printing on KeyPress alone avoids printing
        // twice.
        if (event->type() == QEvent::KeyPress)
            printPage(*this);
        return true;
    }
    if (answerBrowserInput(*this, event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(*this, event->globalPos());
}

} // namespace platform::browser
