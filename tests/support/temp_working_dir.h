#pragma once
// A fresh working directory for one test, with or without its "bin" folder, restored afterwards.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempWorkingDir {
public:
    enum Bin { WithBin, WithoutBin };
    explicit TempWorkingDir(Bin bin = WithBin);
    ~TempWorkingDir();
    TempWorkingDir(const TempWorkingDir &) = delete;
    TempWorkingDir &operator=(const TempWorkingDir &) = delete;

    QString path() const { return m_dir.path(); }
    // Full path of a file under the directory, "bin/x.dat" style.
    QString file(const QString &relative) const;
    void put(const QString &relative, const QByteArray &bytes) const;
    QByteArray bytes(const QString &relative) const;
    bool exists(const QString &relative) const;
    // All seven settings files, each holding the given bytes (empty by default).
    void putAllSettingsFiles(const QByteArray &bytes = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
