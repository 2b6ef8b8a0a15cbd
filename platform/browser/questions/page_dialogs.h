#pragma once
// A page's own dialogs: alert, confirm and prompt (a page's "leave this page?" comes as a confirm).
// Each is a question of the page (question.h); the engine needs the answer before its call returns,
// so each waits. From a page's second dialog on, a check box lets the user stop it from opening
// more; a stopped page's dialogs are answered at once (alert goes on, confirm and prompt are
// cancelled) until it shows a page of another origin.
#include "platform/browser/questions/asking_policy.h"

#include <QString>
#include <QUrl>

class QWebEnginePage;

namespace platform::browser {

class PageDialogs {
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

    QWebEnginePage &m_page;
    AskingPolicy &m_policy;
};

} // namespace platform::browser
