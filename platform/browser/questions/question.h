#pragma once
// A question the engine asks on a page's behalf, the one way each kind (a page's own dialogs, a
// sign-in, a certificate, a permission, a link to another program, a download, a file chooser, a
// colour, a print) is put on screen: a window of its own, never modal, transient for its page's
// window and named for the screen reader, so the client's other windows, its commands, the close
// box and ÇIKIŞ go on answering while it is open.
//
// Its answer comes exactly once: the user's, or "no" when it ends unanswered. It ends unanswered
// when its page goes to another document or its renderer ends, when its window (or a window that
// one belongs to) is asked to close or goes, and when the client's own command navigates its page
// (`endFor`), which then goes at once, as a browser's address bar does.
//
// Most questions wait outside the engine's call (`ask`). A few must be answered before the
// engine's call returns: a page's own dialogs, a sign-in, a file chooser and where to save a
// download, which the engine's widget API (Qt 6.4) offers only as calls that return the answer.
// Those `wait` in an event loop, the one wait there is. While the engine's call waits the engine
// itself stands still (its pages neither load nor navigate, it hears nothing of its processes), so
// a wait gives way to what comes from outside it: a command that navigates a page ends its waits
// and every wait opened above them, so the stack unwinds and the command's navigation goes; the end
// of the page's renderer is watched by the process itself. While a wait runs, a window deleted when
// closed is not closed under it: the wait ends first, then the window closes, so nothing the
// engine's call holds goes away under it.
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QSocketNotifier;
class QWebEnginePage;
class QWidget;

namespace platform::browser {

class Question : public QObject {
    Q_OBJECT
public:
    // `result` is the dialog's; `byUser` is false when the question ended unanswered (then
    // QDialog::Rejected, and the dialog may be going: nothing of it is read).
    using Answer = std::function<void(int result, bool byUser)>;

    // Shows `dialog`, made for this question and deleted once answered, for `page` (none: for
    // `window` alone) over the page's window, and returns at once.
    static void ask(QDialog *dialog, QWebEnginePage *page, Answer answer, QWidget *window = nullptr);
    // Shows `dialog` as `ask` does and returns its result once it has ended.
    static int wait(QDialog &dialog, QWebEnginePage *page, QWidget *window = nullptr);
    // Makes `dialog`, one the engine made and shows itself for `page` (it opens it modal), a
    // question: called from its Show event, before it reaches the screen.
    static void adopt(QDialog &dialog, QWebEnginePage *page);
    // Ends the question `dialog` is asked in unanswered: what it asked was withdrawn.
    static void withdraw(QDialog &dialog);
    // The client's own command is about to navigate `page`: its questions end now, and so do its
    // waits with every wait above them and those of pages its renderer draws too.
    static void endFor(const QWebEnginePage *page);

    // The window that shows `page`, or null when no view shows it.
    static QWidget *windowOf(const QWebEnginePage *page);

    ~Question() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Question(QDialog &dialog, QWebEnginePage *page, QWidget *window, bool waits);
    void show();
    void watchRenderer(qint64 pid);
    void end();
    void finished(int result);

    QDialog &m_dialog;
    QPointer<QWebEnginePage> m_page;
    QUrl m_document; // of the page when asked; another one ends the question
    Answer m_answer;
    bool m_waits;
    bool m_deletes = false; // the dialog is the question's own
    bool m_ending = false;
    bool m_answered = false;
    int m_rendererEnd = -1; // a pidfd of the page's renderer, while the question waits
    std::unique_ptr<QSocketNotifier> m_rendererWatch;
    std::vector<QPointer<QWidget>> m_windows; // the page's window and those it belongs to
    std::vector<QPointer<QWidget>> m_heldCloses;
};

} // namespace platform::browser
