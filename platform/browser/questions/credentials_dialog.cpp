/*
 * Builds the dialog that asks for a user name and password, with the question on top, the two
 * fields below it and an optional check box above the buttons. The buttons only accept or reject
 * the dialog; the typed values stay in the fields, where the caller reads them through the
 * accessors.
 */
#include "platform/browser/questions/credentials_dialog.h"

#include "platform/startup/application.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::browser {

CredentialsDialog::CredentialsDialog(const QString &who, const QString &realm, const QString &stopCaption)
{
    setObjectName(QStringLiteral("credentialsDialog"));
    setWindowTitle(applicationTitle());
    auto *layout = new QVBoxLayout(this);
    auto *question =
        new QLabel(realm.isEmpty() ? QStringLiteral("%1 kullanıcı adı ve parola istiyor.").arg(who)
                                   : QStringLiteral("%1 kullanıcı adı ve parola istiyor: \"%2\"").arg(who, realm),
                   this);
    question->setObjectName(QStringLiteral("question"));
    // The realm is the server's own text, so it is shown as typed and not interpreted as rich
    // text.
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    layout->addWidget(question);
    setAccessibleDescription(question->text());
    auto *form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("user"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Kullanıcı adı:"), m_user);
    form->addRow(QStringLiteral("Parola:"), m_password);
    layout->addLayout(form);
    // With an empty caption m_stop stays null, so callers of stop() have to check it.
    if (!stopCaption.isEmpty()) {
        m_stop = new QCheckBox(stopCaption, this);
        m_stop->setObjectName(QStringLiteral("stop"));
        layout->addWidget(m_stop);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the captions change; the buttons keep their standard roles, which raise accepted and
    // rejected.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace platform::browser
