// The Debian package as cpack makes it from this build, checked without touching the system: its
// control data and files, then its launcher extracted into a temporary root and started with a
// temporary HOME, the way the menu entry starts it.
#include "build_config.h"
#include "desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
struct Result {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

Result run(const QString &program, const QStringList &arguments, const QString &dir = {}, int timeoutMs = 100000)
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, arguments);
    Result r;
    if (p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit)
        r.code = p.exitCode();
    else
        p.kill(), p.waitForFinished(2000);
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

const QStringList settingsFiles{QStringLiteral("pbx.dat"),  QStringLiteral("server.dat"), QStringLiteral("prport.dat"),
                                QStringLiteral("user.dat"), QStringLiteral("pass.dat"),   QStringLiteral("oto.dat"),
                                QStringLiteral("kurumsal.dat")};
} // namespace

class TestPackage : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_deb;

private slots:
    void initTestCase()
    {
        if (telvorix::build::demoCertSha256[0] != '\0')
            QSKIP("a demo build trusts its stand-in's certificate and is never packaged");
        const QString out = m_dir.filePath(QStringLiteral("out"));
        const Result made = run(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out},
                                QStringLiteral(TELVORIX_BUILD_DIR));
        QVERIFY2(made.code == 0, made.out + made.err);
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        m_deb = QDir(out).filePath(debs.first());
        QCOMPARE(debs.first(), QStringLiteral("telvorix-musteri-paneli_1.0.0.0_amd64.deb"));
    }

    void dependsOnDebianPackagesByName()
    {
        const Result info = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Package"), QStringLiteral("Depends")});
        QCOMPARE(info.code, 0);
        QVERIFY(info.out.startsWith("Package: telvorix-musteri-paneli\n"));
        const QString depends = QString::fromUtf8(info.out).section(QStringLiteral("Depends:"), 1).trimmed();
        QStringList names;
        for (const QString &alternative : depends.split(QRegularExpression(QStringLiteral("[,|]"))))
            names << alternative.section(QLatin1Char('('), 0, 0).trimmed();
        for (const char *needed : {"libqt6webenginewidgets6", "libqt6webenginecore6", "libqt6widgets6", "libcurl4", "libsodium23", "libx11-6"})
            QVERIFY2(names.contains(QString::fromLatin1(needed)), qPrintable(depends));
        // Each one a package that dpkg knows by that name; the client runs here, so all are installed.
        for (const QString &name : names) {
            const Result known = run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), name});
            QVERIFY2(known.out.endsWith("install ok installed"), qPrintable(name));
        }
    }

    void installsUnderUsrOnly()
    {
        const Result list = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QCOMPARE(list.code, 0);
        QStringList files;
        for (const QString &line : QString::fromUtf8(list.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString path = line.section(QLatin1Char(' '), -1);
            QVERIFY2(path.startsWith(QStringLiteral("./usr/")), qPrintable(line));
            if (!line.startsWith(QLatin1Char('d')))
                files << path;
        }
        files.sort();
        QCOMPARE(files, (QStringList{QStringLiteral("./usr/bin/telvorix-musteri-paneli"), QStringLiteral("./usr/bin/telvorix_musteri_paneli"),
                                     QStringLiteral("./usr/share/applications/telvorix-musteri-paneli.desktop"),
                                     QStringLiteral("./usr/share/icons/hicolor/64x64/apps/telvorix-musteri-paneli.png")}));
    }

    void launcherSeedsTheWorkingDirectoryAndOpensTheClient_data()
    {
        QTest::addColumn<QByteArray>("pbxBefore");
        QTest::newRow("first start: bin/ made, seven empty files") << QByteArray();
        QTest::newRow("later start: the settings kept") << QByteArray("3");
    }
    void launcherSeedsTheWorkingDirectoryAndOpensTheClient()
    {
        QFETCH(QByteArray, pbxBefore);
        QTemporaryDir root;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, root.path()}).code, 0);
        const QString launcher = root.filePath(QStringLiteral("usr/bin/telvorix-musteri-paneli"));
        QVERIFY(QFileInfo(launcher).isExecutable());

        // The menu entry starts the launcher by name and shows the packaged icon.
        QFile entry(root.filePath(QStringLiteral("usr/share/applications/telvorix-musteri-paneli.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray desktopEntry = entry.readAll();
        QVERIFY(desktopEntry.contains("\nExec=telvorix-musteri-paneli\n"));
        QVERIFY(desktopEntry.contains("\nIcon=telvorix-musteri-paneli\n"));
        QVERIFY(desktopEntry.contains("\nName=Telvorix Müşteri Paneli\n"));

        const QString home = root.filePath(QStringLiteral("home"));
        const QString bin = home + QStringLiteral("/.local/share/telvorix/bin");
        if (!pbxBefore.isEmpty()) {
            QDir().mkpath(bin);
            QFile pbx(bin + QStringLiteral("/pbx.dat"));
            QVERIFY(pbx.open(QIODevice::WriteOnly) && pbx.write(pbxBefore) == pbxBefore.size());
        }

        Desktop desktop;
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("HOME"), home);
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QTWEBENGINE_CHROMIUM_FLAGS"})
            env.remove(QString::fromLatin1(name));
        QProcess client;
        client.setProcessEnvironment(env);
        client.setStandardOutputFile(QProcess::nullDevice());
        client.setStandardErrorFile(root.filePath(QStringLiteral("client.log")));
        client.start(launcher, {});
        QVERIFY(client.waitForStarted(10000));
        const auto endClient = qScopeGuard([&client] {
            if (client.state() != QProcess::NotRunning)
                client.kill(), client.waitForFinished(3000);
        });

        // The shipped endpoints cannot be reached from here: the settings load's error box comes
        // with the main window, both titled alike. It is modal, so each box is answered until the main
        // window stands alone and takes clicks.
        const QString title = QStringLiteral("^Telvorix Müşteri Paneli$");
        Desktop::WindowId ana = 0;
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && client.state() == QProcess::Running) {
            Desktop::WindowId main = 0, box = 0;
            for (Desktop::WindowId w : desktop.windows(title))
                (desktop.geometry(w).width() >= 1000 ? main : box) = w;
            if (box) {
                desktop.activate(box);
                desktop.key(QStringLiteral("Return"));
            } else if (main) {
                ana = main;
                break;
            }
            QThread::msleep(200);
        }
        QVERIFY2(ana, client.state() == QProcess::Running ? "no main window" : "the client ended");

        // What the launcher made is the user's alone (bin/pass.dat holds the proxy password); a folder
        // that was there before keeps the mode it had.
        if (pbxBefore.isEmpty())
            QCOMPARE(QFileInfo(home + QStringLiteral("/.local/share/telvorix")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                     QFile::Permissions());
        QStringList present = QDir(bin).entryList(QDir::Files);
        present.sort();
        QStringList expected = settingsFiles;
        expected.sort();
        QCOMPARE(present, expected);
        for (const QString &name : settingsFiles) {
            QFile file(bin + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), name == QStringLiteral("pbx.dat") ? pbxBefore : QByteArray());
        }

        desktop.click(ana, QPoint(440, 43)); // ÇIKIŞ
        QVERIFY(client.waitForFinished(20000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
