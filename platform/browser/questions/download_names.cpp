/*
 * Cleans the file name a site suggests, finds a variant of a name not yet taken in a folder, and
 * picks the folders for downloads and uploads, falling back to the home folder.
 */
#include "platform/browser/questions/download_names.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::browser {

QString safeFileName(const QString &suggested)
{
    QString name = suggested;
    // Cuts after the last separator of either kind: "a/b\c.pdf" gives "c.pdf". With none, both
    // searches return -1 and the whole name stays.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    // Format characters are invisible, and some reverse the text direction, which would make a
    // name read differently from what it is.
    name.removeIf(
        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Format; });
    qsizetype start = 0;
    while (start < name.size() && (name[start] == QLatin1Char('.') || name[start].isSpace()))
        ++start;
    name = name.mid(start).trimmed();
    if (name.size() > maxNameLength) {
        // The extension stays when it is short, so the file opens with the same program.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // The limit of 10 includes the dot. With ".pdf" the rest is cut to 116 characters, 120 in
        // all; a longer extension is cut like any other text.
        const QString extension = dot > 0 && name.size() - dot <= 10 ? name.mid(dot) : QString();
        name = name.left(maxNameLength - extension.size()).trimmed() + extension;
    }
    return name.isEmpty() ? QStringLiteral("indirilen_dosya") : name;
}

QString freeFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the start does not begin an extension. Only the last one counts: "a.tar.gz" becomes
    // "a.tar (2).gz".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString numbered = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
        if (!QFileInfo::exists(dir.filePath(numbered)))
            return numbered;
    }
}

QString downloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!folder.isEmpty() && QDir().mkpath(folder))
        return folder;
    return QDir::homePath();
}

QString uploadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Unlike the download folder, this one is not created when it is missing.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

} // namespace platform::browser
