#pragma once
// The causes a file failure names: the system's text for an error number, and the kind of a file
// that is neither a regular file nor a character device, in the same voice ("Is a directory").
#include <QString>

#include <cstring>
#include <sys/stat.h>

namespace platform {

inline QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Empty for a regular file or a character device, the only kinds a settings file may be.
inline QString unusableKind(mode_t mode)
{
    if (S_ISREG(mode) || S_ISCHR(mode))
        return {};
    if (S_ISDIR(mode))
        return systemReason(EISDIR);
    if (S_ISFIFO(mode))
        return QStringLiteral("Is a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("Is a socket");
    if (S_ISBLK(mode))
        return QStringLiteral("Is a block device");
    return QStringLiteral("Is not a regular file");
}

} // namespace platform
