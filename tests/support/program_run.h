#pragma once
// A program run to its end, bounded in time, with what it printed: for tests of scripts and tools.
#include <QByteArray>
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
