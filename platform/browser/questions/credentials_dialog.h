#pragma once
// The user name and password a web server or the connection server asks for, typed by the user.
// Asked as a question of its page (sign_in_questions.h).
#include <QDialog>

class QCheckBox;
class QLineEdit;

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

} // namespace platform::browser
