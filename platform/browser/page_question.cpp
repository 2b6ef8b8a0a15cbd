/*
 * Shows questions over a page's window without blocking other windows, and ends them when that
 * window closes. askNow waits in a local event loop, while askLater and askInPlace return at once;
 * all three rely on a QuestionEnd, which filters the close events of the window and its owners and
 * rejects the dialog. PageQuestions keeps the count per origin and turns page signals into
 * `ended`.
 */
#include "platform/browser/page_question.h"

#include "platform/desktop/window_owner.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform::browser {

QWidget *windowOf(const QWebEnginePage *page)
{
    QWebEngineView *view = page ? QWebEngineView::forPage(page) : nullptr;
    return view ? view->window() : nullptr;
}

QString originOf(const QUrl &url)
{
    // The port stays, so one host on ports 8080 and 8443 counts as two origins, while two paths on
    // the same port count as one.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

PageQuestions::PageQuestions(QWebEnginePage &page) : m_page(page)
{
    connect(&page, &QWebEnginePage::loadStarted, this, &PageQuestions::ended);
    connect(&page, &QWebEnginePage::renderProcessTerminated, this, &PageQuestions::ended);
    connect(&page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        // A navigation within the origin keeps the count and the stop; otherwise a page could
        // clear them by reloading itself.
        if (originOf(url) == m_origin)
            return;
        m_origin = originOf(url);
        m_asked = 0;
        m_stopped = false;
    });
}

int askNow(QDialog &dialog, QWidget *window)
{
    dialog.setWindowModality(Qt::NonModal);
    if (window)
        nameOwner(dialog, *window);
    // Declared before the loop and destroyed after the result is read, so closes held back during
    // the wait are made once the question is over.
    const QuestionEnd end(window, dialog, true);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // Returns at the answer, or at once when the application has been told to end.
    loop.exec();
    return dialog.result();
}

void askLater(QDialog *dialog, QWidget *window)
{
    // A child of the page's window: it goes with the window, answered before (its closing rejects it).
    if (window)
        dialog->setParent(window, dialog->windowFlags() | Qt::Dialog);
    // The line above passes the window flags along because setParent would otherwise make the
    // dialog a plain child inside the window instead of a window of its own.
    dialog->setWindowModality(Qt::NonModal);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // Owned by the dialog, which deletes it along with itself.
    new QuestionEnd(window, *dialog, false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void askInPlace(QDialog &dialog, QWidget *window)
{
    dialog.setWindowModality(Qt::NonModal);
    new QuestionEnd(window, dialog, false);
}

// With holdCloses the object lives on askNow's stack and must have no parent; otherwise the dialog
// owns it.
QuestionEnd::QuestionEnd(QWidget *window, QDialog &dialog, bool holdCloses)
    : QObject(holdCloses ? nullptr : &dialog), m_dialog(dialog), m_holdCloses(holdCloses)
{
    // Climbs from the page's window to the window of its parent widget, and on until one has no
    // parent. For a page window owned by a main window, both are watched.
    for (QWidget *w = window ? window->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        m_windows.emplace_back(w);
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this] { m_dialog.reject(); });
    }
}

QuestionEnd::~QuestionEnd()
{
    for (const QPointer<QWidget> &w : m_windows)
        if (w)
            w->removeEventFilter(this);
    // Queued, so the window closes from a later turn of an event loop and not inside this
    // destructor, with askNow's caller still on the stack.
    for (const QPointer<QWidget> &w : m_heldCloses)
        if (w)
            QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
}

bool QuestionEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close)
        return false;
    m_dialog.reject();
    auto *window = static_cast<QWidget *>(watched);
    // A window that survives its close may close right away, since nothing is deleted under the
    // waiting call.
    if (!m_holdCloses || !window->testAttribute(Qt::WA_DeleteOnClose))
        return false;
    event->ignore();
    // Repeated clicks on the close box add the window once.
    if (std::find(m_heldCloses.begin(), m_heldCloses.end(), window) == m_heldCloses.end())
        m_heldCloses.emplace_back(window);
    return true;
}

} // namespace platform::browser
