// The launcher's own choices, at script level: the build tree's launcher copied beside a stand-in of
// the client that reports where and how it was started, under a temporary HOME, with a PATH that holds
// only the tools the launcher uses (and, where a case says so, a stand-in of a box tool).
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QStringList settingsFiles{QStringLiteral("pbx.dat"),  QStringLiteral("server.dat"), QStringLiteral("prport.dat"),
                                QStringLiteral("user.dat"), QStringLiteral("pass.dat"),   QStringLiteral("oto.dat"),
                                QStringLiteral("kurumsal.dat")};

void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions mode = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(), qPrintable(path));
    file.close();
    if (mode)
        QVERIFY(file.setPermissions(mode));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A launcher of its own, a client that only reports, and a home without settings.
class Sandbox {
public:
    Sandbox()
    {
        const QString tools = path(QStringLiteral("tools"));
        QDir().mkpath(tools);
        for (const char *tool : {"sh", "readlink", "dirname", "mkdir", "mktemp", "cp", "mv", "rm", "sed", "cat"})
            QFile::link(QStandardPaths::findExecutable(QString::fromLatin1(tool)), tools + QLatin1Char('/') + QLatin1String(tool));
        QDir().mkpath(path(QStringLiteral("launcher")));
        QVERIFY(QFile::copy(QStringLiteral(TELVORIX_BUILD_DIR "/telvorix-musteri-paneli"), launcher()));
        writeFile(path(QStringLiteral("launcher/telvorix_musteri_paneli")),
                  "#!/bin/sh\necho \"cwd=$PWD\"\necho \"platform=${QT_QPA_PLATFORM-unset}\"\n",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env.insert(QStringLiteral("PATH"), tools);
        m_env.insert(QStringLiteral("HOME"), home());
        m_env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
        m_env.insert(QStringLiteral("TELVORIX_DEFAULTS_DIR"), defaults());
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString launcher() const { return path(QStringLiteral("launcher/telvorix-musteri-paneli")); }
    QString home() const { return path(QStringLiteral("home")); }
    QString defaults() const { return path(QStringLiteral("etc")); }
    QString bin() const { return home() + QStringLiteral("/.local/share/telvorix/bin"); }
    QProcessEnvironment &env() { return m_env; }

    // A box tool on PATH that records how it was called.
    void provideBoxTool(const QString &name)
    {
        writeFile(path(QStringLiteral("tools/") + name), "#!/bin/sh\nfor a; do echo \"$a\"; done >\"$0.called\"\n",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray boxToolCall(const QString &name) const { return readFile(path(QStringLiteral("tools/") + name + QStringLiteral(".called"))); }

    ProgramResult start(const QStringList &arguments = {}) const { return runProgram(launcher(), arguments, m_env, {}, 20000); }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

QStringList entries(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}
using Files = QMap<QString, QByteArray>; // file name to contents
} // namespace

class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    // Only --help and --version are options; the client takes no arguments, so anything else is a
    // mistake, told in one line before anything is made.
    void refusesAnyOtherArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("an unknown option") << QStringList{QStringLiteral("--helpp")};
        QTest::newRow("a short option") << QStringList{QStringLiteral("-h")};
        QTest::newRow("a file name") << QStringList{QStringLiteral("panel.html")};
        QTest::newRow("an empty argument") << QStringList{QString()};
        QTest::newRow("both options") << QStringList{QStringLiteral("--help"), QStringLiteral("--version")};
    }
    void refusesAnyOtherArgument()
    {
        QFETCH(QStringList, arguments);
        Sandbox box;
        const ProgramResult r = box.start(arguments);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QByteArray("usage: telvorix-musteri-paneli [--help | --version]\n"));
        QVERIFY(!QFileInfo::exists(box.home()));
    }

    // bin/ is made once, at the first start: from the administrator's files where there are some,
    // empty otherwise; an existing bin/ is the user's and is never touched.
    void makesBinOnceFromTheManagedDefaults_data()
    {
        QTest::addColumn<Files>("provided"); // in the defaults' bin/
        QTest::addColumn<bool>("hadBin");
        QTest::addColumn<Files>("existing"); // in the user's bin/, if there is one
        QTest::addColumn<Files>("expected"); // the user's bin/ after the start
        const Files none;
        Files empty;
        for (const QString &name : settingsFiles)
            empty.insert(name, QByteArray());
        // As the administrator wrote them: a line end kept, the password in plain text, code page 1254.
        const Files some{{QStringLiteral("pbx.dat"), "3\r\n"},
                                             {QStringLiteral("pass.dat"), "gizli parola"},
                                             {QStringLiteral("kurumsal.dat"), "santral.\xFE\xFDrket.com.tr"}};
        Files someAndEmpty = empty;
        someAndEmpty.insert(some);
        Files all;
        for (const QString &name : settingsFiles)
            all.insert(name, name.toLatin1() + " value");

        const Files one{{QStringLiteral("pbx.dat"), "5"}};
        QTest::newRow("first start, no defaults") << none << false << none << empty;
        QTest::newRow("first start, some defaults") << some << false << none << someAndEmpty;
        QTest::newRow("first start, all seven") << all << false << none << all;
        QTest::newRow("later start, defaults present") << all << true << someAndEmpty << someAndEmpty;
        QTest::newRow("later start, bin/ with one file") << all << true << one << one;
        QTest::newRow("later start, bin/ empty") << all << true << none << none;
    }
    void makesBinOnceFromTheManagedDefaults()
    {
        QFETCH(Files, provided);
        QFETCH(bool, hadBin);
        QFETCH(Files, existing);
        QFETCH(Files, expected);
        Sandbox box;
        for (auto it = provided.cbegin(); it != provided.cend(); ++it)
            writeFile(box.defaults() + QStringLiteral("/bin/") + it.key(), it.value(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Something else the administrator keeps there is no settings file and is not copied.
        writeFile(box.defaults() + QStringLiteral("/bin/README"), "notes");
        QDir().mkpath(box.home());
        if (hadBin)
            QVERIFY(QDir().mkpath(box.bin()));
        for (auto it = existing.cbegin(); it != existing.cend(); ++it)
            writeFile(box.bin() + QLatin1Char('/') + it.key(), it.value());

        const ProgramResult r = box.start();
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, "cwd=" + QFileInfo(box.bin()).path().toUtf8() + "\nplatform=unset\n");

        QCOMPARE(entries(box.bin()), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(readFile(box.bin() + QLatin1Char('/') + it.key()), it.value());
        QCOMPARE(entries(QFileInfo(box.bin()).path()), QStringList{QStringLiteral("bin")});
        if (!hadBin) {
            // What the first start made is the user's alone: bin/pass.dat holds the proxy password.
            QCOMPARE(QFileInfo(box.bin()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
            for (const QString &name : settingsFiles)
                QCOMPARE(QFileInfo(box.bin() + QLatin1Char('/') + name).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                         QFile::Permissions());
        }
    }

    void honoursXdgDataHome_data()
    {
        QTest::addColumn<QString>("dataHome"); // relative to the sandbox when it names a folder
        QTest::addColumn<QString>("workingDir");
        QTest::newRow("absolute: used") << QStringLiteral("data") << QStringLiteral("data/telvorix");
        QTest::newRow("relative: ignored, as the XDG rules say") << QStringLiteral("relative") << QStringLiteral("home/.local/share/telvorix");
        QTest::newRow("empty: ignored") << QString() << QStringLiteral("home/.local/share/telvorix");
    }
    void honoursXdgDataHome()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, workingDir);
        Sandbox box;
        box.env().insert(QStringLiteral("XDG_DATA_HOME"), dataHome == QStringLiteral("data") ? box.path(dataHome) : dataHome);
        const ProgramResult r = box.start();
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, "cwd=" + box.path(workingDir).toUtf8() + "\nplatform=unset\n");
        QCOMPARE(entries(box.path(workingDir + QStringLiteral("/bin"))).size(), settingsFiles.size());
    }

    // A first start that fails half-way says why and starts nothing, and leaves no half bin/ that
    // later starts would take for the user's; the next start makes bin/ whole.
    void aFailedFirstStartLeavesNoBin()
    {
        Sandbox box;
        writeFile(box.defaults() + QStringLiteral("/bin/pbx.dat"), "3");
        // A regular file that cannot be read, even by root: its copy fails after pbx.dat's.
        QDir().mkpath(box.defaults() + QStringLiteral("/bin"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), box.defaults() + QStringLiteral("/bin/server.dat")));
        const ProgramResult failed = box.start();
        QCOMPARE(failed.code, 1);
        QCOMPARE(failed.out, QByteArray());
        QVERIFY2(failed.err.contains("server.dat"), failed.err);
        QCOMPARE(entries(QFileInfo(box.bin()).path()), QStringList());

        QVERIFY(QFile::remove(box.defaults() + QStringLiteral("/bin/server.dat")));
        const ProgramResult next = box.start();
        QCOMPARE(next.code, 0);
        QCOMPARE(entries(box.bin()).size(), settingsFiles.size());
        QCOMPARE(readFile(box.bin() + QStringLiteral("/pbx.dat")), QByteArray("3"));
    }

    // The client places its windows and finds the taskbar through X11: under Wayland it runs on
    // XWayland, and without an X display it is not started at all.
    void choosesXWaylandUnderWayland_data()
    {
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platformBefore");
        QTest::addColumn<QByteArray>("platformSeen"); // empty when the client must not start
        QTest::newRow("X11 session") << QString() << QStringLiteral(":97") << QString() << QByteArray("unset");
        QTest::newRow("X11 session, the user's platform kept") << QString() << QStringLiteral(":97") << QStringLiteral("offscreen") << QByteArray("offscreen");
        QTest::newRow("Wayland with XWayland") << QStringLiteral("wayland-0") << QStringLiteral(":97") << QString() << QByteArray("xcb");
        QTest::newRow("Wayland with XWayland, wayland asked for") << QStringLiteral("wayland-0") << QStringLiteral(":97") << QStringLiteral("wayland") << QByteArray("xcb");
        QTest::newRow("Wayland without XWayland") << QStringLiteral("wayland-0") << QString() << QString() << QByteArray();
    }
    void choosesXWaylandUnderWayland()
    {
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, display);
        QFETCH(QString, platformBefore);
        QFETCH(QByteArray, platformSeen);
        Sandbox box;
        for (auto [name, value] : {std::pair{QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay}, std::pair{QStringLiteral("DISPLAY"), display},
                                   std::pair{QStringLiteral("QT_QPA_PLATFORM"), platformBefore}})
            value.isEmpty() ? box.env().remove(name) : box.env().insert(name, value);
        const ProgramResult r = box.start();
        if (!platformSeen.isEmpty()) {
            QCOMPARE(r.code, 0);
            QCOMPARE(r.err, QByteArray());
            QVERIFY2(r.out.endsWith("\nplatform=" + platformSeen + "\n"), r.out);
        } else {
            QCOMPARE(r.code, 1);
            QCOMPARE(r.out, QByteArray());
            QVERIFY2(r.err.startsWith("telvorix-musteri-paneli: Telvorix Müşteri Paneli needs X11, and this Wayland session has no XWayland"), r.err);
            QVERIFY2(r.err.contains("\ntelvorix-musteri-paneli: Telvorix Müşteri Paneli X11 gerektirir"), r.err);
            QVERIFY(!QFileInfo::exists(box.home()));
        }
    }

    // Without X the message goes to a box too when the desktop has a tool that shows one on Wayland.
    void aWaylandSessionWithoutXWaylandIsToldInABox_data()
    {
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("errorOption");
        QTest::newRow("zenity (GNOME)") << QStringList{QStringLiteral("zenity")} << QStringLiteral("zenity") << QStringLiteral("--error");
        QTest::newRow("kdialog (KDE)") << QStringList{QStringLiteral("kdialog")} << QStringLiteral("kdialog") << QStringLiteral("--error");
        QTest::newRow("both: zenity") << QStringList{QStringLiteral("kdialog"), QStringLiteral("zenity")} << QStringLiteral("zenity") << QStringLiteral("--error");
    }
    void aWaylandSessionWithoutXWaylandIsToldInABox()
    {
        QFETCH(QStringList, tools);
        QFETCH(QString, used);
        QFETCH(QString, errorOption);
        Sandbox box;
        for (const QString &tool : tools)
            box.provideBoxTool(tool);
        box.env().insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        box.env().remove(QStringLiteral("DISPLAY"));
        const ProgramResult r = box.start();
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("needs X11"), r.err);
        const QList<QByteArray> call = box.boxToolCall(used).split('\n');
        QVERIFY2(call.contains(errorOption.toUtf8()), box.boxToolCall(used));
        QVERIFY2(box.boxToolCall(used).contains("Telvorix Müşteri Paneli X11 gerektirir"), box.boxToolCall(used));
        for (const QString &tool : tools)
            if (tool != used)
                QCOMPARE(box.boxToolCall(tool), QByteArray("<missing>"));
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
