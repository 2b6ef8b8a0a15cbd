// tools/demo/run as a person uses it: a demo runs, its client has opened the remote-support tool, and
// a second start of the demo from the same build directory refuses at once without changing anything
// of the first. ÇIKIŞ then ends the first demo and everything its client started; the user's home
// is untouched, the demo's client keeping its web profile in the demo's working directory.
#include "client_session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Every file under a folder, by its relative path: its inode and its bytes; those under `skipped`
// (relative to the folder) are left out.
struct FileState {
    ino_t inode = 0;
    QByteArray bytes;
};
QMap<QString, FileState> filesUnder(const QString &folder, const QString &skipped = {})
{
    QMap<QString, FileState> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!skipped.isEmpty() && QDir(folder).relativeFilePath(path).startsWith(skipped))
            continue;
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        files.insert(QDir(folder).relativeFilePath(path),
                     {st.st_ino, S_ISREG(st.st_mode) ? readFile(path) : QByteArray()});
    }
    return files;
}

// The processes whose environment marks them as started by the demo's client from `run`.
QStringList startedFrom(const QString &run)
{
    const QByteArray marker = "TELVORIX_DEMO_RUN_DIR=" + QFile::encodeName(run);
    QStringList found;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (pid.toInt() > 0 && readFile(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0').contains(marker))
            found << pid + QLatin1Char(' ')
                         + QString::fromUtf8(readFile(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed());
    return found;
}
} // namespace

class TestE2eDemoRun : public QObject {
    Q_OBJECT

private slots:
    void secondStartRefusesAndExitEndsTheTool()
    {
        Desktop desktop;
        QTemporaryDir dir;
        const QString build = dir.filePath(QStringLiteral("build-demo"));
        const QString run = build + QStringLiteral("/demo-run");
        // A demo build as tools/demo/run leaves it: the end-to-end tests' client (configured for the
        // stand-in's names) and the certificate it trusts.
        QVERIFY(QDir().mkpath(build + QStringLiteral("/demo-tls")));
        QVERIFY(QFile::link(QStringLiteral(TELVORIX_E2E_CLIENT), build + QStringLiteral("/telvorix_musteri_paneli")));
        for (const char *pem : {"cert.pem", "key.pem"})
            QVERIFY(QFile::copy(QStringLiteral(TELVORIX_E2E_TLS_DIR "/") + QLatin1String(pem),
                                build + QStringLiteral("/demo-tls/") + QLatin1String(pem)));

        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QTWEBENGINE_CHROMIUM_FLAGS",
                                 "QTWEBENGINE_DISABLE_SANDBOX", "TELVORIX_DEMO_BUILT"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("TELVORIX_DEMO_BUILD_DIR"), build);
        env.insert(QStringLiteral("TELVORIX_DEMO_CONFIG_PORT"), QString::number(TELVORIX_E2E_CONFIG_PORT));
        env.insert(QStringLiteral("TELVORIX_DEMO_PROXY_PORT"), QString::number(TELVORIX_E2E_PROXY_PORT));
        const QString demo = QStringLiteral(TELVORIX_SOURCE_DIR "/tools/demo/run");

        QProcess first;
        QProcessEnvironment built = env;
        built.insert(QStringLiteral("TELVORIX_DEMO_BUILT"), QStringLiteral("1")); // the build above, as it is
        first.setProcessEnvironment(built);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.setStandardOutputFile(dir.filePath(QStringLiteral("first.log")));
        first.start(demo, {});
        QVERIFY(first.waitForStarted(10000));
        // A failed check ends the demo as Ctrl+C does, so that its own teardown runs.
        const auto endFirst = qScopeGuard([&] { stopProcess(first, 10000); });
        const auto ana = [&](int timeoutMs) {
            return desktop.waitForWindow(
                QStringLiteral("^Telvorix Müşteri Paneli$"),
                [&](Desktop::WindowId w) { return desktop.geometry(w).width() >= 1000; }, timeoutMs);
        };
        QVERIFY2(ana(60000), readFile(dir.filePath(QStringLiteral("first.log"))).constData());
        // The start-up's layout change may give the window a new native window: look it up afresh.
        QTest::qSleep(1000);
        desktop.click(ana(10000), designed::cxButton1); // UZAKTAN DESTEK
        QVERIFY(desktop.waitForWindow(QStringLiteral("^Telvorix Uzaktan Destek$"), {}, 20000));
        const QStringList running = startedFrom(run);
        QVERIFY2(running.size() >= 2, qPrintable(running.join(QStringLiteral(", ")))); // the client and the tool

        // The running client's web profile and caches are its own to change.
        const QString profile = QStringLiteral("demo-work/xdg/");
        const QMap<QString, FileState> before = filesUnder(build, profile);
        QProcess second;
        second.setProcessEnvironment(env); // as a person starts it: certificate, build and all
        second.start(demo, {});
        QVERIFY(second.waitForFinished(30000));
        const QByteArray refusal = second.readAllStandardError();
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(refusal.contains("tools/demo/run: a demo is already running from " + QFile::encodeName(build)),
                 refusal.constData());
        QVERIFY2(second.readAllStandardOutput().isEmpty(), "the refused start printed more than its refusal");

        // The first demo's files are the ones it had; its logs may only have grown.
        const QMap<QString, FileState> after = filesUnder(build, profile);
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.begin(); it != before.end(); ++it) {
            const FileState &now = after[it.key()];
            QVERIFY2(now.inode == it->inode, qPrintable(it.key() + QStringLiteral(" was replaced")));
            const bool log =
                it.key().startsWith(QStringLiteral("demo-run/")) && it.key().endsWith(QStringLiteral(".log"));
            QVERIFY2(log ? now.bytes.startsWith(it->bytes) : now.bytes == it->bytes,
                     qPrintable(it.key() + QStringLiteral(" changed")));
        }
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(!desktop.windows(QStringLiteral("^Telvorix Uzaktan Destek$")).isEmpty());

        // ÇIKIŞ ends the demo, the tool with it, and frees the demo for the next start.
        desktop.click(ana(10000), designed::cxButton5);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
        QVERIFY2(startedFrom(run).isEmpty(), qPrintable(startedFrom(run).join(QStringLiteral(", "))));
        QVERIFY(desktop.windows(QStringLiteral("^Telvorix Uzaktan Destek$")).isEmpty());
        QCOMPARE(QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), build + QStringLiteral("/demo.lock"),
                                                             QStringLiteral("true")}),
                 0);

        // The demo's client kept its web profile in the working directory; the user's home is as it was.
        QCOMPARE(filesUnder(dir.filePath(QStringLiteral("home"))).keys(), QStringList());
        QVERIFY(QDir(build + QLatin1Char('/') + profile + QStringLiteral("data/telvorix/browser")).exists());
    }
};

QTEST_GUILESS_MAIN(TestE2eDemoRun)
#include "tst_e2e_demo_run.moc"
