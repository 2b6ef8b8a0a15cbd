#pragma once
// The sign-in questions of one page (credentials_dialog.h), each a question of the page
// (question.h) the engine needs answered before its call returns. From the page's second question
// for a web server on, a check box stops it from asking again: its further questions are cancelled
// at once until it shows a page of another origin. The connection server's questions are always
// asked.
#include <QString>

class QAuthenticator;
class QUrl;
class QWebEnginePage;

namespace platform::browser {

class AskingPolicy;
class CredentialsDialog;

class SignInQuestions {
public:
    explicit SignInQuestions(QWebEnginePage &page);

    // Fill `authenticator` from the answer; a question cancelled leaves it null, so the request fails.
    void askForServer(const QUrl &url, QAuthenticator *authenticator);
    void askForProxy(const QString &proxyHost, QAuthenticator *authenticator);

    static QString stopCaption();

private:
    void ask(CredentialsDialog &dialog, QAuthenticator *authenticator);

    QWebEnginePage &m_page;
    AskingPolicy &m_policy;
};

} // namespace platform::browser
