#include "platform/key/data_protection.h"

#include "platform/failure.h"
#include "platform/files/ansi_text.h"
#include "platform/files/file_errors.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char magic[] = "TVXDP1:";
constexpr std::size_t fileKeySize = 32;

// A buffer that the protection code owns, wiped when it goes.
struct Secret {
    explicit Secret(std::size_t size) : bytes(qsizetype(size), '\0') {}
    ~Secret() { sodium_memzero(bytes.data(), std::size_t(bytes.size())); }
    unsigned char *data() { return reinterpret_cast<unsigned char *>(bytes.data()); }
    std::size_t size() const { return std::size_t(bytes.size()); }
    QByteArray bytes;
};

void initialise()
{
    if (sodium_init() < 0)
        throw PlatformError(QStringLiteral("libsodium could not be initialised"));
}

// The user's configuration folder by the XDG rules: $XDG_CONFIG_HOME, else $HOME/.config. A
// relative value is ignored, as the rules say. Empty when neither names an absolute folder.
QString configFolder()
{
    const auto absolute = [](const char *name) {
        const QString value = QFile::decodeName(qgetenv(name));
        return value.startsWith(QLatin1Char('/')) ? value : QString();
    };
    if (const QString config = absolute("XDG_CONFIG_HOME"); !config.isEmpty())
        return config;
    if (const QString home = absolute("HOME"); !home.isEmpty())
        return home + QStringLiteral("/.config");
    return {};
}

const QString keyName = QStringLiteral("/telvorix/data-protection.key");

PlatformError keyError(const char *form, const QString &path, const QString &reason)
{
    return PlatformError(QString::fromLatin1(form).arg(path, reason));
}

// A key that exists but cannot serve: the passwords saved with it would be lost if it were
// replaced, so the user is told what to do instead.
PlatformError unusableKey(const QString &path, const QString &reason)
{
    return keyError("Cannot open file \"%1\". %2. The saved password cannot be read without it: restore "
                    "the file from a backup, or remove it and save the password again",
                    path, reason);
}

QByteArray machineId()
{
    QFile file(QStringLiteral("/etc/machine-id"));
    if (file.open(QIODevice::ReadOnly))
        return file.readAll().trimmed();
    return QByteArrayLiteral("no-machine-id");
}

enum class KeyFile { Missing, Read, Unusable };

// The key file, opened without following a symbolic link; its kind, owner and size are checked
// before anything changes its mode. A key that is there but cannot be used is never taken for a
// missing one: `reason` says why. Group or other rights on the user's own key are taken away.
KeyFile readFileKey(const QString &pathText, Secret &key, QString &reason)
{
    const QByteArray path = QFile::encodeName(pathText);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return KeyFile::Missing;
        reason = errno == ELOOP ? QStringLiteral("Is a symbolic link") : systemReason(errno);
        return KeyFile::Unusable;
    }
    const auto done = qScopeGuard([fd] { ::close(fd); });
    const auto unusable = [&reason](const QString &why) {
        reason = why;
        return KeyFile::Unusable;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return unusable(systemReason(errno));
    if (!S_ISREG(st.st_mode))
        return unusable(S_ISCHR(st.st_mode) ? QStringLiteral("Is a character device") : unusableKind(st.st_mode));
    if (st.st_uid != ::geteuid())
        return unusable(QStringLiteral("It belongs to another user"));
    if (st.st_size != off_t(key.size()))
        return unusable(QStringLiteral("It holds %1 bytes instead of %2").arg(qint64(st.st_size)).arg(key.size()));
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 07700) != 0)
        return unusable(QStringLiteral("Others may read it and it cannot be made private: ") + systemReason(errno));
    const ssize_t n = ::read(fd, key.data(), key.size());
    if (n < 0)
        return unusable(systemReason(errno));
    if (n != ssize_t(key.size()))
        return unusable(QStringLiteral("It holds %1 bytes instead of %2").arg(n).arg(key.size()));
    return KeyFile::Read;
}

// Every missing folder down to `folder`, private to the user; the first that cannot be made
// gives the cause.
void makeFolders(const QString &folder, const QString &keyPath)
{
    for (qsizetype slash = folder.indexOf(QLatin1Char('/'), 1);; slash = folder.indexOf(QLatin1Char('/'), slash + 1)) {
        const QByteArray prefix = QFile::encodeName(slash < 0 ? folder : folder.left(slash));
        if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
            throw keyError("Cannot create file \"%1\". %2", keyPath, systemReason(errno));
        if (slash < 0)
            return;
    }
}

// A new key, complete in a file of its own before it takes the key's name with link(), which
// fails when the name exists: of two clients making a key at the same moment one wins, and the
// other reads the winner's. A key is never replaced.
void createFileKey(const QString &pathText, Secret &key)
{
    makeFolders(QFileInfo(pathText).absolutePath(), pathText);
    const auto fail = [&](int error) {
        return keyError("Cannot create file \"%1\". %2", pathText, systemReason(error));
    };
    const QByteArray path = QFile::encodeName(pathText);
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data()); // mode 0600
    if (fd < 0)
        throw fail(errno);
    randombytes_buf(key.data(), key.size());
    const bool written = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
    int error = errno;
    ::close(fd);
    const bool linked = written && ::link(temporary.constData(), path.constData()) == 0;
    if (written && !linked)
        error = errno;
    ::unlink(temporary.constData());
    if (linked)
        return;
    if (error != EEXIST)
        throw fail(error);
    QString reason;
    const KeyFile other = readFileKey(pathText, key, reason); // the one that took the name first
    if (other == KeyFile::Unusable)
        throw unusableKey(pathText, reason);
    if (other == KeyFile::Missing)
        throw fail(EEXIST);
}

// The key of this user on this machine; made on first use when `create` is set. `keyPath` and
// `reason` tell a key file that is there but cannot be used.
KeyFile machineKey(Secret &key, bool create, QString &keyPath, QString &reason)
{
    initialise();
    const QString folder = configFolder();
    if (folder.isEmpty()) {
        if (!create)
            return KeyFile::Missing;
        throw keyError("Cannot create file \"%1\". %2", QStringLiteral("<home folder unknown>/.config") + keyName,
                       QStringLiteral("Neither XDG_CONFIG_HOME nor HOME names an absolute folder"));
    }
    keyPath = folder + keyName;
    Secret fileKey(fileKeySize);
    const KeyFile found = readFileKey(keyPath, fileKey, reason);
    if (found == KeyFile::Unusable)
        return found;
    if (found == KeyFile::Missing) {
        if (!create)
            return found;
        createFileKey(keyPath, fileKey);
    }
    const QByteArray machine = machineId();
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char *>(machine.constData()),
                       std::size_t(machine.size()), fileKey.data(), fileKey.size());
    return KeyFile::Read;
}

} // namespace

QString protectSecret(const QString &value)
{
    Secret key(crypto_secretbox_KEYBYTES);
    QString keyPath, reason;
    if (machineKey(key, true, keyPath, reason) == KeyFile::Unusable)
        throw unusableKey(keyPath, reason);
    Secret plain(0);
    plain.bytes = toAnsi(value);
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size()), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(), nonce, key.data());
    return QString::fromLatin1(magic) + QString::fromLatin1(sealed.toBase64());
}

// Recognised after trimming, so that blanks or line breaks put before it by hand do not matter.
bool isProtectedSecret(const QString &fileText)
{
    return trim(fileText).startsWith(QLatin1String(magic));
}

QString unprotectSecret(const QString &fileText, QString *keyFault)
{
    if (!isProtectedSecret(fileText))
        return fileText;
    const QString text = trim(fileText);
    const QByteArray sealed = QByteArray::fromBase64(text.mid(qsizetype(std::strlen(magic))).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (std::size_t(sealed.size()) < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return {};
    Secret key(crypto_secretbox_KEYBYTES);
    QString keyPath, reason;
    const KeyFile found = machineKey(key, false, keyPath, reason);
    if (found == KeyFile::Unusable && keyFault)
        *keyFault = QStringLiteral("Cannot open file \"%1\". %2. The saved password could not be read and counts as "
                                   "empty: restore the file from a backup, or remove it and save the password again.")
                        .arg(keyPath, reason);
    if (found != KeyFile::Read)
        return {};
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const std::size_t cipherSize = std::size_t(sealed.size()) - crypto_secretbox_NONCEBYTES;
    Secret plain(cipherSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(plain.data(), nonce + crypto_secretbox_NONCEBYTES, cipherSize, nonce, key.data())
        != 0)
        return {};
    return fromAnsi(plain.bytes);
}

} // namespace platform
