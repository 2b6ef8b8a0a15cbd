#pragma once
// Per-user, per-machine protection of a secret kept in a settings file. The protected form is text
// ("TVXDP1:" and base64), so it travels through the settings-file buffer like any other value.
//
// The key is a random 32-byte secret in the user's configuration folder (mode 0600), bound to the
// machine by hashing it with /etc/machine-id: only this user on this machine turns the text back.
#include <QString>

namespace platform {

// Throws PlatformError when no key can be made (the configuration folder cannot be written).
QString protectSecret(const QString &value);

bool isProtectedSecret(const QString &fileText);

// A protected text turned back into its value; an empty text when it cannot be turned back (another
// user's or machine's, or damaged). A text not in protected form is returned as it stands.
QString unprotectSecret(const QString &fileText);

} // namespace platform
