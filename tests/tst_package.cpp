// The Debian package as cpack makes it from this build: Debian's own checkers on it, its files and
// control data, its launcher and client extracted into a temporary root and started with a temporary
// HOME (on an X display, and on XWayland under a headless Wayland desktop), then an install with
// apt-get and its removal.
#include "build_config.h"
#include "desktop.h"
#include "support/program_run.h"
#include "support/test_main.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

namespace {
const QString package = QStringLiteral("telvorix-musteri-paneli");
const QString title = QStringLiteral("^Telvorix Müşteri Paneli$");
const QStringList settingsFiles{
    QStringLiteral("pbx.dat"),  QStringLiteral("server.dat"), QStringLiteral("prport.dat"),  QStringLiteral("user.dat"),
    QStringLiteral("pass.dat"), QStringLiteral("oto.dat"),    QStringLiteral("kurumsal.dat")};

ProgramResult run(const QString &program, const QStringList &arguments, int timeoutMs = 100000)
{
    return runProgram(program, arguments, QProcessEnvironment::systemEnvironment(), {}, timeoutMs);
}

// The value of a key of the menu entry's main group.
QString desktopEntryValue(const QByteArray &entry, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(entry)).captured(1);
}

// The environment the client is started in: the display's, a home of its own, nothing of the
// test's own engine settings.
QProcessEnvironment clientEnvironment(QProcessEnvironment env, const QString &home)
{
    env.insert(QStringLiteral("HOME"), home);
    for (const char *name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QTWEBENGINE_CHROMIUM_FLAGS", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Every installed package that `roots` bring with them, through Depends and Pre-Depends (every
// alternative, and the providers of virtual names), and the essential ones, which are always there.
QSet<QString> dependencyClosure(const QStringList &roots)
{
    const ProgramResult all =
        run(QStringLiteral("dpkg-query"),
            {QStringLiteral("-W"),
             QStringLiteral("-f=${Package}\t${Essential}\t${Provides}\t${Depends}, ${Pre-Depends}\n")});
    QHash<QString, QStringList> needs;
    QHash<QString, QStringList> providers;
    QSet<QString> closure;
    const auto names = [](const QString &list) {
        QStringList out;
        for (const QString &item : list.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts))
            if (const QString name = item.section(QLatin1Char('('), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
                !name.isEmpty())
                out << name;
        return out;
    };
    for (const QString &line : QString::fromUtf8(all.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        needs[fields[0]] += names(fields.value(3));
        for (const QString &virtualName : names(fields.value(2)))
            providers[virtualName] << fields[0];
        if (fields.value(1) == QStringLiteral("yes"))
            closure << fields[0];
    }
    QStringList queue = roots;
    while (!queue.isEmpty()) {
        const QString name = queue.takeLast();
        if (closure.contains(name))
            continue;
        closure << name;
        queue += needs.value(name) + providers.value(name);
    }
    return closure;
}

// The files under /usr that a process tree has mapped: its libraries, plugins, fonts and data.
QStringList mappedFiles(qint64 rootPid)
{
    QSet<qint64> tree{rootPid};
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const qint64 pid = entry.toLongLong();
            const qint64 ppid = parentPid(pid);
            if (pid > 0 && !tree.contains(pid) && tree.contains(ppid))
                tree << pid, grew = true;
        }
    }
    QSet<QString> files;
    for (qint64 pid : tree)
        for (const QByteArray &line : readFile(QStringLiteral("/proc/%1/maps").arg(pid)).split('\n'))
            if (const int at = line.indexOf(" /usr/"); at >= 0)
                files << QString::fromUtf8(line.mid(at + 1).trimmed());
    return files.values();
}

// The packages that own the files; files that no package owns (caches made on the machine) have none.
QSet<QString> owners(const QStringList &files)
{
    const ProgramResult found = run(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("-S")} + files);
    QSet<QString> out;
    for (const QString &line : QString::fromUtf8(found.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        for (const QString &owner : line.section(QStringLiteral(": "), 0, 0).split(QStringLiteral(", ")))
            out << owner.section(QLatin1Char(':'), 0, 0);
    return out;
}

// The paths under the system's folders whose names say they are the client's.
QStringList traces()
{
    QStringList found;
    for (const char *top : {"/usr", "/etc", "/var/lib", "/var/cache", "/opt"}) {
        QDirIterator it(QString::fromLatin1(top), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString path = it.next(); path.contains(QStringLiteral("telvorix"), Qt::CaseInsensitive))
                found << path;
    }
    found.sort();
    return found;
}
} // namespace

class TestPackage : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_deb;
    QString m_root;      // the package extracted
    QStringList m_files; // its files, "/usr/…", sorted

    QByteArray field(const char *name) const
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QString::fromLatin1(name)}).out.trimmed();
    }
    QString extracted(const QString &path) const { return m_root + path; }

private slots:
    void initTestCase()
    {
        if (telvorix::build::demoCertSha256[0] != '\0')
            QSKIP("a demo build trusts its stand-in's certificate and is never packaged");
        const QString out = m_dir.filePath(QStringLiteral("out"));
        const ProgramResult made = runProgram(
            QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out},
            QProcessEnvironment::systemEnvironment(), QStringLiteral(TELVORIX_BUILD_DIR));
        QVERIFY2(made.code == 0, made.out + made.err);
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(
            debs,
            QStringList{
                QStringLiteral("telvorix-musteri-paneli_%1_amd64.deb").arg(QLatin1String(telvorix::build::version))});
        m_deb = QDir(out).filePath(debs.first());
        m_root = m_dir.filePath(QStringLiteral("root"));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root}).code, 0);
        const ProgramResult list = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QCOMPARE(list.code, 0);
        for (const QString &line : QString::fromUtf8(list.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1Char('d')))
                m_files << line.section(QLatin1Char(' '), -1).mid(1);
        m_files.sort();
    }

    void lintianReportsNoErrorOrWarning()
    {
        const ProgramResult checked =
            run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("none"), m_deb}, 200000);
        QVERIFY2(checked.code == 0, checked.err);
        QStringList complaints;
        for (const QString &line : QString::fromUtf8(checked.out).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("E:")) || line.startsWith(QStringLiteral("W:")))
                complaints << line;
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    // One program on PATH, the launcher; the executable, its libraries and its HTTP fetcher in a
    // folder of their own.
    void installsTheLauncherAloneOnPath()
    {
        QStringList expected{QStringLiteral("/etc/telvorix-musteri-paneli/README"),
                             QStringLiteral("/usr/bin/telvorix-musteri-paneli"),
                             QStringLiteral(TELVORIX_CLIENT_DIR "/libtelvorix_browser.so"),
                             QStringLiteral(TELVORIX_CLIENT_DIR "/libtelvorix_platform.so"),
                             QStringLiteral(TELVORIX_CLIENT_DIR "/telvorix_http_fetcher"),
                             QStringLiteral(TELVORIX_CLIENT_DIR "/telvorix_musteri_paneli"),
                             QStringLiteral("/usr/share/applications/telvorix-musteri-paneli.desktop"),
                             QStringLiteral("/usr/share/doc/telvorix-musteri-paneli/changelog.gz"),
                             QStringLiteral("/usr/share/doc/telvorix-musteri-paneli/copyright"),
                             QStringLiteral("/usr/share/icons/hicolor/scalable/apps/telvorix-musteri-paneli.svg"),
                             QStringLiteral("/usr/share/man/man1/telvorix-musteri-paneli.1.gz"),
                             QStringLiteral("/usr/share/metainfo/tr.com.telvorix.musteri_paneli.metainfo.xml")};
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            expected << QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/telvorix-musteri-paneli.png").arg(size);
        expected.sort();
        QCOMPARE(m_files, expected);
        for (const QString &file : m_files)
            QCOMPARE(QFileInfo(extracted(file)).isExecutable(), file.contains(QStringLiteral("bin/"))
                                                                    || file.endsWith(QStringLiteral("_paneli"))
                                                                    || file.endsWith(QStringLiteral("_fetcher")));
        // Each picture is of its folder's size.
        for (const QString &file : m_files.filter(QRegularExpression(QStringLiteral("/(\\d+)x\\1/apps/")))) {
            const int size = file.section(QLatin1Char('/'), 5, 5).section(QLatin1Char('x'), 0, 0).toInt();
            QCOMPARE(QImage(extracted(file)).size(), QSize(size, size));
        }
    }

    // The administrator's folder: its README kept by dpkg as a conffile, and the two folders it
    // explains, the first-start defaults and the enforced settings, present and empty.
    void shipsTheAdministratorsFolder()
    {
        const ProgramResult conffiles =
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), m_deb, QStringLiteral("conffiles")});
        QCOMPARE(conffiles.out, QByteArray("/etc/telvorix-musteri-paneli/README\n"));
        for (const char *folder : {"bin", "managed"}) {
            const QString path = extracted(QStringLiteral("/etc/telvorix-musteri-paneli/") + QLatin1String(folder));
            QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));
            QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        }
        const QByteArray readme = readFile(extracted(QStringLiteral("/etc/telvorix-musteri-paneli/README")));
        for (const char *named : {"pbx.dat", "server.dat", "prport.dat", "user.dat", "pass.dat", "oto.dat",
                                  "kurumsal.dat", "managed/", "0640"})
            QVERIFY2(readme.contains(named), named);
    }

    // Depends names the libraries (read off the binaries) and what the client loads without
    // linking to it: the condensed caption font and Qt's Turkish translations.
    void dependsOnDebianPackagesByName()
    {
        QCOMPARE(field("Package"), package.toUtf8());
        const QString depends = QString::fromUtf8(field("Depends"));
        QStringList names;
        for (const QString &alternative : depends.split(QRegularExpression(QStringLiteral("[,|]"))))
            names << alternative.section(QLatin1Char('('), 0, 0).trimmed();
        for (const char *needed :
             {"libqt6webenginewidgets6", "libqt6webenginecore6", "libqt6widgets6", "libcurl4", "libsodium23",
              "libx11-6", "fonts-dejavu-core", "fonts-dejavu-extra", "qt6-translations-l10n"})
            QVERIFY2(names.contains(QString::fromLatin1(needed)), qPrintable(depends));
        // Each one a package that dpkg knows by that name; the client runs here, so all are installed.
        for (const QString &name : names) {
            const ProgramResult known =
                run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), name});
            QVERIFY2(known.out.endsWith("install ok installed"), qPrintable(name));
        }
    }

    void validatorsAcceptTheMenuEntryAndTheMetainfo()
    {
        const QString entry = extracted(QStringLiteral("/usr/share/applications/telvorix-musteri-paneli.desktop"));
        const ProgramResult desktop = run(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(desktop.code == 0 && desktop.out.isEmpty(), desktop.out + desktop.err);
        const QString metainfo =
            extracted(QStringLiteral("/usr/share/metainfo/tr.com.telvorix.musteri_paneli.metainfo.xml"));
        const ProgramResult appstream =
            run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        QVERIFY2(appstream.code == 0, appstream.out + appstream.err);

        // The menu entry starts the launcher by name with the packaged icon; the program names its
        // menu entry, so docks match the window to it (StartupWMClass is checked on the real window).
        const QByteArray menu = readFile(entry);
        QCOMPARE(desktopEntryValue(menu, QStringLiteral("Exec")), package);
        QCOMPARE(desktopEntryValue(menu, QStringLiteral("Icon")), package);
        QCOMPARE(desktopEntryValue(menu, QStringLiteral("Name")), QStringLiteral("Telvorix Müşteri Paneli"));
        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), QFileInfo(entry).fileName());

        // The metainfo launches that entry and shows the README's screenshot at its size.
        const QString info = QString::fromUtf8(readFile(metainfo));
        QVERIFY(info.contains(
            QStringLiteral("<launchable type=\"desktop-id\">telvorix-musteri-paneli.desktop</launchable>")));
        QVERIFY(info.contains(QStringLiteral("<release version=\"%1\"").arg(QLatin1String(telvorix::build::version))));
        const QImage shot(QStringLiteral(TELVORIX_SOURCE_DIR "/docs/main-window.png"));
        QVERIFY(!shot.isNull());
        const QRegularExpression image(QStringLiteral(
            "<image type=\"source\" width=\"(\\d+)\" height=\"(\\d+)\">https://[^<]+/main-window\\.png</image>"));
        const auto match = image.match(info);
        QVERIFY2(match.hasMatch(), qPrintable(info));
        QCOMPARE(QSize(match.captured(1).toInt(), match.captured(2).toInt()), shot.size());
    }

    // The copyright file in Debian's machine-readable form: a header naming the format, then Files
    // paragraphs, each with its copyright and a licence whose text is given.
    void copyrightIsMachineReadable()
    {
        const QString text =
            QString::fromUtf8(readFile(extracted(QStringLiteral("/usr/share/doc/telvorix-musteri-paneli/copyright"))));
        const QStringList paragraphs = text.trimmed().split(QRegularExpression(QStringLiteral("\n\\s*\n")));
        QVERIFY(paragraphs.size() >= 2);
        QVERIFY2(paragraphs[0].startsWith(
                     QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")),
                 qPrintable(paragraphs[0]));
        QSet<QString> licensed, explained;
        for (const QString &paragraph : paragraphs.mid(1)) {
            const QRegularExpression license(QStringLiteral("^License: (\\S+)\\n?((?: .*\\n?)*)"),
                                             QRegularExpression::MultilineOption);
            const auto match = license.match(paragraph);
            QVERIFY2(match.hasMatch(), qPrintable(paragraph));
            if (paragraph.startsWith(QStringLiteral("Files: "))) {
                QVERIFY2(paragraph.contains(QRegularExpression(QStringLiteral("^Copyright: \\S"),
                                                               QRegularExpression::MultilineOption)),
                         qPrintable(paragraph));
                licensed << match.captured(1);
            }
            if (!match.captured(2).trimmed().isEmpty())
                explained << match.captured(1);
        }
        QVERIFY(paragraphs[1].startsWith(QStringLiteral("Files: *\n")));
        QVERIFY2(explained.contains(licensed), qPrintable(text));
    }

    // A native package's changelog, in Debian's form, its latest entry the package's version.
    void changelogIsDebiansForThisVersion()
    {
        const QString plain = m_dir.filePath(QStringLiteral("changelog"));
        QFile out(plain);
        const ProgramResult unpacked = run(
            QStringLiteral("gzip"),
            {QStringLiteral("-dc"), extracted(QStringLiteral("/usr/share/doc/telvorix-musteri-paneli/changelog.gz"))});
        QVERIFY(unpacked.code == 0 && out.open(QIODevice::WriteOnly) && out.write(unpacked.out) == unpacked.out.size());
        out.close();
        const ProgramResult parsed =
            run(QStringLiteral("dpkg-parsechangelog"),
                {QStringLiteral("-l"), plain, QStringLiteral("-S"), QStringLiteral("Version")});
        QVERIFY2(parsed.code == 0 && parsed.err.isEmpty(), parsed.err);
        QCOMPARE(parsed.out.trimmed(), field("Version"));
        QVERIFY(!field("Version").contains('-'));
    }

    // --help and --version answer on the terminal: no display, and nothing started or made.
    void launcherAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("start"); // of the standard output
        QTest::newRow("--help") << QStringLiteral("--help")
                                << QByteArray("usage: telvorix-musteri-paneli [--help | --version]\n");
        QTest::newRow("--version") << QStringLiteral("--version")
                                   << QByteArray("telvorix-musteri-paneli ") + telvorix::build::version + '\n';
    }
    void launcherAnswersWithoutADisplay()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, start);
        QTemporaryDir home;
        QProcessEnvironment env = clientEnvironment(QProcessEnvironment::systemEnvironment(), home.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const ProgramResult r =
            runProgram(extracted(QStringLiteral("/usr/bin/telvorix-musteri-paneli")), {option}, env, {}, 20000);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QByteArray());
        QVERIFY2(r.out.startsWith(start), r.out);
        if (option == QStringLiteral("--help"))
            QVERIFY2(r.out.contains("See telvorix-musteri-paneli(1).\n"), r.out);
        else
            QCOMPARE(r.out, start);
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The manual page says which version is which: the one --version prints and the About dialog's,
    // both the design's.
    void manualPageNamesBothVersions()
    {
        const ProgramResult page =
            run(QStringLiteral("gzip"),
                {QStringLiteral("-dc"), extracted(QStringLiteral("/usr/share/man/man1/telvorix-musteri-paneli.1.gz"))});
        QCOMPARE(page.code, 0);
        const ProgramResult version =
            run(extracted(QStringLiteral("/usr/bin/telvorix-musteri-paneli")), {QStringLiteral("--version")});
        const QByteArray printed = version.out.trimmed().split(' ').last();
        QCOMPARE(printed, QByteArray(telvorix::build::version));
        const QByteArray text = page.out.simplified();
        for (const QByteArray &said : {"It prints " + printed + ", the program's version",
                                       QByteArray("the About dialog (Hakkında) shows 1.20 under VERSİYON"),
                                       QByteArray("Both numbers are the client's design")})
            QVERIFY2(text.contains(said), said.constData());
    }

    void launcherSeedsTheWorkingDirectoryAndOpensTheClient_data()
    {
        QTest::addColumn<QByteArray>("pbxBefore");
        QTest::newRow("first start: bin/ made, empty files but oto.dat") << QByteArray();
        QTest::newRow("later start: the settings kept") << QByteArray("3");
    }
    void launcherSeedsTheWorkingDirectoryAndOpensTheClient()
    {
        QFETCH(QByteArray, pbxBefore);
        QTemporaryDir homeDir;
        const QString home = homeDir.path();
        const QString bin = home + QStringLiteral("/.local/share/telvorix/bin");
        if (!pbxBefore.isEmpty()) {
            QDir().mkpath(bin);
            for (const QString &name : settingsFiles) {
                QFile file(bin + QLatin1Char('/') + name);
                const QByteArray value = name == QStringLiteral("pbx.dat") ? pbxBefore : QByteArray();
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(value) == value.size());
            }
        }

        Desktop desktop;
        QProcess client;
        client.setProcessEnvironment(clientEnvironment(desktop.environment(), home));
        client.setStandardOutputFile(QProcess::nullDevice());
        client.setStandardErrorFile(m_dir.filePath(QStringLiteral("client.log")));
        client.start(extracted(QStringLiteral("/usr/bin/telvorix-musteri-paneli")), {});
        QVERIFY(client.waitForStarted(10000));
        const auto endClient = qScopeGuard([&client] {
            if (client.state() != QProcess::NotRunning)
                client.kill(), client.waitForFinished(3000);
        });

        // The shipped endpoints cannot be reached from here: the settings load's error box comes
        // with the main window, both titled alike. It is modal, so each box is answered until the main
        // window stands alone and takes clicks.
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

        // What the launcher made is the user's alone (bin/pass.dat holds the proxy password).
        if (pbxBefore.isEmpty())
            QCOMPARE(QFileInfo(home + QStringLiteral("/.local/share/telvorix")).permissions()
                         & (QFile::ReadOther | QFile::ReadGroup),
                     QFile::Permissions());
        QStringList present = QDir(bin).entryList(QDir::Files);
        present.sort();
        QStringList expected = settingsFiles;
        expected.sort();
        QCOMPARE(present, expected);
        // A new user starts in automatic mode; a later start keeps the user's files.
        for (const QString &name : settingsFiles) {
            QByteArray bytes;
            if (name == QStringLiteral("pbx.dat"))
                bytes = pbxBefore;
            else if (name == QStringLiteral("oto.dat") && pbxBefore.isEmpty())
                bytes = "1";
            QVERIFY2(readFile(bin + QLatin1Char('/') + name) == bytes, qPrintable(name));
        }

        // The dock matches the window to the menu entry by the class part of its WM_CLASS.
        const QByteArray wmClass = desktop.run(
            QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(ana), QStringLiteral("WM_CLASS")});
        const QString startupClass = desktopEntryValue(
            readFile(extracted(QStringLiteral("/usr/share/applications/telvorix-musteri-paneli.desktop"))),
            QStringLiteral("StartupWMClass"));
        QVERIFY(!startupClass.isEmpty());
        QVERIFY2(wmClass.trimmed().endsWith(", \"" + startupClass.toUtf8() + '"'), wmClass);

        // Everything the running client and its engine have loaded comes with the package's Depends.
        const QSet<QString> brought =
            dependencyClosure(QString::fromUtf8(field("Depends"))
                                  .split(QRegularExpression(QStringLiteral("[,|]")))
                                  .replaceInStrings(QRegularExpression(QStringLiteral("\\(.*\\)|\\s")), QString()));
        const QStringList loaded = mappedFiles(client.processId());
        QVERIFY2(loaded.size() > 20, qPrintable(loaded.join(QLatin1Char('\n'))));
        for (const QString &owner : owners(loaded))
            QVERIFY2(brought.contains(owner), qPrintable(owner));

        desktop.click(ana, QPoint(440, 43)); // ÇIKIŞ
        QVERIFY(client.waitForFinished(20000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
    }

    // Under a Wayland desktop the launcher runs the client on XWayland: Debian's weston, headless,
    // with Xwayland, as a user's session would have it.
    void runsOnXWaylandUnderAWaylandDesktop()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
            QSKIP("weston and Xwayland are not installed (tools/deps installs them)");
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
            env.remove(QString::fromLatin1(name));
        const QString log = runtime.filePath(QStringLiteral("weston.log"));
        QProcess weston;
        weston.setProcessEnvironment(env);
        weston.setStandardOutputFile(QProcess::nullDevice());
        weston.setStandardErrorFile(QProcess::nullDevice());
        weston.start(QStringLiteral("weston"),
                     {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--xwayland"),
                      QStringLiteral("--socket=wayland-telvorix"), QStringLiteral("--idle-time=0"),
                      QStringLiteral("--log=") + log});
        const auto endWeston = qScopeGuard([&weston] { stopProcess(weston); });
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        QString display;
        for (const QDeadlineTimer deadline(15000);
             display.isEmpty() && !deadline.hasExpired() && weston.state() != QProcess::NotRunning; QThread::msleep(50))
            display = listening.match(QString::fromUtf8(readFile(log))).captured(1);
        if (display.isEmpty())
            QSKIP(qPrintable(QStringLiteral("weston's headless back end with Xwayland does not start here: ")
                             + QString::fromUtf8(readFile(log).right(600))));

        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-telvorix"));
        env.insert(QStringLiteral("DISPLAY"), display);
        QProcess client;
        client.setProcessEnvironment(clientEnvironment(env, m_dir.filePath(QStringLiteral("home-wayland"))));
        client.setStandardOutputFile(QProcess::nullDevice());
        client.setStandardErrorFile(m_dir.filePath(QStringLiteral("client-wayland.log")));
        client.start(extracted(QStringLiteral("/usr/bin/telvorix-musteri-paneli")), {});
        QVERIFY(client.waitForStarted(10000));
        const auto endClient = qScopeGuard([&client] { stopProcess(client); });

        // The main window on the XWayland display, with its X class. Nothing answers the
        // configuration host here, so the start-up error box is open and the main window maps only
        // once it is closed: the window is looked for whether it is mapped yet or not.
        QByteArray window;
        for (const QDeadlineTimer deadline(60000);
             window.isEmpty() && !deadline.hasExpired() && client.state() == QProcess::Running; QThread::msleep(200)) {
            const ProgramResult found = runProgram(
                QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), title}, env, {}, 10000);
            for (const QByteArray &id : found.out.split('\n'))
                if (!id.trimmed().isEmpty()) {
                    const ProgramResult info =
                        runProgram(QStringLiteral("xwininfo"),
                                   {QStringLiteral("-id"), QString::fromLatin1(id.trimmed())}, env, {}, 10000);
                    if (QRegularExpression(QStringLiteral("Width: (\\d{4})"))
                            .match(QString::fromUtf8(info.out))
                            .hasMatch())
                        window = id.trimmed();
                }
        }
        QVERIFY2(!window.isEmpty(), readFile(m_dir.filePath(QStringLiteral("client-wayland.log"))).right(2000));
        const ProgramResult wmClass = runProgram(
            QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(window), QStringLiteral("WM_CLASS")},
            env, {}, 10000);
        QVERIFY2(wmClass.out.contains("\"telvorix\""), wmClass.out);
    }

    // An install with apt-get puts the files in place; removing the package takes every one away.
    void installsAndRemovesWithoutATrace()
    {
        if (::geteuid() != 0)
            QSKIP("installing with apt-get needs root: run the tests as root to check the install and the removal");
        if (QStandardPaths::findExecutable(QStringLiteral("apt-get")).isEmpty())
            QSKIP("apt-get cannot run here");
        const QByteArray status =
            run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), package}).out;
        if (!status.isEmpty() && !status.endsWith("not-installed"))
            QSKIP("the package is installed on this machine; the test leaves that install alone");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
        const auto apt = [&env](const QStringList &arguments) {
            // Another apt run is waited for.
            return runProgram(
                QStringLiteral("apt-get"),
                QStringList{QStringLiteral("-y"), QStringLiteral("-o"), QStringLiteral("DPkg::Lock::Timeout=120")}
                    + arguments,
                env, {}, 200000);
        };
        const QStringList before = traces();

        const ProgramResult installed = apt({QStringLiteral("install"), m_deb});
        if (installed.code != 0 && installed.err.contains("Could not get lock"))
            QSKIP(qPrintable(QStringLiteral("apt-get cannot run now: ") + QString::fromUtf8(installed.err)));
        auto purge = qScopeGuard([&apt] { apt({QStringLiteral("purge"), package}); });
        QVERIFY2(installed.code == 0, installed.out + installed.err);
        for (const QString &file : m_files)
            QVERIFY2(QFileInfo(file).isFile() && readFile(file) == readFile(extracted(file)), qPrintable(file));
        const ProgramResult version =
            run(QStringLiteral("/usr/bin/telvorix-musteri-paneli"), {QStringLiteral("--version")});
        QCOMPARE(version.out, QByteArray("telvorix-musteri-paneli ") + telvorix::build::version + '\n');

        purge.dismiss();
        const ProgramResult removed = apt({QStringLiteral("purge"), package});
        QVERIFY2(removed.code == 0, removed.out + removed.err);
        QCOMPARE(traces(), before);
    }
};

TELVORIX_TEST_MAIN(TestPackage)
#include "tst_package.moc"
