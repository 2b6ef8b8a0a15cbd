/*
 * Puts a server's or a proxy's request for credentials to the user and writes the answer into the
 * engine's authenticator before returning. Both entry points build their dialog on the stack and
 * share one waiting step. Only the server path consults the page's policy, which can cancel a
 * request without showing a dialog.
 */
#include "platform/browser/questions/sign_in_questions.h"

#include "platform/browser/questions/asking_policy.h"
#include "platform/browser/questions/credentials_dialog.h"
#include "platform/browser/questions/question.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QLineEdit>
#include <QUrl>

namespace platform::browser {

SignInQuestions::SignInQuestions(QWebEnginePage &page) : m_page(page), m_policy(*new AskingPolicy(page)) {}

QString SignInQuestions::stopCaption()
{
    return QStringLiteral("Bu sayfanın yeniden kullanıcı adı ve parola sormasını engelle");
}

void SignInQuestions::askForServer(const QUrl &url, QAuthenticator *authenticator)
{
    if (m_policy.stopped()) {
        *authenticator = QAuthenticator();
        return;
    }
    CredentialsDialog dialog(QStringLiteral("%1 sunucusu").arg(url.host()), authenticator->realm(),
                             m_policy.asked() > 0 ? stopCaption() : QString());
    // Comes after the dialog is built, because the check box is chosen from the count of the
    // questions before this one.
    m_policy.asking();
    ask(dialog, authenticator);
    // The box is read whatever the dialog's result, so ticking it and then cancelling stops the
    // later questions too.
    if (dialog.stop() && dialog.stop()->isChecked())
        m_policy.stop();
}

void SignInQuestions::askForProxy(const QString &proxyHost, QAuthenticator *authenticator)
{
    CredentialsDialog dialog(QStringLiteral("Bağlantı sunucusu %1").arg(proxyHost), authenticator->realm());
    ask(dialog, authenticator);
}

void SignInQuestions::ask(CredentialsDialog &dialog, QAuthenticator *authenticator)
{
    if (Question::wait(dialog, &m_page) == QDialog::Accepted) {
        authenticator->setUser(dialog.user()->text());
        authenticator->setPassword(dialog.password()->text());
    } else {
        *authenticator = QAuthenticator();
    }
}

} // namespace platform::browser
