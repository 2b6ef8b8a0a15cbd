#include "settings/settings_files.h"

#include "platform/data_protection.h"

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
    return platform::unprotectSecret(read(path, pass));
}

void writePassword(platform::TextBuffer &path, const QString &value)
{
    write(path, pass, platform::protectSecret(value));
}

} // namespace settings
