/*
 * Builds the sign-in dialog and runs it for a page's web server and proxy questions. Both kinds go
 * through ask, which writes the answer into the engine's authenticator or resets it to null. Only
 * server questions are counted and can be stopped; the count decides whether the dialog offers the
 * stop box.
 */
#include "platform/browser/credentials_dialog.h"

#include "platform/browser/page_question.h"
#include "platform/startup/application.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace platform::browser {

CredentialsDialog::CredentialsDialog(const QString &who, const QString &realm, const QString &stopCaption)
{
    setObjectName(QStringLiteral("credentialsDialog"));
    setWindowTitle(applicationTitle());
    auto *layout = new QVBoxLayout(this);
    // Both texts go into one arg call, so a "%1" inside the server's realm stays as it is instead
    // of being replaced in a second pass.
    auto *question =
        new QLabel(realm.isEmpty() ? QStringLiteral("%1 kullanıcı adı ve parola istiyor.").arg(who)
                                   : QStringLiteral("%1 kullanıcı adı ve parola istiyor: \"%2\"").arg(who, realm),
                   this);
    question->setObjectName(QStringLiteral("question"));
    // The realm is text chosen by the server; as plain text, markup in it is shown and not
    // rendered.
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto *form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("user"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Kullanıcı adı:"), m_user);
    form->addRow(QStringLiteral("Parola:"), m_password);
    layout->addLayout(form);
    // Without a caption m_stop stays null, so callers must test stop() before using it.
    if (!stopCaption.isEmpty()) {
        m_stop = new QCheckBox(stopCaption, this);
        m_stop->setObjectName(QStringLiteral("stop"));
        layout->addWidget(m_stop);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

SignInQuestions::SignInQuestions(QWebEnginePage &page) : PageQuestions(page) {}

QString SignInQuestions::stopCaption()
{
    return QStringLiteral("Bu sayfanın yeniden kullanıcı adı ve parola sormasını engelle");
}

void SignInQuestions::askForServer(const QUrl &url, QAuthenticator *authenticator)
{
    // A stopped page gets the null authenticator at once and no dialog is built, so the request
    // fails without the user seeing anything.
    if (m_stopped) {
        *authenticator = QAuthenticator();
        return;
    }
    // With m_asked at 0 the first question has no stop box; the second finds 1 and offers it.
    CredentialsDialog dialog(QStringLiteral("%1 sunucusu").arg(url.host()), authenticator->realm(),
                             m_asked > 0 ? stopCaption() : QString());
    ++m_asked;
    ask(dialog, authenticator);
    // The box counts however the dialog ended: ticking it and then cancelling also stops later
    // questions. The dialog is a local of this method, so its widgets can still be read here.
    if (dialog.stop() && dialog.stop()->isChecked())
        m_stopped = true;
}

// Leaves m_asked and m_stopped alone, so proxy questions neither bring the stop box nearer nor are
// silenced by it.
void SignInQuestions::askForProxy(const QString &proxyHost, QAuthenticator *authenticator)
{
    CredentialsDialog dialog(QStringLiteral("Bağlantı sunucusu %1").arg(proxyHost), authenticator->realm());
    ask(dialog, authenticator);
}

void SignInQuestions::ask(CredentialsDialog &dialog, QAuthenticator *authenticator)
{
    // When the page's questions end, the open dialog is rejected and takes the same path as a
    // cancel, leaving the authenticator null.
    connect(this, &PageQuestions::ended, &dialog, &QDialog::reject);
    if (askNow(dialog, windowOf(&m_page)) == QDialog::Accepted) {
        authenticator->setUser(dialog.user()->text());
        authenticator->setPassword(dialog.password()->text());
    } else {
        *authenticator = QAuthenticator();
    }
}

} // namespace platform::browser
