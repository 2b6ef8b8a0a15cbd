/*
 * Decides each certificate error in one of three ways. The first certificate of the chain is
 * accepted at once if it has the trusted fingerprint, names the host and is within its dates. An
 * error that cannot be overridden is rejected. What remains is deferred and put to the user in a
 * message box, whose callback accepts or rejects later.
 */
#include "platform/browser/questions/certificate_check.h"

#include "platform/browser/questions/question.h"
#include "platform/startup/application.h"

#include "build_config.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>
#include <QSslCertificate>
#include <QWebEngineCertificateError>

namespace platform::browser {

namespace {
QString &trustedCertificate()
{
    // Starts with the build's fingerprint and lives as long as the process;
    // setTrustedCertificate() writes through the returned reference.
    static QString sha256Hex = QString::fromLatin1(telvorix::build::demoCertSha256);
    return sha256Hex;
}

bool namesHost(const QSslCertificate &certificate, const QString &host)
{
    // Only DNS entries count, compared as whole names: a wildcard entry does not cover the hosts
    // below it, and the common name is not consulted.
    const QStringList names = certificate.subjectAlternativeNames().values(QSsl::DnsEntry);
    return std::any_of(names.begin(), names.end(),
                       [&host](const QString &name) { return name.compare(host, Qt::CaseInsensitive) == 0; });
}

bool isCurrent(const QSslCertificate &certificate)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The start is included and the end is not: at the very moment of expiry the certificate no
    // longer counts.
    return certificate.effectiveDate() <= now && now < certificate.expiryDate();
}

} // namespace

void setTrustedCertificate(const QString &sha256Hex)
{
    trustedCertificate() = sha256Hex;
}

bool hasFingerprint(const QSslCertificate &certificate, const QString &sha256Hex)
{
    // Ensures that an empty fingerprint, meaning nothing is trusted, never matches, not even
    // against a null certificate's digest.
    if (sha256Hex.isEmpty() || certificate.isNull())
        return false;
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex())
               .compare(sha256Hex, Qt::CaseInsensitive)
           == 0;
}

void answerCertificateError(QWebEngineCertificateError error, QWebEnginePage *page)
{
    // The demo's certificate signs itself; it is trusted for the hosts it names while it is valid,
    // nothing more. The engine reports one reason only (the unknown signer), so the name and the
    // dates are checked here.
    const QList<QSslCertificate> chain = error.certificateChain();
    // The empty check must come first, as constFirst() needs an element. All three tests have to
    // hold; a matching fingerprint with an expired date falls through to the steps below.
    if (!chain.isEmpty() && hasFingerprint(chain.constFirst(), trustedCertificate())
        && namesHost(chain.constFirst(), error.url().host()) && isCurrent(chain.constFirst())) {
        error.acceptCertificate();
        return;
    }
    if (!error.isOverridable()) {
        error.rejectCertificate();
        return;
    }
    // The engine waits for the answer outside its call: the question is shown and the call returns.
    error.defer();
    auto *box = new QMessageBox(QMessageBox::Warning, applicationTitle(),
                                QStringLiteral("%1 sunucusunun güvenlik sertifikası doğrulanamadı:\n%2\n\n"
                                               "Yine de devam etmek istiyor musunuz?")
                                    .arg(error.url().host(), error.description()),
                                QMessageBox::NoButton);
    box->setObjectName(QStringLiteral("certificateQuestion"));
    // Shows the host and the reason literally, so no markup in them is rendered.
    box->setTextFormat(Qt::PlainText);
    QPushButton *yes = box->addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    QPushButton *no = box->addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    // Enter and Esc both land on "Hayır", so going on takes a deliberate choice.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    box->setAccessibleDescription(box->text());
    // The callback holds its own copy of the error, since this function has returned by the time
    // the answer comes. Anything but the user's click on "Evet" rejects.
    Question::ask(box, page, [box, yes, error](int, bool byUser) mutable {
        if (byUser && box->clickedButton() == yes)
            error.acceptCertificate();
        else
            error.rejectCertificate();
    });
}

} // namespace platform::browser
