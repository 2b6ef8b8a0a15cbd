#pragma once
// A program run to its end, bounded in time, with what it printed: for tests of scripts and tools;
// and the parent of a running process, for tests that look for the processes a program started.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramResult {
    int code = -1; // -1 when it crashed or did not end in time
    QByteArray out;
    QByteArray err;
};

inline ProgramResult runProgram(const QString &program, const QStringList &arguments,
                                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                                const QString &dir = {}, int timeoutMs = 100000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, arguments);
    ProgramResult r;
    if (p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit)
        r.code = p.exitCode();
    else
        p.kill(), p.waitForFinished(2000);
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The parent of a process, from /proc/<pid>/stat ("pid (name) state ppid ..."): the name may hold
// blanks and ')', so the fields are read after its last ')'. -1 when the process is gone.
inline qint64 parentPid(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    bool ok = false;
    const qint64 ppid = close < 0 ? -1 : stat.mid(close + 2).split(' ').value(1).toLongLong(&ok);
    return ok ? ppid : -1;
}
