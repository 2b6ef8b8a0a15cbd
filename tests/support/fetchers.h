#pragma once
// The HTTP fetchers this process has started and not yet reaped, ended ones too: what a test counts
// to see that each fetcher ends with its owner.
#include <QDir>
#include <QFile>
#include <QList>

#include <sys/types.h>

inline QList<pid_t> fetchers()
{
    QList<pid_t> found;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> pids = children.readAll().simplified().split(' ');
        for (const QByteArray &pid : pids) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
            // The name as the kernel keeps it: its first 15 bytes.
            if (!pid.isEmpty() && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "telvorix_http_f")
                found << pid_t(pid.toInt());
        }
    }
    return found;
}
