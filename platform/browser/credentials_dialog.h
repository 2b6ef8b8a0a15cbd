#pragma once
// The user name and password a web server or the connection server asks for, typed by the user.
#include <QDialog>

class QAuthenticator;
class QLineEdit;
class QUrl;

namespace platform::browser {

class CredentialsDialog : public QDialog {
    Q_OBJECT
public:
    // `who` names the server that asks, `realm` is the server's own text for what it protects.
    CredentialsDialog(const QString &who, const QString &realm, QWidget *parent);

    QLineEdit *user() const { return m_user; }
    QLineEdit *password() const { return m_password; }

private:
    QLineEdit *m_user;
    QLineEdit *m_password;
};

// Fills `authenticator` from the dialog; cancelling it leaves the request unanswered, so it fails.
void askForCredentials(const QUrl &url, QAuthenticator *authenticator, QWidget *parent);
void askForProxyCredentials(const QString &proxyHost, QAuthenticator *authenticator, QWidget *parent);

} // namespace platform::browser
