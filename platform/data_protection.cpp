#include "platform/data_protection.h"

#include "platform/ansi_text.h"
#include "platform/failure.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString keyPath()
{
    QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/telvorix/data-protection.key");
}

QByteArray machineId()
{
    QFile file(QStringLiteral("/etc/machine-id"));
    if (file.open(QIODevice::ReadOnly))
        return file.readAll().trimmed();
    return QByteArrayLiteral("no-machine-id");
}

bool readFileKey(const QByteArray &path, Secret &key)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                      && (st.st_mode & 077) == 0;
    const bool ok = ours && ::read(fd, key.data(), key.size()) == ssize_t(key.size());
    ::close(fd);
    return ok;
}

// The key of this user on this machine; made on first use when `create` is set.
bool machineKey(Secret &key, bool create)
{
    initialise();
    const QString pathText = keyPath();
    const QByteArray path = QFile::encodeName(pathText);
    Secret fileKey(fileKeySize);
    if (!readFileKey(path, fileKey)) {
        if (!create)
            return false;
        const auto fail = [&](int error) {
            return PlatformError(QStringLiteral("Cannot create file \"%1\". %2")
                                     .arg(pathText, QString::fromLocal8Bit(std::strerror(error))));
        };
        // The key's own folder, made here so that its failure is the one reported.
        const QString folderText = QFileInfo(pathText).absolutePath();
        const QByteArray folder = QFile::encodeName(folderText);
        QDir().mkpath(QFileInfo(folderText).absolutePath());
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
            throw fail(errno);
        ::chmod(folder.constData(), 0700);
        randombytes_buf(fileKey.data(), fileKey.size());
        const QByteArray temporary = path + ".new";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        const bool written = fd >= 0 && ::write(fd, fileKey.data(), fileKey.size()) == ssize_t(fileKey.size())
                             && ::fsync(fd) == 0;
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!written || ::rename(temporary.constData(), path.constData()) != 0) {
            const int cause = written ? errno : error;
            ::unlink(temporary.constData());
            throw fail(cause);
        }
    }
    const QByteArray machine = machineId();
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char *>(machine.constData()),
                       std::size_t(machine.size()), fileKey.data(), fileKey.size());
    return true;
}

} // namespace

QString protectSecret(const QString &value)
{
    Secret key(crypto_secretbox_KEYBYTES);
    machineKey(key, true);
    Secret plain(0);
    plain.bytes = toAnsi(value);
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size()), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(), nonce, key.data());
    return QString::fromLatin1(magic) + QString::fromLatin1(sealed.toBase64());
}

bool isProtectedSecret(const QString &fileText)
{
    return fileText.startsWith(QLatin1String(magic));
}

QString unprotectSecret(const QString &fileText)
{
    if (!isProtectedSecret(fileText))
        return fileText;
    const QByteArray sealed = QByteArray::fromBase64(
        trim(fileText.mid(qsizetype(std::strlen(magic)))).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (std::size_t(sealed.size()) < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return {};
    Secret key(crypto_secretbox_KEYBYTES);
    if (!machineKey(key, false))
        return {};
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const std::size_t cipherSize = std::size_t(sealed.size()) - crypto_secretbox_NONCEBYTES;
    Secret plain(cipherSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(plain.data(), nonce + crypto_secretbox_NONCEBYTES, cipherSize, nonce, key.data()) != 0)
        return {};
    return fromAnsi(plain.bytes);
}

} // namespace platform
