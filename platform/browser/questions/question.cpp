/*
 * Ties a dialog to a page and its windows, and ends it as refused when the page changes its
 * document or one of them goes. ask() shows a dialog and reports through a callback, wait() blocks
 * in a nested event loop, and adopt() only watches a dialog its caller shows. An end from outside
 * rejects the dialog, so it arrives in finished() just as a button does, and the first result
 * counts. Two lists shared by the whole process, the open questions and the running waits, let
 * withdraw() and endFor() find what to end.
 */
#include "platform/browser/questions/question.h"

#include "platform/desktop/window_owner.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

#include <sys/syscall.h>
#include <unistd.h>

namespace platform::browser {
namespace {

// The questions open now, in the order they were asked, and the waits among them, innermost last.
std::vector<Question *> &openQuestions()
{
    static std::vector<Question *> open;
    return open;
}

std::vector<std::pair<Question *, const QWebEnginePage *>> &waits()
{
    static std::vector<std::pair<Question *, const QWebEnginePage *>> running;
    return running;
}

// Moving from "#a" to "#b" within a document leaves this unchanged, so such a move does not end a
// question.
QUrl documentOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

// Pages can share one renderer process, and a wait for one then holds the other. The test for a
// positive pid keeps two pages without a process from counting as a pair.
bool drawnTogether(const QWebEnginePage *a, const QWebEnginePage *b)
{
    return a == b || (a && b && a->renderProcessPid() > 0 && a->renderProcessPid() == b->renderProcessPid());
}

} // namespace

QWidget *Question::windowOf(const QWebEnginePage *page)
{
    QWebEngineView *view = page ? QWebEngineView::forPage(page) : nullptr;
    return view ? view->window() : nullptr;
}

// A question that does not wait is a child of its dialog and is deleted with it. A waiting one
// lives on the stack of wait(), so it must not have a parent that would delete it.
Question::Question(QDialog &dialog, QWebEnginePage *page, QWidget *window, bool waits)
    : QObject(waits ? nullptr : &dialog), m_dialog(dialog), m_page(page), m_waits(waits)
{
    openQuestions().push_back(this);
    if (waits && page)
        watchRenderer(page->renderProcessPid());
    m_dialog.setWindowModality(Qt::NonModal);
    // The screen reader names a window by this; a question says no more than its title there.
    if (m_dialog.accessibleName().isEmpty())
        m_dialog.setAccessibleName(m_dialog.windowTitle());
    if (!window)
        window = windowOf(page);
    // Takes the page's window and then each window above it: for a popup owned by a main window,
    // both are watched, and closing either ends the question.
    for (QWidget *w = window ? window->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        m_windows.emplace_back(w);
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, &Question::end);
    }
    connect(&m_dialog, &QDialog::finished, this, &Question::finished);
    if (!page)
        return;
    m_document = documentOf(page->url());
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (documentOf(url) != m_document)
            end();
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &Question::end);
    connect(page, &QObject::destroyed, this, &Question::end);
}

// While the engine's call waits, the engine hears nothing of its processes: the end of the page's
// renderer is watched here, by the process itself (a pidfd becomes readable when it ends).
void Question::watchRenderer(qint64 pid)
{
    // Without a pid, or when the call fails, the descriptor is -1 and the renderer is not watched;
    // the other ends still work.
    m_rendererEnd = pid > 0 ? int(::syscall(SYS_pidfd_open, pid_t(pid), 0)) : -1;
    if (m_rendererEnd < 0)
        return;
    m_rendererWatch = std::make_unique<QSocketNotifier>(m_rendererEnd, QSocketNotifier::Read);
    connect(m_rendererWatch.get(), &QSocketNotifier::activated, this, &Question::end);
}

Question::~Question()
{
    // The notifier goes first, because it must not watch a descriptor that is already closed.
    m_rendererWatch.reset();
    if (m_rendererEnd >= 0)
        ::close(m_rendererEnd);
    std::erase(openQuestions(), this);
    for (const QPointer<QWidget> &w : m_windows)
        if (w)
            w->removeEventFilter(this);
    // Repeats the closes held back in eventFilter(). They are queued, so a window is closed from
    // the event loop and not inside this destructor.
    for (const QPointer<QWidget> &w : m_heldCloses)
        if (w)
            QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
    // Gone with its window before it was answered: "no".
    if (!m_answered && m_answer)
        std::exchange(m_answer, nullptr)(QDialog::Rejected, false);
}

void Question::show()
{
    if (!m_windows.empty())
        nameOwner(m_dialog, *m_windows.front());
    m_dialog.show();
    m_dialog.raise();
    m_dialog.activateWindow();
}

void Question::end()
{
    if (m_answered)
        return;
    // Set before reject(), which emits finished() directly: that is where the mark becomes byUser
    // = false.
    m_ending = true;
    m_dialog.reject();
}

void Question::finished(int result)
{
    // Tests and sets in one step, so a second result or a later end() has no effect.
    if (std::exchange(m_answered, true))
        return;
    if (m_answer)
        std::exchange(m_answer, nullptr)(result, !m_ending);
    // The dialog is still emitting its signal here, so it can only be deleted later, and this
    // question goes with it as its child.
    if (m_deletes)
        m_dialog.deleteLater();
}

void Question::ask(QDialog *dialog, QWebEnginePage *page, Answer answer, QWidget *window)
{
    auto *question = new Question(*dialog, page, window, false);
    question->m_answer = std::move(answer);
    question->m_deletes = true;
    question->show();
}

int Question::wait(QDialog &dialog, QWebEnginePage *page, QWidget *window)
{
    Question question(dialog, page, window, true);
    // Nested waits stack up in this list, and endFor() relies on the innermost being last.
    waits().emplace_back(&question, page);
    QEventLoop loop;
    // quit() does nothing to a loop that is not running yet, so an end during show() would be
    // lost; m_answered is checked before exec() for that reason.
    connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    question.show();
    // Returns at the end, or at once when the application has been told to end.
    if (!question.m_answered)
        loop.exec();
    std::erase_if(waits(), [&question](const auto &wait) { return wait.first == &question; });
    return dialog.result();
}

// No callback is set and the dialog is not deleted here: the caller shows it, owns it and reads
// its result.
void Question::adopt(QDialog &dialog, QWebEnginePage *page)
{
    new Question(dialog, page, nullptr, false);
}

void Question::withdraw(QDialog &dialog)
{
    for (Question *question : openQuestions())
        if (&question->m_dialog == &dialog)
            return question->end();
}

void Question::endFor(const QWebEnginePage *page)
{
    // A wait of the page holds its renderer, and a wait below another one returns only after it.
    const auto &running = waits();
    // With waits A, B, C and the page matching B, both B and C end while A stays: B cannot return
    // before C, which runs inside it.
    const auto lowest = std::find_if(running.begin(), running.end(),
                                     [page](const auto &wait) { return drawnTogether(wait.second, page); });
    // Collected first and ended afterwards, since ending one can destroy others and change the
    // lists being walked; those gone read as null. A question found in both lists is harmless, as
    // its second end() returns at once.
    std::vector<QPointer<Question>> ending;
    for (auto wait = lowest; wait != running.end(); ++wait)
        ending.emplace_back(wait->first);
    for (Question *question : openQuestions())
        if (question->m_page == page)
            ending.emplace_back(question);
    for (const QPointer<Question> &question : ending)
        if (question)
            question->end();
}

// A closing window ends the question first. If wait() is still running and the close would delete
// the window, the close is held back, since the calls below wait() have yet to return; the
// destructor repeats it.
bool Question::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close)
        return false;
    end();
    auto *window = static_cast<QWidget *>(watched);
    if (!m_waits || !window->testAttribute(Qt::WA_DeleteOnClose))
        return false;
    event->ignore();
    // Several closes of one window are kept as one, so it is closed again only once.
    if (std::find(m_heldCloses.begin(), m_heldCloses.end(), window) == m_heldCloses.end())
        m_heldCloses.emplace_back(window);
    return true;
}

} // namespace platform::browser
