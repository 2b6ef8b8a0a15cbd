#include "platform/browser/view/web_view.h"

#include "platform/browser/page_tools/browser_keys.h"
#include "platform/browser/page_tools/context_menu.h"
#include "platform/browser/page_tools/zoom.h"
#include "platform/browser/questions/page_downloads.h"
#include "platform/browser/questions/printing.h"
#include "platform/browser/questions/question.h"
#include "platform/browser/view/full_screen_view.h"
#include "platform/browser/view/web_page.h"
#include "platform/startup/freed_memory.h"

#include <QChildEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWebEngineFullScreenRequest>

namespace platform::browser {
namespace {

bool isCtrlP(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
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
    // A dialog the engine made over the view (the colour field's) is no part of the page: the
    // browser's keys stay out of it.
    if (auto *dialog = qobject_cast<QDialog *>(watched)) {
        if (auto *colour = qobject_cast<QColorDialog *>(dialog); colour && event->type() == QEvent::Show)
            askColour(*colour);
        return QWebEngineView::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        m_page->downloads().userInput();
    if (isCtrlP(event)) {
        // The page's own print, as a browser's Ctrl+P; the page does not see the key.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            printPage(*this);
        return true;
    }
    if (answerBrowserInput(*this, event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

// The engine makes the dialog a child of this view and opens it modal; it answers the page when the
// dialog is answered or rejected, and deletes it then.
void WebView::askColour(QColorDialog &dialog)
{
    if (m_colour == &dialog)
        return;
    // The engine has let go of a dialog open before (the page asked again); it only has to go.
    if (m_colour)
        QMetaObject::invokeMethod(m_colour, &QDialog::reject, Qt::QueuedConnection);
    m_colour = &dialog;
    dialog.setObjectName(QStringLiteral("colourDialog"));
    Question::adopt(dialog, m_page);
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(*this, event->globalPos());
}

} // namespace platform::browser
