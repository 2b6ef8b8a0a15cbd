#pragma once
// The user name and password a web server or the connection server asks for, typed by the user.
// A question of its page's window (page_question.h): not modal, ended by the window's closing.
#include "platform/browser/page_question.h"

#include <QDialog>

class QAuthenticator;
class QCheckBox;
class QLineEdit;
class QUrl;

namespace platform::browser {

class CredentialsDialog : public QDialog {
    Q_OBJECT
public:
    // `who` names the server that asks, `realm` is the server's own text for what it protects; a
    // `stopCaption` adds a check box with that caption.
    CredentialsDialog(const QString &who, const QString &realm, const QString &stopCaption = {});

    QLineEdit *user() const { return m_user; }
    QLineEdit *password() const { return m_password; }
    QCheckBox *stop() const { return m_stop; } // null without a stop caption

private:
    QLineEdit *m_user;
    QLineEdit *m_password;
    QCheckBox *m_stop = nullptr;
};

// The sign-in questions of one page. From the page's second question for a web server on, a check
// box stops it from asking again: its further questions are cancelled at once until it shows a
// page of another origin. The connection server's questions are always asked. A navigation of the
// page, or the end of its renderer, ends an open question unanswered.
class SignInQuestions : public PageQuestions {
    Q_OBJECT
public:
    explicit SignInQuestions(QWebEnginePage &page);

    // Fill `authenticator` from the answer; a question cancelled leaves it null, so the request fails.
    void askForServer(const QUrl &url, QAuthenticator *authenticator);
    void askForProxy(const QString &proxyHost, QAuthenticator *authenticator);

    static QString stopCaption();

private:
    void ask(CredentialsDialog &dialog, QAuthenticator *authenticator);
};

} // namespace platform::browser
