#include "platform/text_file.h"

#include "platform/ansi_text.h"
#include "platform/failure.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failOpen(const QString &path, int error)
{
    throw PlatformError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, systemReason(error)));
}

[[noreturn]] void failCreate(const QString &path, int error)
{
    throw PlatformError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, systemReason(error)));
}

// Closes a descriptor however the scope ends; closing also drops its advisory lock.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QByteArray withCrLf(const QByteArray &raw)
{
    QByteArray out;
    out.reserve(raw.size() + raw.size() / 8);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '\r') {
            out.append("\r\n");
            if (i + 1 < raw.size() && raw.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.append(c);
        }
    }
    return out;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The file a write finally lands in: a symbolic link's target, so the link stays a link.
QByteArray writeTarget(const QByteArray &path)
{
    char resolved[PATH_MAX];
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.constData(), resolved))
        return QByteArray(resolved);
    return path;
}

// A settings-file name as the client writes it ("bin\\pbx.dat"), completed with the current
// working directory, with "/" as the separator.
QString completedPath(const QString &name)
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir::current().absoluteFilePath(relative));
}

} // namespace

void TextBuffer::loadFromFile(const QString &name)
{
    const QString path = completedPath(name);
    const QByteArray native = QFile::encodeName(path);
    Fd file{::open(native.constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        failOpen(path, errno);
    if (::flock(file.fd, LOCK_SH | LOCK_NB) != 0)
        failOpen(path, errno);
    QByteArray raw;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failOpen(path, errno); // a directory fails here with EISDIR
        }
        raw.append(chunk, n);
    }
    m_text = fromAnsi(withCrLf(raw));
}

void TextBuffer::saveToFile(const QString &name) const
{
    const QString path = completedPath(name);
    const QByteArray target = writeTarget(QFile::encodeName(path));
    const QByteArray bytes = toAnsi(m_text);

    // Writers exclude each other and readers through an advisory lock on the existing file.
    Fd old{::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (old.fd >= 0 && ::flock(old.fd, LOCK_EX | LOCK_NB) != 0)
        failCreate(path, errno);
    struct stat oldStat {};
    const bool hadFile = ::stat(target.constData(), &oldStat) == 0;
    if (hadFile && S_ISDIR(oldStat.st_mode))
        failCreate(path, EISDIR);
    // A file the user has no right to write keeps its value: the rename below could replace it
    // all the same, since that needs only the right to write the directory.
    if (hadFile && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        failCreate(path, errno);

    // Preferred: a temporary file beside the target, renamed over it.
    QByteArray temporary = target + ".XXXXXX";
    Fd fresh{::mkstemp(temporary.data())};
    if (fresh.fd >= 0) {
        const mode_t mode = hadFile ? (oldStat.st_mode & 07777) : [] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mode_t(0666 & ~mask);
        }();
        ::fchmod(fresh.fd, mode);
        if (!writeAll(fresh.fd, bytes) || ::fsync(fresh.fd) != 0) {
            const int error = errno;
            ::unlink(temporary.constData());
            failCreate(path, error);
        }
        if (::rename(temporary.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(temporary.constData());
            failCreate(path, error);
        }
        return;
    }
    const int tempError = errno;
    if (tempError == ENOENT || tempError == ENOTDIR)
        failCreate(path, tempError); // no directory to write into: nothing to fall back on

    // The directory takes no new file: write the existing file in place, as a plain save did.
    Fd direct{::open(target.constData(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0666)};
    if (direct.fd < 0)
        failCreate(path, errno);
    if (!writeAll(direct.fd, bytes))
        failCreate(path, errno);
}

} // namespace platform
