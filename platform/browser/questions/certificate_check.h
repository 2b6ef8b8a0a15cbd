#pragma once
// Certificate errors are never accepted silently: the user sees the host and the reason and
// chooses, "Hayır" (no) being the default. The one exception is a demo build, which trusts exactly
// the certificate whose SHA-256 fingerprint it was built with.
#include <QString>

class QSslCertificate;
class QWebEngineCertificateError;
class QWebEnginePage;

namespace platform::browser {

// `sha256Hex` in hexadecimal, letter case aside; an empty fingerprint matches nothing.
bool hasFingerprint(const QSslCertificate &certificate, const QString &sha256Hex);

// The certificate trusted without asking: the build's demo certificate (none in a shipped build)
// unless set otherwise.
void setTrustedCertificate(const QString &sha256Hex);

// Answers the error: at once for the build's own certificate or an error that cannot be overridden
// (refused), otherwise later, when the user has answered the question of `page` (question.h); a
// question that ends unanswered answers "no".
void answerCertificateError(QWebEngineCertificateError error, QWebEnginePage *page);

} // namespace platform::browser
