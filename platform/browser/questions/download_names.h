#pragma once
// Where downloads and uploads start, and the names downloads are offered under.
#include <QString>

namespace platform::browser {

// The name a download is offered under: the base name of what the site suggested, without folder
// parts, leading dots or blanks and control characters, at most `maxNameLength` characters;
// "indirilen_dosya" when nothing is left.
QString safeFileName(const QString &suggested);
constexpr int maxNameLength = 120;
// `name` in `folder`, or "name (2).ext", "name (3).ext", ... when a file of that name is there.
QString freeFileName(const QString &folder, const QString &name);
// The user's download folder (XDG), made when it is missing; the home folder when it cannot be.
QString downloadFolder();
// Where the upload chooser opens: the user's documents folder (XDG), or the home folder.
QString uploadFolder();

} // namespace platform::browser
