/*
 * Passes each setting through one shared text buffer, so every read or write replaces what the
 * buffer held before; only the password is converted on its way.
 */
#include "settings/settings_files.h"

#include "platform/key/data_protection.h"
#include "platform/widgets/message_box.h"

#include <QSet>

namespace settings {

QString read(platform::TextBuffer &path, const QString &name)
{
    path.loadFromFile(name);
    return path.text();
}

void write(platform::TextBuffer &path, const QString &name, const QString &value)
{
    path.setText(value);
    path.saveToFile(name);
}

QString readPassword(platform::TextBuffer &path)
{
    QString keyFault;
    const QString value = platform::unprotectSecret(read(path, pass), &keyFault);
    // Said once in the client's run: each settings load reads the password again.
    static QSet<QString> told;
    // Remembered by its text, so a different fault is still shown.
    if (!keyFault.isEmpty() && !told.contains(keyFault)) {
        told.insert(keyFault);
        platform::showMessage(keyFault);
    }
    return value;
}

void writePassword(platform::TextBuffer &path, const QString &value)
{
    // The value is protected before write() is entered, so an exception there leaves buffer and
    // file untouched.
    write(path, pass, platform::protectSecret(value));
}

} // namespace settings
