#include "platform/browser/credentials_dialog.h"

#include "platform/application.h"

#include <QAuthenticator>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace platform::browser {
namespace {

void ask(const QString &who, QAuthenticator *authenticator, QWidget *parent)
{
    CredentialsDialog dialog(who, authenticator->realm(), parent);
    if (dialog.exec() == QDialog::Accepted) {
        authenticator->setUser(dialog.user()->text());
        authenticator->setPassword(dialog.password()->text());
    } else {
        *authenticator = QAuthenticator();
    }
}

} // namespace

CredentialsDialog::CredentialsDialog(const QString &who, const QString &realm, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("credentialsDialog"));
    setWindowTitle(applicationTitle());
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(realm.isEmpty()
                                    ? QStringLiteral("%1 kullanıcı adı ve parola istiyor.").arg(who)
                                    : QStringLiteral("%1 kullanıcı adı ve parola istiyor: \"%2\"").arg(who, realm),
                                this);
    question->setObjectName(QStringLiteral("question"));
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
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void askForCredentials(const QUrl &url, QAuthenticator *authenticator, QWidget *parent)
{
    ask(QStringLiteral("%1 sunucusu").arg(url.host()), authenticator, parent);
}

void askForProxyCredentials(const QString &proxyHost, QAuthenticator *authenticator, QWidget *parent)
{
    ask(QStringLiteral("Bağlantı sunucusu %1").arg(proxyHost), authenticator, parent);
}

} // namespace platform::browser
