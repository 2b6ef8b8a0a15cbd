#include "platform/files/text_buffer.h"

#include "platform/failure.h"
#include "platform/files/ansi_text.h"
#include "platform/files/file_errors.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Closes a descriptor however the scope ends; closing also drops its advisory lock.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A settings-file name as the client spells it ("bin\\pbx.dat"), relative to the working
// directory, with "/" as the separator. Files are opened by this name, never by a path rebuilt
// from the working directory: that one may be gone, too deep, or not text.
QByteArray relativeName(const QString &name)
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFile::encodeName(relative);
}

// The file's full path, for messages only. When the system cannot tell the working directory
// (removed, too deep) the message says so instead of naming another place.
QString messagePath(const QByteArray &relative)
{
    char *cwd = ::getcwd(nullptr, 0);
    const QString base = cwd ? QFile::decodeName(cwd) : QStringLiteral("<working directory unknown>");
    std::free(cwd);
    return QDir::cleanPath(base + QLatin1Char('/') + QFile::decodeName(relative));
}

// Throws the platform's file error of one operation, naming the file.
struct Failure {
    const char *form;
    const QByteArray &file;
    [[noreturn]] void operator()(const QString &reason) const
    {
        throw PlatformError(QString::fromLatin1(form).arg(messagePath(file), reason));
    }
    [[noreturn]] void operator()(int error) const { (*this)(systemReason(error)); }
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

bool sameInode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path still names the open file (no other writer removed or replaced it meanwhile).
bool namesFile(const QByteArray &path, int fd)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && sameInode(opened, named);
}

bool folderTakesNoNewFile(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// A new temporary file, locked so that a second writer of the same file keeps off it. One left by
// a write that was killed (nobody holds its lock any more) is removed first; one that a live writer
// holds is left to it. Returns -1 with the cause in `error`; `inTheWay` tells a temporary file that
// is there and cannot be taken away (a folder of that name, one another writer holds).
int lockedTemporary(const QByteArray &path, int &error, bool &inTheWay)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesFile(path, fd))
                return fd;
            ::close(fd); // another writer took it over before it was locked
            continue;
        }
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
        Fd left{::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
        if (left.fd >= 0 && ::flock(left.fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            inTheWay = true;
            return -1;
        }
        if (left.fd >= 0 && !namesFile(path, left.fd))
            continue;
        if (::unlink(path.constData()) != 0 && errno != ENOENT) {
            error = errno;
            inTheWay = !folderTakesNoNewFile(error);
            return -1;
        }
    }
    error = EWOULDBLOCK;
    return -1;
}

// The new content in a temporary file beside the file, renamed over it in one step, with the old
// file's mode and owner. False when that cannot be done without harm (the folder takes no new
// file, the owner cannot be kept): the caller writes the old file in place then.
bool replaced(const QByteArray &file, const QByteArray &bytes, const struct stat *old, const Failure &fail)
{
    const QByteArray temporary = file + ".tmp";
    int error = 0;
    bool inTheWay = false;
    Fd fresh{lockedTemporary(temporary, error, inTheWay)};
    if (fresh.fd < 0) {
        if (inTheWay) // the temporary file is named, not the file: it is the one to see to
            Failure{fail.form, temporary}(error);
        if (old && folderTakesNoNewFile(error))
            return false;
        fail(error);
    }
    // Unlinked while still locked, so no other writer can have taken the name meanwhile.
    const auto discard = [&] { ::unlink(temporary.constData()); };
    if (old) {
        // The owner first: a change of owner clears the set-id bits the mode then puts back.
        if (::fchown(fresh.fd, old->st_uid, old->st_gid) != 0 || ::fchmod(fresh.fd, old->st_mode & 07777) != 0) {
            discard();
            return false;
        }
    }
    if (!writeAll(fresh.fd, bytes) || ::fsync(fresh.fd) != 0) {
        const int cause = errno;
        discard();
        fail(cause);
    }
    if (::rename(temporary.constData(), file.constData()) != 0) {
        const int cause = errno;
        discard();
        if (old && folderTakesNoNewFile(cause))
            return false;
        fail(cause);
    }
    return true;
}

// Opens an existing file that may hold a value: a regular file or a character device. A pipe, a
// socket or a folder is refused before it is opened, so nothing waits on a writer or a reader; the
// opened file is checked again, in case it was replaced meanwhile.
int openUsable(const QByteArray &file, int flags, struct stat &st, const Failure &fail)
{
    if (::stat(file.constData(), &st) != 0)
        fail(errno);
    if (const QString kind = unusableKind(st.st_mode); !kind.isEmpty())
        fail(kind);
    const int fd = ::open(file.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    if (::fstat(fd, &st) != 0 || !unusableKind(st.st_mode).isEmpty()) {
        const int error = errno;
        const QString kind = unusableKind(st.st_mode);
        ::close(fd);
        kind.isEmpty() ? fail(error) : fail(kind);
    }
    return fd;
}

// Why root must not follow a symbolic link: another user made it, or could put one of theirs in
// its place, owning its folder or writing in it without the sticky bit (which leaves a name to
// its owner and the folder's). Empty when only root can have chosen where the link leads.
QString linkOthersChose(const QByteArray &file, const struct stat &link)
{
    if (link.st_uid != 0)
        return QStringLiteral("It is a symbolic link of another user");
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : file.left(slash);
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        return systemReason(errno);
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX);
    if (st.st_uid != 0 || othersWrite)
        return QStringLiteral("It is a symbolic link in a folder another user can write");
    return {};
}

} // namespace

void TextBuffer::loadFromFile(const QString &name)
{
    const QByteArray file = relativeName(name);
    const Failure fail{"Cannot open file \"%1\". %2", file};
    struct stat st {};
    const Fd opened{openUsable(file, O_RDONLY, st, fail)};
    if (S_ISREG(st.st_mode) && st.st_size > maxFileSize)
        fail(EFBIG);
    if (S_ISREG(st.st_mode) && ::flock(opened.fd, LOCK_SH | LOCK_NB) != 0)
        fail(errno);
    // One byte beyond the bound is read at most, whatever the file claims (a device has no size).
    QByteArray raw;
    char chunk[8192];
    while (raw.size() <= maxFileSize) {
        const auto wanted = std::min<qsizetype>(qsizetype(sizeof chunk), maxFileSize + 1 - raw.size());
        const ssize_t n = ::read(opened.fd, chunk, size_t(wanted));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        raw.append(chunk, n);
    }
    if (raw.size() > maxFileSize)
        fail(EFBIG);
    m_text = fromAnsi(withCrLf(raw));
}

void TextBuffer::saveToFile(const QString &name) const
{
    const QByteArray file = relativeName(name);
    const Failure fail{"Cannot create file \"%1\". %2", file};
    const QByteArray bytes = toAnsi(m_text);
    struct stat link {};
    if (::lstat(file.constData(), &link) != 0) {
        if (errno != ENOENT)
            fail(errno);
        replaced(file, bytes, nullptr, fail);
        return;
    }
    // As root, a symbolic link another user controls is not followed at all: it could lead
    // root's write into any file on the system.
    if (::geteuid() == 0 && S_ISLNK(link.st_mode))
        if (const QString reason = linkOthersChose(file, link); !reason.isEmpty())
            fail(reason);
    // A link to nothing fails here: no file is made at its far end. Opening for writing is also
    // the check of the right to write, which a rename would not need. What was no link is opened
    // as no link, in case one was put in its place meanwhile.
    struct stat st {};
    const int noFollow = S_ISLNK(link.st_mode) ? 0 : O_NOFOLLOW;
    const Fd existing{openUsable(file, O_WRONLY | noFollow, st, fail)};
    // Writers exclude each other and readers through an advisory lock on the existing file.
    if (S_ISREG(st.st_mode) && ::flock(existing.fd, LOCK_EX | LOCK_NB) != 0)
        fail(errno);

    // As root, a link (symbolic, or a further name) to a file another user owns is not written
    // through: root's write would land in a file the link's maker may have chosen for it.
    if (::geteuid() == 0 && S_ISREG(st.st_mode) && (S_ISLNK(link.st_mode) || st.st_nlink > 1) && st.st_uid != 0)
        fail(QStringLiteral("It is a link to a file of another user"));

    // Only a regular file with one name is replaced; a link, a device or a file with further names
    // is written in place, so that the link, the device and the other names stay what they are.
    const bool replaceable = S_ISREG(link.st_mode) && sameInode(link, st) && st.st_nlink == 1;
    if (replaceable && replaced(file, bytes, &st, fail))
        return;
    if ((S_ISREG(st.st_mode) && ::ftruncate(existing.fd, 0) != 0) || !writeAll(existing.fd, bytes))
        fail(errno);
}

} // namespace platform
