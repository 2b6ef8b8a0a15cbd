#pragma once
// The questions the engine asks on a page's behalf (a certificate, a sign-in, where to save a
// download, which files to upload, a page's own dialogs) belong to the page's window and hold no
// window: each is a window of its own, named transient for the page's window and not modal, so the
// client's other windows, the close box and ÇIKIŞ go on answering while one is open.
//
// A question ends unanswered ("no", "cancel") when the page's window, or a window that one belongs
// to, is asked to close or goes away. A question the engine waits for inside its call runs an event
// loop of its own (`askNow`); while it runs, a window deleted when closed is not closed under it: the
// question ends first, then the window closes, so nothing the engine's call holds goes away under it.
// A question the engine lets wait (`askLater`) runs no loop at all.
#include <QObject>
#include <QPointer>

#include <vector>

class QDialog;
class QUrl;
class QWebEnginePage;
class QWidget;

namespace platform::browser {

// The window that shows `page`, or null when no view shows it.
QWidget *windowOf(const QWebEnginePage *page);

// What counts a page's questions: the scheme, host and port of the document it shows.
QString originOf(const QUrl &url);

// A page's questions of one kind: how many were asked while it shows documents of one origin, and
// whether the user stopped it from asking more; both start again when it shows another origin. A
// navigation of the page, or the end of its renderer, emits `ended`, which ends an open question.
class PageQuestions : public QObject {
    Q_OBJECT
public:
    explicit PageQuestions(QWebEnginePage &page);

signals:
    void ended();

protected:
    QWebEnginePage &m_page;
    int m_asked = 0;
    bool m_stopped = false;

private:
    QString m_origin; // of the document whose questions are counted
};

// Shows `dialog`, which has no parent, over `window` (none: over nothing) and returns its result
// once it is answered, rejected, or the application is told to end (then QDialog::Rejected).
int askNow(QDialog &dialog, QWidget *window);

// Shows `dialog`, which has no parent and is deleted when closed, over `window` and returns at once;
// the caller answers from its `finished`. The window's closing rejects it.
void askLater(QDialog *dialog, QWidget *window);

// Makes `dialog`, one the engine made itself and is showing over `window` (it opens it modal), a
// question as those of `askLater`: not modal, and rejected when the window closes. Called while it
// is being shown (its Show event), before it reaches the screen.
void askInPlace(QDialog &dialog, QWidget *window);

// Rejects `dialog` when `window` or a window it belongs to is asked to close or goes away. With
// `holdCloses`, the close of a window deleted when closed is held back while this object lives and
// made when it goes.
class QuestionEnd : public QObject {
public:
    QuestionEnd(QWidget *window, QDialog &dialog, bool holdCloses);
    ~QuestionEnd() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog &m_dialog;
    bool m_holdCloses;
    std::vector<QPointer<QWidget>> m_windows; // the page's window and those it belongs to
    std::vector<QPointer<QWidget>> m_heldCloses;
};

} // namespace platform::browser
