#include "temp_working_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempWorkingDir::TempWorkingDir(Bin bin) : m_previous(QDir::currentPath())
{
    if (bin == WithBin)
        QDir(m_dir.path()).mkdir(QStringLiteral("bin"));
    QDir::setCurrent(m_dir.path());
}

TempWorkingDir::~TempWorkingDir()
{
    QDir::setCurrent(m_previous);
}

QString TempWorkingDir::file(const QString &relative) const
{
    return QDir(QFileInfo(m_dir.path()).canonicalFilePath()).filePath(relative);
}

void TempWorkingDir::put(const QString &relative, const QByteArray &bytes) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file(relative)));
}

QByteArray TempWorkingDir::bytes(const QString &relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return f.readAll();
}

bool TempWorkingDir::exists(const QString &relative) const
{
    return QFileInfo::exists(file(relative));
}

void TempWorkingDir::putAllSettingsFiles(const QByteArray &bytes) const
{
    for (const char *name : {"pbx", "server", "prport", "user", "pass", "oto", "kurumsal"})
        put(QStringLiteral("bin/%1.dat").arg(QLatin1String(name)), bytes);
}
