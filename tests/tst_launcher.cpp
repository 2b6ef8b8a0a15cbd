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

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QStringList settingsFiles{
    QStringLiteral("pbx.dat"),  QStringLiteral("server.dat"), QStringLiteral("prport.dat"),  QStringLiteral("user.dat"),
    QStringLiteral("pass.dat"), QStringLiteral("oto.dat"),    QStringLiteral("kurumsal.dat")};

void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions mode = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
             qPrintable(path));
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
        for (const char *tool :
             {"sh", "readlink", "dirname", "mkdir", "mktemp", "cp", "mv", "rm", "sed", "cat", "head", "wc"})
            QFile::link(QStandardPaths::findExecutable(QString::fromLatin1(tool)),
                        tools + QLatin1Char('/') + QLatin1String(tool));
        // The user the launcher takes itself to run as: not root unless a case says so.
        setUserId(1000);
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
    // An `id` on PATH that answers `id -u` with `uid`; -1 puts the system's own there.
    void setUserId(int uid)
    {
        const QString id = path(QStringLiteral("tools/id"));
        QFile::remove(id);
        if (uid < 0)
            QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("id")), id));
        else
            writeFile(id, "#!/bin/sh\necho " + QByteArray::number(uid) + "\n",
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The client the launcher starts made the build's own, in place of the stand-in.
    void useTheRealClient()
    {
        const QString client = path(QStringLiteral("launcher/telvorix_musteri_paneli"));
        QVERIFY(QFile::remove(client));
        QVERIFY(QFile::link(QStringLiteral(TELVORIX_BUILD_DIR "/telvorix_musteri_paneli"), client));
    }
    QString managed() const { return defaults() + QStringLiteral("/managed"); }
    QByteArray boxToolCall(const QString &name) const
    {
        return readFile(path(QStringLiteral("tools/") + name + QStringLiteral(".called")));
    }

    ProgramResult start(const QStringList &arguments = {}) const
    {
        return runProgram(launcher(), arguments, m_env, {}, 20000);
    }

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
using Kinds = QMap<QString, QString>;    // file name to a kind of entry

// The bin/ a first start makes without any default: empty files, and the automatic mode, which an
// empty oto.dat would untick.
Files newUsersBin()
{
    Files files;
    for (const QString &name : settingsFiles)
        files.insert(name, QByteArray());
    files.insert(QStringLiteral("oto.dat"), "1");
    return files;
}
} // namespace

class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    // Only --help and --version are options; the client takes no arguments, so anything else is a
    // mistake, told in one line before anything is made.
    void refusesAnyOtherArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("said"); // before the usage line
        const QByteArray unknown = "telvorix-musteri-paneli: unknown argument ";
        QTest::newRow("an unknown option") << QStringList{QStringLiteral("--bogus")} << unknown + "'--bogus'";
        QTest::newRow("a short option") << QStringList{QStringLiteral("-h")} << unknown + "'-h'";
        QTest::newRow("a file name") << QStringList{QStringLiteral("panel.html")} << unknown + "'panel.html'";
        QTest::newRow("an empty argument") << QStringList{QString()} << unknown + "''";
        QTest::newRow("both options")
            << QStringList{QStringLiteral("--help"), QStringLiteral("--version")}
            << QByteArray("telvorix-musteri-paneli: one argument at most: '--version' is one too many");
        QTest::newRow("an option and more")
            << QStringList{QStringLiteral("--bogus"), QStringLiteral("x"), QStringLiteral("y")}
            << QByteArray("telvorix-musteri-paneli: one argument at most: 'x' is one too many");
    }
    void refusesAnyOtherArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, said);
        Sandbox box;
        const ProgramResult r = box.start(arguments);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, said + "\nusage: telvorix-musteri-paneli [--help | --version]\n");
        QVERIFY(!QFileInfo::exists(box.home()));
    }

    // bin/ is made once, at the first start: from the administrator's files where there are some,
    // empty otherwise but for oto.dat, which starts the user in automatic mode; an existing bin/ is
    // the user's and is never touched.
    void makesBinOnceFromTheManagedDefaults_data()
    {
        QTest::addColumn<Files>("provided"); // in the defaults' bin/
        QTest::addColumn<bool>("hadBin");
        QTest::addColumn<Files>("existing"); // in the user's bin/, if there is one
        QTest::addColumn<Files>("expected"); // the user's bin/ after the start
        const Files none;
        const Files newUser = newUsersBin();
        // As the administrator wrote them: a line end kept, the password in plain text, code page 1254.
        const Files some{{QStringLiteral("pbx.dat"), "3\r\n"},
                         {QStringLiteral("pass.dat"), "gizli parola"},
                         {QStringLiteral("kurumsal.dat"), "santral.\xFE\xFDrket.com.tr"}};
        Files someAndEmpty = newUser;
        someAndEmpty.insert(some);
        Files all;
        for (const QString &name : settingsFiles)
            all.insert(name, name.toLatin1() + " value");

        const Files one{{QStringLiteral("pbx.dat"), "5"}};
        QTest::newRow("first start, no defaults") << none << false << none << newUser;
        // The administrator's own oto.dat is copied as it is, manual mode or an empty file alike.
        for (const QByteArray &oto : {QByteArray("0"), QByteArray()}) {
            Files given = newUser;
            given.insert(QStringLiteral("oto.dat"), oto);
            QTest::addRow("first start, the defaults' oto.dat \"%s\"", oto.constData())
                << Files{{QStringLiteral("oto.dat"), oto}} << false << none << given;
        }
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
            writeFile(box.defaults() + QStringLiteral("/bin/") + it.key(), it.value(),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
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
            QCOMPARE(QFileInfo(box.bin()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                     QFile::Permissions());
            for (const QString &name : settingsFiles)
                QCOMPARE(QFileInfo(box.bin() + QLatin1Char('/') + name).permissions()
                             & (QFile::ReadGroup | QFile::ReadOther),
                         QFile::Permissions());
        }
    }

    void honoursXdgDataHome_data()
    {
        QTest::addColumn<QString>("dataHome"); // relative to the sandbox when it names a folder
        QTest::addColumn<QString>("workingDir");
        QTest::newRow("absolute: used") << QStringLiteral("data") << QStringLiteral("data/telvorix");
        QTest::newRow("relative: ignored, as the XDG rules say")
            << QStringLiteral("relative") << QStringLiteral("home/.local/share/telvorix");
        QTest::newRow("empty: ignored") << QString() << QStringLiteral("home/.local/share/telvorix");
    }
    void honoursXdgDataHome()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, workingDir);
        Sandbox box;
        box.env().insert(QStringLiteral("XDG_DATA_HOME"),
                         dataHome == QStringLiteral("data") ? box.path(dataHome) : dataHome);
        const ProgramResult r = box.start();
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, "cwd=" + box.path(workingDir).toUtf8() + "\nplatform=unset\n");
        QCOMPARE(entries(box.path(workingDir + QStringLiteral("/bin"))).size(), settingsFiles.size());
    }

    // A first start with a default that cannot be read, or is larger than the client reads, copies
    // the rest, leaves that file empty, says why on standard error and in the system journal, and
    // starts the client; later starts leave bin/ alone.
    void aDefaultThatCannotBeCopiedIsLeftEmpty_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QByteArray>("why");
        QTest::newRow("cannot be read") << "unreadable" << QByteArray("cannot be read / okunamıyor");
        QTest::newRow("larger than 1 MiB") << "large" << QByteArray("is larger than 1 MiB / 1 MiB'tan büyük");
    }
    void aDefaultThatCannotBeCopiedIsLeftEmpty()
    {
        QFETCH(QString, shape);
        QFETCH(QByteArray, why);
        Sandbox box;
        box.provideBoxTool(QStringLiteral("logger"));
        writeFile(box.defaults() + QStringLiteral("/bin/pbx.dat"), "3");
        writeFile(box.defaults() + QStringLiteral("/bin/user.dat"), "ayse");
        const QString server = box.defaults() + QStringLiteral("/bin/server.dat");
        if (shape == QLatin1String("unreadable")) {
            // A regular file that cannot be read, even by root.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), server));
        } else {
            writeFile(server, QByteArray(1024 * 1024 + 1, 'x'));
        }
        const ProgramResult r = box.start();
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, "cwd=" + QFileInfo(box.bin()).path().toUtf8() + "\nplatform=unset\n");
        const QByteArray note =
            QFile::encodeName(server) + ' ' + why + ": bin/server.dat is left empty / boş bırakıldı";
        QCOMPARE(r.err, "telvorix-musteri-paneli: " + note + '\n');
        QCOMPARE(box.boxToolCall(QStringLiteral("logger")), "-t\ntelvorix-musteri-paneli\n--\n" + note + '\n');
        QCOMPARE(entries(box.bin()).size(), settingsFiles.size());
        QCOMPARE(readFile(box.bin() + QStringLiteral("/server.dat")), QByteArray());
        QCOMPARE(readFile(box.bin() + QStringLiteral("/pbx.dat")), QByteArray("3"));
        QCOMPARE(readFile(box.bin() + QStringLiteral("/user.dat")), QByteArray("ayse"));
        QCOMPARE(entries(QFileInfo(box.bin()).path()), QStringList{QStringLiteral("bin")});

        const ProgramResult next = box.start();
        QCOMPARE(next.code, 0);
        QCOMPARE(next.err, QByteArray());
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
        QTest::newRow("X11 session, the user's platform kept")
            << QString() << QStringLiteral(":97") << QStringLiteral("offscreen") << QByteArray("offscreen");
        QTest::newRow("Wayland with XWayland")
            << QStringLiteral("wayland-0") << QStringLiteral(":97") << QString() << QByteArray("xcb");
        QTest::newRow("Wayland with XWayland, wayland asked for")
            << QStringLiteral("wayland-0") << QStringLiteral(":97") << QStringLiteral("wayland") << QByteArray("xcb");
        QTest::newRow("Wayland without XWayland")
            << QStringLiteral("wayland-0") << QString() << QString() << QByteArray();
    }
    void choosesXWaylandUnderWayland()
    {
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, display);
        QFETCH(QString, platformBefore);
        QFETCH(QByteArray, platformSeen);
        Sandbox box;
        for (auto [name, value] : {std::pair{QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay},
                                   std::pair{QStringLiteral("DISPLAY"), display},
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
            QVERIFY2(r.err.startsWith("telvorix-musteri-paneli: Telvorix Müşteri Paneli needs X11, and this Wayland "
                                      "session has no XWayland"),
                     r.err);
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
        QTest::newRow("zenity (GNOME)") << QStringList{QStringLiteral("zenity")} << QStringLiteral("zenity")
                                        << QStringLiteral("--error");
        QTest::newRow("kdialog (KDE)") << QStringList{QStringLiteral("kdialog")} << QStringLiteral("kdialog")
                                       << QStringLiteral("--error");
        QTest::newRow("both: zenity") << QStringList{QStringLiteral("kdialog"), QStringLiteral("zenity")}
                                      << QStringLiteral("zenity") << QStringLiteral("--error");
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

    // The managed folder: each settings file there replaces the user's at every start, first or
    // later, byte for byte, under the client's own file rules; a file that breaks them is named on the
    // standard error and left out, and the others still apply. Anything else there is no setting.
    void managedFilesReplaceTheUsersAtEveryStart_data()
    {
        QTest::addColumn<bool>("hadBin");
        QTest::addColumn<Files>("defaults"); // in the first-start defaults' bin/
        QTest::addColumn<Files>("managed");
        QTest::addColumn<Kinds>("odd");            // entries of the managed folder that are not plain files
        QTest::addColumn<Files>("expected");       // the user's bin/ after the start
        QTest::addColumn<QStringList>("reported"); // "<file>: <reason>"
        const Files newUser = newUsersBin();
        const Files saved{{QStringLiteral("pbx.dat"), "3"},       {QStringLiteral("server.dat"), "10.0.0.1"},
                          {QStringLiteral("prport.dat"), "3128"}, {QStringLiteral("user.dat"), "ali"},
                          {QStringLiteral("pass.dat"), "sealed"}, {QStringLiteral("oto.dat"), "0"},
                          {QStringLiteral("kurumsal.dat"), ""}};
        const auto with = [](Files files, const Files &over) {
            files.insert(over);
            return files;
        };
        const Files enforced{{QStringLiteral("pbx.dat"), "5"}, {QStringLiteral("prport.dat"), "3129"}};
        const Files bytes{{QStringLiteral("kurumsal.dat"), "santral.\xFE\xFDrket.com.tr\r\n"},
                          {QStringLiteral("pass.dat"), "gizli parola\n"},
                          {QStringLiteral("server.dat"), QByteArray("10.0.0.2\0x", 10)}};
        const Files atBound{{QStringLiteral("user.dat"), QByteArray(1048576, 'u')}};
        const Files beyond{{QStringLiteral("user.dat"), QByteArray(1048577, 'u')}, {QStringLiteral("pbx.dat"), "5"}};
        const Files pbx5{{QStringLiteral("pbx.dat"), "5"}};

        QTest::newRow("later start: the user's saved values replaced")
            << true << Files() << enforced << Kinds() << with(saved, enforced) << QStringList();
        QTest::newRow("first start: over the first-start defaults")
            << false << Files{{QStringLiteral("pbx.dat"), "3"}, {QStringLiteral("server.dat"), "10.0.0.9"}} << enforced
            << Kinds() << with(with(newUser, {{QStringLiteral("server.dat"), "10.0.0.9"}}), enforced) << QStringList();
        QTest::newRow("bytes as they are: code page 1254, line ends, NUL")
            << true << Files() << bytes << Kinds() << with(saved, bytes) << QStringList();
        QTest::newRow("an empty file empties the user's")
            << true << Files() << Files{{QStringLiteral("pbx.dat"), ""}} << Kinds()
            << with(saved, {{QStringLiteral("pbx.dat"), ""}}) << QStringList();
        QTest::newRow("a file at the bound")
            << true << Files() << atBound << Kinds() << with(saved, atBound) << QStringList();
        QTest::newRow("a character device: read as it is")
            << true << Files() << Files() << Kinds{{QStringLiteral("oto.dat"), QStringLiteral("device")}}
            << with(saved, {{QStringLiteral("oto.dat"), ""}}) << QStringList();
        QTest::newRow("one byte beyond the bound: the others apply")
            << true << Files() << beyond << Kinds() << with(saved, pbx5)
            << QStringList{QStringLiteral("user.dat: it is larger than 1048576 bytes")};
        QTest::newRow("a folder, a pipe, a link to nothing: the others apply")
            << true << Files() << pbx5
            << Kinds{{QStringLiteral("server.dat"), QStringLiteral("folder")},
                     {QStringLiteral("prport.dat"), QStringLiteral("fifo")},
                     {QStringLiteral("user.dat"), QStringLiteral("dangling")}}
            << with(saved, pbx5)
            << QStringList{QStringLiteral("server.dat: it is neither a regular file nor a character device"),
                           QStringLiteral("prport.dat: it is neither a regular file nor a character device"),
                           QStringLiteral("user.dat: it is a link to nothing")};
        QTest::newRow("a file that cannot be read, even by root")
            << true << Files() << pbx5 << Kinds{{QStringLiteral("pass.dat"), QStringLiteral("unreadable")}}
            << with(saved, pbx5) << QStringList{QStringLiteral("pass.dat: it cannot be read")};
        QTest::newRow("a first start with a file beyond the bound")
            << false << Files() << beyond << Kinds() << with(newUser, pbx5)
            << QStringList{QStringLiteral("user.dat: it is larger than 1048576 bytes")};
        QTest::newRow("other names are no settings")
            << true << Files() << Files{{QStringLiteral("README"), "notes"}, {QStringLiteral("pbx.dat.bak"), "9"}}
            << Kinds() << saved << QStringList();
        QTest::newRow("no managed folder") << true << Files() << Files() << Kinds() << saved << QStringList();
    }
    void managedFilesReplaceTheUsersAtEveryStart()
    {
        QFETCH(bool, hadBin);
        QFETCH(Files, defaults);
        QFETCH(Files, managed);
        QFETCH(Kinds, odd);
        QFETCH(Files, expected);
        QFETCH(QStringList, reported);
        Sandbox box;
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            writeFile(box.defaults() + QStringLiteral("/bin/") + it.key(), it.value());
        if (hadBin) {
            const Files saved{{QStringLiteral("pbx.dat"), "3"},       {QStringLiteral("server.dat"), "10.0.0.1"},
                              {QStringLiteral("prport.dat"), "3128"}, {QStringLiteral("user.dat"), "ali"},
                              {QStringLiteral("pass.dat"), "sealed"}, {QStringLiteral("oto.dat"), "0"},
                              {QStringLiteral("kurumsal.dat"), ""}};
            for (auto it = saved.cbegin(); it != saved.cend(); ++it)
                writeFile(box.bin() + QLatin1Char('/') + it.key(), it.value(), QFile::ReadOwner | QFile::WriteOwner);
        }
        // As an administrator leaves them: readable by all.
        for (auto it = managed.cbegin(); it != managed.cend(); ++it)
            writeFile(box.managed() + QLatin1Char('/') + it.key(), it.value(),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        for (auto it = odd.cbegin(); it != odd.cend(); ++it) {
            const QString file = box.managed() + QLatin1Char('/') + it.key();
            QDir().mkpath(box.managed());
            if (it.value() == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(file));
            else if (it.value() == QLatin1String("fifo"))
                QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
            else if (it.value() == QLatin1String("dangling"))
                QVERIFY(QFile::link(box.path(QStringLiteral("nowhere")), file));
            else if (it.value() == QLatin1String("unreadable"))
                QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), file));
            else if (it.value() == QLatin1String("device"))
                QVERIFY(QFile::link(QStringLiteral("/dev/null"), file));
        }

        const ProgramResult r = box.start();
        QCOMPARE(r.code, 0);
        QByteArray said;
        for (const QString &line : reported)
            said += "telvorix-musteri-paneli: " + box.managed().toUtf8() + '/'
                    + line.section(QStringLiteral(": "), 0, 0).toUtf8()
                    + " is not applied: " + line.section(QStringLiteral(": "), 1).toUtf8() + '\n';
        QCOMPARE(r.err, said);
        QCOMPARE(r.out, "cwd=" + QFileInfo(box.bin()).path().toUtf8() + "\nplatform=unset\n");
        // Nothing left beside the seven files, each the user's alone, whatever the managed file's mode.
        QCOMPARE(entries(box.bin()), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QString file = box.bin() + QLatin1Char('/') + it.key();
            QVERIFY2(readFile(file) == it.value(), qPrintable(it.key()));
            QCOMPARE(QFileInfo(file).permissions()
                         & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                     QFile::Permissions());
        }
    }

    // A managed pass.dat in plain text, readable by one group (root:<group>, mode 0640): a user of
    // that group gets it; any other user is told so and gets the other managed files all the same.
    void aManagedPasswordReadableByAGroup_data()
    {
        QTest::addColumn<bool>("member");
        QTest::newRow("a member of the group") << true;
        QTest::newRow("not a member") << false;
    }
    void aManagedPasswordReadableByAGroup()
    {
        QFETCH(bool, member);
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("starting the launcher as another user needs root and setpriv");
        const uid_t user = 65534;
        const gid_t group = 4242;
        Sandbox box;
        box.setUserId(-1);
        for (const QString &folder : {box.path(QString()), box.path(QStringLiteral("launcher"))})
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                      | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(box.path(QStringLiteral("launcher/telvorix_musteri_paneli")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther));
        QVERIFY(QDir().mkpath(box.home()));
        QCOMPARE(::chown(QFile::encodeName(box.home()).constData(), user, user), 0);
        writeFile(box.managed() + QStringLiteral("/pbx.dat"), "5",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        const QString pass = box.managed() + QStringLiteral("/pass.dat");
        writeFile(pass, "gizli parola", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(::chown(QFile::encodeName(pass).constData(), 0, group), 0);

        const QStringList as{QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(user),
                             member ? QStringLiteral("--groups=%1").arg(group) : QStringLiteral("--clear-groups")};
        const ProgramResult r =
            runProgram(QStringLiteral("setpriv"), as + QStringList{box.launcher()}, box.env(), {}, 20000);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, "cwd=" + QFileInfo(box.bin()).path().toUtf8() + "\nplatform=unset\n");
        QCOMPARE(r.err,
                 member ? QByteArray()
                        : "telvorix-musteri-paneli: " + pass.toUtf8() + " is not applied: this user may not read it\n");
        QCOMPARE(readFile(box.bin() + QStringLiteral("/pbx.dat")), QByteArray("5"));
        QCOMPARE(readFile(box.bin() + QStringLiteral("/pass.dat")), member ? QByteArray("gizli parola") : QByteArray());
        QCOMPARE(QFileInfo(box.bin() + QStringLiteral("/pass.dat")).ownerId(), user);
    }

    // Without a graphical session neither the launcher nor the client gets as far as Qt's platform
    // plugin (whose abort would follow): both say so in Turkish and English and end with 1. A platform
    // that needs no display, asked for by name, is left to Qt.
    void saysWhenThereIsNoGraphicalSession_data()
    {
        QTest::addColumn<bool>("launcher"); // or the client itself
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("refused");
        for (const bool launcher : {true, false}) {
            const char *who = launcher ? "launcher" : "client";
            QTest::addRow("%s, nothing set", who) << launcher << QString() << true;
            QTest::addRow("%s, xcb asked for", who) << launcher << QStringLiteral("xcb") << true;
            QTest::addRow("%s, wayland asked for", who) << launcher << QStringLiteral("wayland") << true;
        }
        QTest::newRow("launcher, offscreen asked for") << true << QStringLiteral("offscreen") << false;
    }
    void saysWhenThereIsNoGraphicalSession()
    {
        QFETCH(bool, launcher);
        QFETCH(QString, platform);
        QFETCH(bool, refused);
        Sandbox box;
        box.env().remove(QStringLiteral("DISPLAY"));
        box.env().remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (!platform.isEmpty())
            box.env().insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        const ProgramResult r = launcher ? box.start()
                                         : runProgram(QStringLiteral(TELVORIX_BUILD_DIR "/telvorix_musteri_paneli"), {},
                                                      box.env(), {}, 20000);
        if (!refused) {
            QCOMPARE(r.code, 0);
            QCOMPARE(r.out, "cwd=" + QFileInfo(box.bin()).path().toUtf8() + "\nplatform=" + platform.toUtf8() + "\n");
            return;
        }
        const QByteArray who = launcher ? "telvorix-musteri-paneli: " : "telvorix_musteri_paneli: ";
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, who
                            + "no graphical session was found (neither DISPLAY nor WAYLAND_DISPLAY is set): start "
                              "Telvorix Müşteri Paneli from a desktop session.\n"
                            + who
                            + "grafik oturumu bulunamadı (DISPLAY ve WAYLAND_DISPLAY tanımlı değil): Telvorix Müşteri "
                              "Paneli'ni bir masaüstü oturumundan başlatın.\n");
        QVERIFY(!QFileInfo::exists(box.bin()));
    }

    // An X display that cannot be reached is said as plainly, naming it, before Qt's platform plugin
    // would abort: the client ends with 1, started by the launcher or on its own, whatever platform
    // the session gives it.
    void saysWhenTheDisplayCannotBeReached_data()
    {
        QTest::addColumn<bool>("launcher"); // or the client itself
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("platform");
        for (const bool launcher : {true, false}) {
            const char *who = launcher ? "launcher" : "client";
            QTest::addRow("%s, X11 session", who) << launcher << QString() << QString();
            QTest::addRow("%s, xcb asked for", who) << launcher << QString() << QStringLiteral("xcb");
            QTest::addRow("%s, XWayland", who) << launcher << QStringLiteral("wayland-0") << QStringLiteral("xcb");
        }
    }
    void saysWhenTheDisplayCannotBeReached()
    {
        QFETCH(bool, launcher);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, platform);
        const QString display = QStringLiteral(":77");
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X77")))
            QSKIP("this machine has an X display :77");
        Sandbox box;
        box.useTheRealClient();
        box.env().insert(QStringLiteral("DISPLAY"), display);
        waylandDisplay.isEmpty() ? box.env().remove(QStringLiteral("WAYLAND_DISPLAY"))
                                 : box.env().insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
        platform.isEmpty() ? box.env().remove(QStringLiteral("QT_QPA_PLATFORM"))
                           : box.env().insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        const ProgramResult r = launcher ? box.start()
                                         : runProgram(QStringLiteral(TELVORIX_BUILD_DIR "/telvorix_musteri_paneli"), {},
                                                      box.env(), {}, 20000);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, "telvorix_musteri_paneli: the X display :77 (DISPLAY) cannot be reached: check DISPLAY, or "
                        "start Telvorix Müşteri Paneli from a desktop session.\n"
                        "telvorix_musteri_paneli: :77 X ekranına (DISPLAY) ulaşılamıyor: DISPLAY'i denetleyin ya da "
                        "Telvorix Müşteri Paneli'ni bir masaüstü oturumundan başlatın.\n");
    }

    // As root the engine shows pages without its sandbox: said once, and the client starts.
    void saysOnceWhenStartedAsRoot_data()
    {
        QTest::addColumn<int>("uid");
        QTest::newRow("root") << 0;
        QTest::newRow("a normal user") << 1000;
    }
    void saysOnceWhenStartedAsRoot()
    {
        QFETCH(int, uid);
        Sandbox box;
        box.setUserId(uid);
        const ProgramResult r = box.start();
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, "cwd=" + QFileInfo(box.bin()).path().toUtf8() + "\nplatform=unset\n");
        QCOMPARE(r.err,
                 uid == 0 ? QByteArray(
                     "telvorix-musteri-paneli: started as root: the web engine then shows pages without its sandbox; "
                     "run the client under a normal user account (kiosks too).\n")
                          : QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
