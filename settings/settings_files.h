#pragma once
// The seven settings files, one value per file under "bin" of the working directory, read and
// written whole through the main window's buffer `path`.
#include "platform/files/text_buffer.h"

#include <QString>

namespace settings {

inline const QString pbx = QStringLiteral("bin\\pbx.dat");
inline const QString server = QStringLiteral("bin\\server.dat");
inline const QString prport = QStringLiteral("bin\\prport.dat");
inline const QString user = QStringLiteral("bin\\user.dat");
inline const QString pass = QStringLiteral("bin\\pass.dat");
inline const QString oto = QStringLiteral("bin\\oto.dat");
inline const QString kurumsal = QStringLiteral("bin\\kurumsal.dat");

// The file's whole content, line breaks as CR LF, not trimmed.
QString read(platform::TextBuffer &path, const QString &name);
// Exactly the value's bytes. Callers pass a trimmed, non-empty value.
void write(platform::TextBuffer &path, const QString &name, const QString &value);

// "bin\pass.dat" holds the password in protected form; a plain file is read as its value and a
// protected one that cannot be turned back reads as empty. A key file that is there but cannot be
// used is said in a plain box, once in the client's run, naming it and what the user can do;
// saving then fails, naming it, and writes nothing.
QString readPassword(platform::TextBuffer &path);
void writePassword(platform::TextBuffer &path, const QString &value);

} // namespace settings
