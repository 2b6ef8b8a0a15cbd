#pragma once
// A page's own dialogs: alert, confirm and prompt. The engine waits for the answer, so each runs
// an event loop of its own, but none is modal: the client's windows go on answering, the close box
// and ÇIKIŞ end the client while one is open, and a navigation of the page closes it, as a browser
// does. From a page's second dialog on, a check box lets the user stop it from opening more; a
// stopped page's dialogs are answered at once (alert goes on, confirm and prompt are cancelled) until
// it shows a page of another origin.
#include "platform/browser/page_question.h"

#include <QString>
#include <QUrl>

namespace platform::browser {

class PageDialogs : public PageQuestions {
    Q_OBJECT
public:
    explicit PageDialogs(QWebEnginePage &page);

    void alert(const QUrl &origin, const QString &text);
    bool confirm(const QUrl &origin, const QString &text);
    // `value` comes in as the page's default and goes out as the text typed.
    bool prompt(const QUrl &origin, const QString &text, QString &value);

    // The caption of the check box that stops a page's dialogs.
    static QString stopCaption();

private:
    enum class Kind { Alert, Confirm, Prompt };
    bool run(Kind kind, const QUrl &origin, const QString &text, QString *value);
};

} // namespace platform::browser
