// The launcher's own choices, at script level: the build tree's launcher copied beside a stand-in of
// the client that reports where and how it was started, under a temporary HOME, with a PATH that holds
// only the tools the launcher uses.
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
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString launcher() const { return path(QStringLiteral("launcher/telvorix-musteri-paneli")); }
    QString home() const { return path(QStringLiteral("home")); }
    QString bin() const { return home() + QStringLiteral("/.local/share/telvorix/bin"); }
    QProcessEnvironment &env() { return m_env; }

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

};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
