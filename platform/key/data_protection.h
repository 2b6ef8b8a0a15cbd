#pragma once
// Per-user, per-machine protection of a secret kept in a settings file. The protected form is text
// ("TVXDP1:" and base64), so it travels through the settings-file buffer like any other value.
//
// The key is a random 32-byte secret in the user's configuration folder ($XDG_CONFIG_HOME, else
// $HOME/.config; mode 0600), bound to the machine by hashing it with /etc/machine-id: only this
// user on this machine turns the text back. A key, once there, is never replaced: one that cannot
// be used makes saving throw, naming it, and reading count the protected text as empty.
#include <QString>

namespace platform {

// Throws PlatformError when no key can be made (no home, the configuration folder cannot be
// written) or the key there cannot be used.
QString protectSecret(const QString &value);

// Whether the text, trimmed, is in protected form.
bool isProtectedSecret(const QString &fileText);

// A protected text turned back into its value; an empty text when it cannot be turned back (another
// user's or machine's, no key, a key that cannot be used, or damaged). A text not in protected form
// is returned as it stands. When the key file is there but cannot be used, `keyFault` (if given)
// receives what the user is to read: the key file, why, and what to do.
QString unprotectSecret(const QString &fileText, QString *keyFault = nullptr);

} // namespace platform
