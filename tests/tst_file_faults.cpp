// The settings files under faults of the file system: a missing or wrong "bin", files without
// rights, a read-only "bin", a full disk, a writer killed between its temporary file and the
// rename, a working directory removed or deeper than PATH_MAX; the protection key's folder, an
// unreadable key, two clients making the key at once. Root may read and write every file, so each
// case runs file_fault_helper in a child process as nobody (as the test's own user when the test
// does not run as root).
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {
// A file's bytes, or "<missing>". A file of the test's own that it made unreadable is read by lending
// it the owner's read right for the moment, as root reads it without: the checks are the same for
// a developer as for root.
QByteArray bytesOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    const bool lend = ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                      && (st.st_mode & S_IRUSR) == 0 && ::chmod(name.constData(), st.st_mode | S_IRUSR) == 0;
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<missing>");
    if (lend)
        ::chmod(name.constData(), st.st_mode & 07777);
    return bytes;
}

const QStringList fileNames{QStringLiteral("pbx"),     QStringLiteral("server"), QStringLiteral("prport"),
                            QStringLiteral("user"),    QStringLiteral("pass"),   QStringLiteral("oto"),
                            QStringLiteral("kurumsal")};
const QMap<QString, QByteArray> oldValues{{QStringLiteral("pbx"), "1"},
                                          {QStringLiteral("server"), "10.0.0.9"},
                                          {QStringLiteral("prport"), "3128"},
                                          {QStringLiteral("user"), "eski"},
                                          {QStringLiteral("pass"), "eski-parola"},
                                          {QStringLiteral("oto"), "1"},
                                          {QStringLiteral("kurumsal"), "kurum.example.com"}};
// What TAMAM saves; the password is saved protected, and the corporate address is never its to save.
const QMap<QString, QByteArray> newValues{
    {QStringLiteral("pbx"), "2"},     {QStringLiteral("server"), "10.1.1.1"},  {QStringLiteral("prport"), "8080"},
    {QStringLiteral("user"), "yeni"}, {QStringLiteral("pass"), "yeni-parola"}, {QStringLiteral("oto"), "0"}};
const QStringList tamamArguments{
    QStringLiteral("tamam"),       QStringLiteral("pbx=2"),     QStringLiteral("server=10.1.1.1"),
    QStringLiteral("prport=8080"), QStringLiteral("user=yeni"), QStringLiteral("pass=yeni-parola"),
    QStringLiteral("oto=0")};

// How a case lays out the working directory and the child's limits.
struct Layout {
    enum Bin { Folder, Missing, PlainFile };
    Bin bin = Folder;
    int binMode = 0755;
    QString folderInPlaceOf;  // a settings file that is a folder
    QString missing;          // a settings file that does not exist
    QMap<QString, int> modes; // settings file -> mode
    bool keyFolderWritable = true;
    QString othersFile; // a settings file that stays root's, writable by everyone
    QStringList childOptions;
};

// Variables the child gets in place of the test's: a null value removes one.
using Environment = QMap<QString, QString>;

struct ChildRun {
    QStringList lines;
    QByteArray errors;
    bool killed = false;
    int exitCode = -1;
    // Ran to its end and exited cleanly (a sanitizer's report would make the exit code non-zero).
    bool finished() const { return !killed && exitCode == 0 && lines.contains(QStringLiteral("done")); }
    QStringList with(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                out << line.mid(prefix.size());
        return out;
    }
};

// The helper, and the sanitizers' suppression files when there are any, copied where the child's
// user can read them: the build folder may lie where only root can.
const QTemporaryDir &childTools()
{
    static const QTemporaryDir dir = [] {
        QTemporaryDir d;
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/file_fault_helper"),
                    d.filePath(QStringLiteral("file_fault_helper")));
        ::chmod(QFile::encodeName(d.path()).constData(), 0755);
        return d;
    }();
    return dir;
}

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name :
         {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS")}) {
        QStringList options = env.value(name).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (QString &option : options) {
            if (!option.startsWith(QLatin1String("suppressions=")))
                continue;
            const QString copy = childTools().filePath(name + QStringLiteral(".supp"));
            QFile::copy(option.mid(13), copy);
            ::chmod(QFile::encodeName(copy).constData(), 0644);
            option = QStringLiteral("suppressions=") + copy;
        }
        if (!options.isEmpty())
            env.insert(name, options.join(QLatin1Char(':')));
    }
    return env;
}

// A working directory with its "bin" and a configuration folder for the protection key, handed to a
// user without root's rights.
class Scene {
public:
    explicit Scene(const Layout &layout) : m_layout(layout)
    {
        if (layout.bin == Layout::Folder) {
            QVERIFY(QDir(root()).mkdir(QStringLiteral("bin")));
            for (const QString &name : fileNames) {
                if (name == layout.missing)
                    continue;
                if (name == layout.folderInPlaceOf)
                    QVERIFY(QDir(root()).mkpath(QStringLiteral("bin/%1.dat").arg(name)));
                else
                    put(QStringLiteral("bin/%1.dat").arg(name), oldValues[name]);
            }
        } else if (layout.bin == Layout::PlainFile) {
            put(QStringLiteral("bin"), "not a folder");
        }
        QVERIFY(QDir(m_config.path()).mkdir(QStringLiteral("runtime")));
        QCOMPARE(::chmod(QFile::encodeName(m_config.path() + QStringLiteral("/runtime")).constData(), 0700), 0);
        if (::geteuid() == 0) {
            giveToChild(root());
            giveToChild(m_config.path());
        }
        if (!layout.othersFile.isEmpty() && ::geteuid() == 0) {
            QCOMPARE(::chown(QFile::encodeName(file(layout.othersFile)).constData(), 0, 0), 0);
            QCOMPARE(::chmod(QFile::encodeName(file(layout.othersFile)).constData(), 0666), 0);
        }
        for (auto it = layout.modes.cbegin(); it != layout.modes.cend(); ++it)
            QCOMPARE(::chmod(QFile::encodeName(file(it.key())).constData(), mode_t(it.value())), 0);
        if (layout.bin == Layout::Folder)
            QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("bin"))).constData(), mode_t(layout.binMode)), 0);
        if (!layout.keyFolderWritable)
            QCOMPARE(::chmod(QFile::encodeName(m_config.path()).constData(), 0555), 0);
    }

    ~Scene()
    {
        // Rights back, so that the folders can be removed by a user who is not root.
        ::chmod(QFile::encodeName(m_config.path()).constData(), 0755);
        ::chmod(QFile::encodeName(path(QStringLiteral("bin"))).constData(), 0755);
        QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ::chmod(QFile::encodeName(it.next()).constData(), 0755);
        // rm walks folders deeper than PATH_MAX, which the removal of QTemporaryDir cannot.
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"), root()});
    }

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return root() + QLatin1Char('/') + relative; }
    QString file(const QString &name) const { return path(QStringLiteral("bin/%1.dat").arg(name)); }
    QString config() const { return m_config.path(); }
    QString keyFile() const { return m_config.path() + QStringLiteral("/telvorix/data-protection.key"); }
    QByteArray bytes(const QString &relative) const { return bytesOf(path(relative)); }
    // Files in "bin" beside the seven, such as a write's temporary file.
    QStringList strays() const
    {
        QStringList out;
        for (const QString &entry :
             QDir(path(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!fileNames.contains(entry.chopped(entry.endsWith(QLatin1String(".dat")) ? 4 : 0)))
                out << entry;
        return out;
    }
    // Every byte the case left on disk, the key's folder included.
    QByteArray everything() const
    {
        QByteArray all;
        for (const QString &top : {root(), m_config.path()}) {
            QDirIterator it(top, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly))
                    all += f.readAll();
            }
        }
        return all;
    }

    enum Limits { CaseLimits, NoLimits };
    ChildRun run(const QStringList &arguments, Limits limits = CaseLimits, const Environment &changes = {}) const
    {
        const auto child = start(arguments, limits, changes);
        child->closeWriteChannel();
        return finish(*child);
    }

    // A child started and left running, for children that act together.
    std::unique_ptr<QProcess> start(const QStringList &arguments, Limits limits = CaseLimits,
                                    const Environment &changes = {}) const
    {
        const QString helper = childTools().filePath(QStringLiteral("file_fault_helper"));
        QStringList args = (limits == CaseLimits ? m_layout.childOptions : QStringList()) + arguments;
        QString program = helper;
        if (::geteuid() == 0) {
            args = QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                               QStringLiteral("--clear-groups"), QStringLiteral("--"), helper}
                   + args;
            program = QStringLiteral("setpriv");
        }
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = childEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_config.path() + QStringLiteral("/runtime"));
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            if (it.value().isNull())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        child->setProcessEnvironment(env);
        child->setWorkingDirectory(root());
        child->start(program, args);
        return child;
    }

    static ChildRun finish(QProcess &child)
    {
        ChildRun result;
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished(5000);
            qWarning("file_fault_helper did not finish");
        }
        result.killed = child.exitStatus() == QProcess::CrashExit;
        result.exitCode = child.exitCode();
        result.errors = child.readAllStandardError();
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                result.lines << QString::fromUtf8(line);
        return result;
    }

private:
    void put(const QString &relative, const QByteArray &bytes)
    {
        QFile f(path(relative));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    static void giveToChild(const QString &top)
    {
        QStringList all{top};
        QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        for (const QString &entry : all)
            QCOMPARE(::lchown(QFile::encodeName(entry).constData(), 65534, 65534), 0); // nobody, nogroup
    }

    Layout m_layout;
    QTemporaryDir m_dir;
    QTemporaryDir m_config;
};

QString modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8) : QString();
}

} // namespace

Q_DECLARE_METATYPE(Layout)

class TestFileFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/file_fault_helper")));
        if (::geteuid() == 0)
            QVERIFY2(QProcess::execute(QStringLiteral("setpriv"), {QStringLiteral("--version")}) == 0,
                     "setpriv is missing");
    }

    void tamamUnderFaults_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("failing"); // the file named in the box: a settings file, "key", or none
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("saved"); // the files that hold TAMAM's values afterwards

        const QStringList none;
        const QStringList all{QStringLiteral("pbx"),  QStringLiteral("server"), QStringLiteral("prport"),
                              QStringLiteral("user"), QStringLiteral("pass"),   QStringLiteral("oto")};
        const QStringList throughUser = all.mid(0, 4);
        Layout l;

        l = {};
        l.bin = Layout::Missing;
        QTest::newRow("no bin") << l << "pbx"
                                << "No such file or directory" << none;
        l = {};
        l.bin = Layout::PlainFile;
        QTest::newRow("bin is a file") << l << "pbx"
                                       << "Not a directory" << none;
        l = {};
        l.folderInPlaceOf = QStringLiteral("server");
        QTest::newRow("server.dat is a folder") << l << "server"
                                                << "Is a directory" << all.mid(0, 1);
        l = {};
        l.folderInPlaceOf = QStringLiteral("pass");
        QTest::newRow("pass.dat is a folder") << l << "pass"
                                              << "Is a directory" << throughUser;
        l = {};
        l.modes = {{QStringLiteral("user"), 0}};
        QTest::newRow("user.dat without any right") << l << "user"
                                                    << "Permission denied" << all.mid(0, 3);
        l = {};
        l.modes = {{QStringLiteral("prport"), 0444}};
        QTest::newRow("prport.dat read-only") << l << "prport"
                                              << "Permission denied" << all.mid(0, 2);
        l = {};
        l.modes = {{QStringLiteral("user"), 0200}};
        QTest::newRow("user.dat write-only") << l << ""
                                             << "" << all;
        l = {};
        l.binMode = 0555;
        QTest::newRow("read-only bin, the files writable") << l << ""
                                                           << "" << all;
        l = {};
        l.binMode = 0555;
        l.missing = QStringLiteral("user");
        QTest::newRow("read-only bin, user.dat missing") << l << "user"
                                                         << "Permission denied" << all.mid(0, 3);
        l = {};
        l.childOptions = {QStringLiteral("--fsize-limit=4")};
        QTest::newRow("disk full after four bytes") << l << "server"
                                                    << "File too large" << all.mid(0, 1);
        l = {};
        l.keyFolderWritable = false;
        QTest::newRow("no protection key can be made") << l << "key"
                                                       << "Permission denied" << throughUser;
    }
    void tamamUnderFaults()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, failing);
        QFETCH(QString, reason);
        QFETCH(QStringList, saved);
        Scene scene(layout);
        const QByteArray binBefore = scene.bytes(QStringLiteral("bin"));
        const ChildRun run = scene.run(tamamArguments);
        QVERIFY2(run.finished(), run.errors.constData());

        QStringList boxes;
        if (!failing.isEmpty()) {
            const QString full = failing == QLatin1String("key") ? scene.keyFile() : scene.file(failing);
            boxes << QStringLiteral("Cannot create file \"%1\". %2.").arg(full, reason);
        }
        QCOMPARE(run.with(QStringLiteral("box:")), boxes);

        // The files that TAMAM reached hold their new values, every other keeps its old one.
        for (const QString &name : fileNames) {
            const QString relative = QStringLiteral("bin/%1.dat").arg(name);
            if (layout.bin != Layout::Folder) {
                QCOMPARE(scene.bytes(QStringLiteral("bin")), binBefore);
                continue;
            }
            if (name == layout.folderInPlaceOf) {
                QVERIFY(QFileInfo(scene.path(relative)).isDir());
            } else if (saved.contains(name) && name == QLatin1String("pass")) {
                QVERIFY(scene.bytes(relative).startsWith("TVXDP1:"));
            } else if (saved.contains(name)) {
                QCOMPARE(scene.bytes(relative), newValues[name]);
            } else if (name == layout.missing) {
                QVERIFY(!QFileInfo::exists(scene.path(relative)));
            } else {
                QCOMPARE(scene.bytes(relative), oldValues[name]);
            }
            if (layout.modes.contains(name))
                QCOMPARE(modeOf(scene.file(name)), QString::number(layout.modes[name], 8));
        }
        if (layout.bin == Layout::Folder)
            QCOMPARE(scene.strays(), QStringList());
        if (saved.contains(QLatin1String("pass")))
            QCOMPARE(scene.run({QStringLiteral("password")}).with(QStringLiteral("password:")),
                     QStringList{QString::fromLatin1(newValues[QStringLiteral("pass")])});

        // The password in clear is nowhere: not on disk, not in anything the child said.
        const QByteArray password = newValues[QStringLiteral("pass")];
        QVERIFY(!scene.everything().contains(password));
        QVERIFY(!run.lines.join(QLatin1Char('\n')).contains(QString::fromLatin1(password)));
        QVERIFY(!run.errors.contains(password));
    }

    void readUnderFaults_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // "value:<text>" or "error:<reason>"
        Layout l;
        l = {};
        l.bin = Layout::Missing;
        QTest::newRow("no bin") << l << "pbx"
                                << "error:No such file or directory";
        l = {};
        l.bin = Layout::PlainFile;
        QTest::newRow("bin is a file") << l << "oto"
                                       << "error:Not a directory";
        l = {};
        l.folderInPlaceOf = QStringLiteral("server");
        QTest::newRow("server.dat is a folder") << l << "server"
                                                << "error:Is a directory";
        l = {};
        l.modes = {{QStringLiteral("user"), 0}};
        QTest::newRow("user.dat without any right") << l << "user"
                                                    << "error:Permission denied";
        l = {};
        l.modes = {{QStringLiteral("user"), 0200}};
        QTest::newRow("user.dat write-only") << l << "user"
                                             << "error:Permission denied";
        l = {};
        l.modes = {{QStringLiteral("prport"), 0444}};
        QTest::newRow("prport.dat read-only") << l << "prport"
                                              << "value:3128";
        l = {};
        l.binMode = 0555;
        QTest::newRow("read-only bin") << l << "kurumsal"
                                       << "value:kurum.example.com";
    }
    void readUnderFaults()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Scene scene(layout);
        const QString fileName = QStringLiteral("bin\\%1.dat").arg(name);
        const ChildRun run = scene.run({QStringLiteral("read"), fileName});
        QVERIFY2(run.finished(), run.errors.constData());
        QString line = QStringLiteral("read:%1:%2").arg(fileName, expected);
        if (expected.startsWith(QLatin1String("error:")))
            line = QStringLiteral("read:%1:error:Cannot open file \"%2\". %3")
                       .arg(fileName, scene.file(name), expected.mid(6));
        QCOMPARE(run.with(QStringLiteral("read:")), QStringList{line.mid(5)});
    }

    // The corporate login's save of bin/kurumsal.dat, its one settings file.
    void corporateLoginUnderFaults_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("reason"); // the cause in the box, or empty when the save lands
        Layout l;
        l = {};
        l.bin = Layout::Missing;
        QTest::newRow("no bin") << l << "No such file or directory";
        l = {};
        l.bin = Layout::PlainFile;
        QTest::newRow("bin is a file") << l << "Not a directory";
        l = {};
        l.folderInPlaceOf = QStringLiteral("kurumsal");
        QTest::newRow("kurumsal.dat is a folder") << l << "Is a directory";
        l = {};
        l.modes = {{QStringLiteral("kurumsal"), 0}};
        QTest::newRow("kurumsal.dat without any right") << l << "Permission denied";
        l = {};
        l.modes = {{QStringLiteral("kurumsal"), 0444}};
        QTest::newRow("kurumsal.dat read-only") << l << "Permission denied";
        l = {};
        l.binMode = 0555;
        QTest::newRow("read-only bin, the file writable") << l << "";
        l = {};
        l.binMode = 0555;
        l.missing = QStringLiteral("kurumsal");
        QTest::newRow("read-only bin, kurumsal.dat missing") << l << "Permission denied";
        l = {};
        l.childOptions = {QStringLiteral("--fsize-limit=4")};
        QTest::newRow("disk full after four bytes") << l << "File too large";
    }
    void corporateLoginUnderFaults()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, reason);
        Scene scene(layout);
        const QByteArray typed = "yeni.kurum.example.com";
        const ChildRun run = scene.run({QStringLiteral("kurumsal"), QString::fromLatin1(typed)});
        QVERIFY2(run.finished(), run.errors.constData());
        const QStringList boxes = reason.isEmpty()
                                      ? QStringList()
                                      : QStringList{QStringLiteral("Cannot create file \"%1\". %2.")
                                                        .arg(scene.file(QStringLiteral("kurumsal")), reason)};
        QCOMPARE(run.with(QStringLiteral("box:")), boxes);
        if (layout.bin != Layout::Folder)
            return; // nothing to keep: checked by the box alone
        for (const QString &name : fileNames) {
            const QString relative = QStringLiteral("bin/%1.dat").arg(name);
            if (name == layout.folderInPlaceOf)
                QVERIFY(QFileInfo(scene.path(relative)).isDir());
            else if (name == layout.missing)
                QVERIFY(!QFileInfo::exists(scene.path(relative)));
            else if (name == QLatin1String("kurumsal") && reason.isEmpty())
                QCOMPARE(scene.bytes(relative), typed);
            else
                QCOMPARE(scene.bytes(relative), oldValues[name]);
        }
        QCOMPARE(scene.strays(), QStringList());
    }

    // Killed when the new value is complete in the temporary file but not yet renamed over the old
    // one: the old value survives, a read takes it, and the next save of that file removes the
    // leftover, so kills one after another leave nothing behind.
    void killedBetweenTemporaryFileAndRename_data()
    {
        QTest::addColumn<QString>("victim");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("at the server number") << "pbx" << QStringList();
        QTest::newRow("at the password") << "pass"
                                         << QStringList{QStringLiteral("pbx"), QStringLiteral("server"),
                                                        QStringLiteral("prport"), QStringLiteral("user")};
        QTest::newRow("at the corporate address") << "kurumsal" << QStringList();
    }
    void killedBetweenTemporaryFileAndRename()
    {
        QFETCH(QString, victim);
        QFETCH(QStringList, saved);
        Layout layout;
        layout.childOptions = {QStringLiteral("--kill-before-rename-to=%1.dat").arg(victim)};
        Scene scene(layout);
        const QByteArray corporate = "yeni.kurum.example.com";
        const bool atLogin = victim == QLatin1String("kurumsal");
        const QStringList command =
            atLogin ? QStringList{QStringLiteral("kurumsal"), QString::fromLatin1(corporate)} : tamamArguments;
        const ChildRun killed = scene.run(command);
        QVERIFY2(killed.killed, killed.errors.constData());
        QVERIFY(!killed.lines.contains(QStringLiteral("done")));
        for (const QString &name : fileNames) {
            const QByteArray expected = saved.contains(name) ? newValues[name] : oldValues[name];
            QCOMPARE(scene.bytes(QStringLiteral("bin/%1.dat").arg(name)), expected);
        }
        const QStringList strays = scene.strays();
        QCOMPARE(strays.size(), 1);
        QVERIFY(strays.front().startsWith(victim + QStringLiteral(".dat.")));
        const QByteArray leftover = scene.bytes(QStringLiteral("bin/") + strays.front());
        QVERIFY(victim == QLatin1String("pass") ? leftover.startsWith("TVXDP1:")
                                                : leftover == (atLogin ? corporate : newValues[victim]));

        // A read takes the old value; the next save lands and leaves no temporary file.
        const QString fileName = QStringLiteral("bin\\%1.dat").arg(victim);
        QCOMPARE(scene.run({QStringLiteral("read"), fileName}, Scene::NoLimits).with(QStringLiteral("read:")),
                 QStringList{QStringLiteral("%1:value:%2").arg(fileName, QString::fromLatin1(oldValues[victim]))});
        const ChildRun again = scene.run(command, Scene::NoLimits);
        QVERIFY2(again.finished(), again.errors.constData());
        QCOMPARE(again.with(QStringLiteral("box:")), QStringList());
        if (atLogin) {
            QCOMPARE(scene.bytes(QStringLiteral("bin/kurumsal.dat")), corporate);
            QCOMPARE(scene.strays(), QStringList());
            return;
        }
        for (const QString &name : fileNames) {
            if (name != QLatin1String("pass") && name != QLatin1String("kurumsal"))
                QCOMPARE(scene.bytes(QStringLiteral("bin/%1.dat").arg(name)), newValues[name]);
        }
        QCOMPARE(scene.run({QStringLiteral("password")}, Scene::NoLimits).with(QStringLiteral("password:")),
                 QStringList{QString::fromLatin1(newValues[QStringLiteral("pass")])});
        QCOMPARE(scene.strays(), QStringList());
        QVERIFY(!scene.everything().contains(newValues[QStringLiteral("pass")]));
    }

    // Files are opened by their names below the working directory. Where the system cannot tell
    // that directory's path (it was removed), the message says so and nothing lands elsewhere; a
    // path longer than PATH_MAX is no obstacle.
    void workingDirectoryRemovedOrDeep_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("reason"); // empty when the save and the read both land
        QTest::newRow("removed") << "--removed-working-directory"
                                 << "No such file or directory";
        QTest::newRow("deeper than PATH_MAX") << "--deep-working-directory"
                                              << "";
    }
    void workingDirectoryRemovedOrDeep()
    {
        QFETCH(QString, option);
        QFETCH(QString, reason);
        Layout layout;
        layout.childOptions = {option};
        Scene scene(layout);
        const QString typed = QStringLiteral("yeni.kurum.example.com");
        const ChildRun save = scene.run({QStringLiteral("kurumsal"), typed});
        QVERIFY2(save.finished(), save.errors.constData());
        const ChildRun read = scene.run({QStringLiteral("read"), QStringLiteral("bin\\kurumsal.dat")});
        QVERIFY2(read.finished(), read.errors.constData());
        if (reason.isEmpty()) {
            QCOMPARE(save.with(QStringLiteral("box:")), QStringList());
            QCOMPARE(read.with(QStringLiteral("read:")),
                     QStringList{QStringLiteral("bin\\kurumsal.dat:value:") + typed});
        } else {
            const QString unknown = QStringLiteral("<working directory unknown>/bin/kurumsal.dat");
            QCOMPARE(save.with(QStringLiteral("box:")),
                     QStringList{QStringLiteral("Cannot create file \"%1\". %2.").arg(unknown, reason)});
            QCOMPARE(read.with(QStringLiteral("read:")),
                     QStringList{
                         QStringLiteral("bin\\kurumsal.dat:error:Cannot open file \"%1\". %2").arg(unknown, reason)});
        }
        QCOMPARE(scene.bytes(QStringLiteral("bin/kurumsal.dat")), oldValues[QStringLiteral("kurumsal")]);
        QCOMPARE(scene.strays(), QStringList());
    }

    // A writer that may not give a file back to its owner writes it in place instead of replacing
    // it with a file of its own, so the owner's next save still works.
    void fileOfAnotherUserIsWrittenInPlace()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to leave a file to another user than the child's");
        Layout layout;
        layout.othersFile = QStringLiteral("kurumsal");
        Scene scene(layout);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(scene.file(QStringLiteral("kurumsal"))).constData(), &before), 0);
        const ChildRun run = scene.run({QStringLiteral("kurumsal"), QStringLiteral("yeni.kurum.example.com")});
        QVERIFY2(run.finished(), run.errors.constData());
        QCOMPARE(run.with(QStringLiteral("box:")), QStringList());
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(scene.file(QStringLiteral("kurumsal"))).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, uid_t(0));
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(scene.bytes(QStringLiteral("bin/kurumsal.dat")), QByteArray("yeni.kurum.example.com"));
        QCOMPARE(scene.strays(), QStringList());
    }

    // The key's folder by the XDG rules, and every failure to make it with its real cause. TAMAM
    // then ends at the password: "bin\pass.dat" keeps its old value and no key is made anywhere.
    void keyFolderUnderFaults_data()
    {
        QTest::addColumn<QString>("home"); // "<unset>", "relative" or "read-only"
        QTest::addColumn<QString>("reason");
        QTest::newRow("HOME unset") << "<unset>"
                                    << "";
        QTest::newRow("HOME relative") << "relative"
                                       << "";
        QTest::newRow("read-only home") << "read-only"
                                        << "Permission denied";
    }
    void keyFolderUnderFaults()
    {
        QFETCH(QString, home);
        QFETCH(QString, reason);
        Scene scene(Layout{});
        const QString homePath = scene.path(QStringLiteral("home"));
        QVERIFY(QDir().mkdir(homePath));
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(homePath).constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(QFile::encodeName(homePath).constData(), 0555), 0);
        Environment env{{QStringLiteral("XDG_CONFIG_HOME"), QString()}};
        env[QStringLiteral("HOME")] = home == QLatin1String("<unset>")    ? QString()
                                      : home == QLatin1String("relative") ? QStringLiteral("home")
                                                                          : homePath;
        const ChildRun run = scene.run(tamamArguments, Scene::CaseLimits, env);
        QVERIFY2(run.finished(), run.errors.constData());
        const QString box =
            reason.isEmpty()
                ? QStringLiteral("Cannot create file \"<home folder unknown>/.config/telvorix/data-protection.key\". "
                                 "Neither XDG_CONFIG_HOME nor HOME names an absolute folder.")
                : QStringLiteral("Cannot create file \"%1/.config/telvorix/data-protection.key\". %2.")
                      .arg(homePath, reason);
        QCOMPARE(run.with(QStringLiteral("box:")), QStringList{box});
        QCOMPARE(scene.bytes(QStringLiteral("bin/pass.dat")), oldValues[QStringLiteral("pass")]);
        QCOMPARE(QDir(homePath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(scene.config()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("runtime")});
    }

    // A key the user cannot read (root reads every file, so the child is not root) is not taken for
    // a missing one: it is kept, the save fails naming it, the read says so, and "bin\pass.dat" stays.
    void unreadableKeyIsKept()
    {
        Scene scene(Layout{});
        QVERIFY(scene.run(tamamArguments).finished());
        const QByteArray saved = scene.bytes(QStringLiteral("bin/pass.dat"));
        const QByteArray keyBytes = bytesOf(scene.keyFile());
        QCOMPARE(keyBytes.size(), 32);
        QCOMPARE(::chmod(QFile::encodeName(scene.keyFile()).constData(), 0), 0);

        QStringList again = tamamArguments;
        again.replaceInStrings(QStringLiteral("pass=yeni-parola"), QStringLiteral("pass=baska-parola"));
        const ChildRun run = scene.run(again);
        QVERIFY2(run.finished(), run.errors.constData());
        const QString text =
            QStringLiteral("Cannot open file \"%1\". Permission denied. The saved password cannot be read "
                           "without it: restore the file from a backup, or remove it and save the password again")
                .arg(scene.keyFile());
        QCOMPARE(run.with(QStringLiteral("box:")), QStringList{text + QLatin1Char('.')});
        // Read, the password counts as empty, and a plain box names the key.
        const ChildRun read = scene.run({QStringLiteral("password")});
        QCOMPARE(read.with(QStringLiteral("password:")), QStringList{QString()});
        QCOMPARE(read.with(QStringLiteral("box:")),
                 QStringList{
                     QStringLiteral("Cannot open file \"%1\". Permission denied. The saved password could not be read "
                                    "and counts as empty: restore the file from a backup, or remove it and save the "
                                    "password again.")
                         .arg(scene.keyFile())});
        QCOMPARE(scene.bytes(QStringLiteral("bin/pass.dat")), saved);
        QCOMPARE(bytesOf(scene.keyFile()), keyBytes);
    }

    // Two clients saving a password for the first time at the same moment, each in its own working
    // directory, for one user: both find no key and draw a new one, held there until both have;
    // both saves land, one key is left, and each password reads back.
    void firstSavesAtTheSameMomentShareOneKey()
    {
        Scene first(Layout{});
        Scene second(Layout{});
        const Environment sameUser{{QStringLiteral("XDG_CONFIG_HOME"), first.config()}};
        const QString pause = QStringLiteral("--pause-at-new-key");
        const auto a = first.start({pause, QStringLiteral("password"), QStringLiteral("birinci")});
        const auto b =
            second.start({pause, QStringLiteral("password"), QStringLiteral("ikinci")}, Scene::CaseLimits, sameUser);
        for (QProcess *child : {a.get(), b.get()}) {
            for (int wait = 0; wait < 100 && !child->peek(child->bytesAvailable()).contains("key:new"); ++wait)
                child->waitForReadyRead(200);
            QVERIFY2(child->peek(child->bytesAvailable()).contains("key:new"),
                     child->readAllStandardError().constData());
        }
        for (QProcess *child : {a.get(), b.get()}) {
            child->write("go\n");
            child->closeWriteChannel();
        }
        const ChildRun ranA = Scene::finish(*a);
        const ChildRun ranB = Scene::finish(*b);
        QVERIFY2(ranA.finished(), ranA.errors.constData());
        QVERIFY2(ranB.finished(), ranB.errors.constData());
        QCOMPARE(ranA.with(QStringLiteral("box:")), QStringList());
        QCOMPARE(ranB.with(QStringLiteral("box:")), QStringList());
        QCOMPARE(QDir(first.config() + QStringLiteral("/telvorix"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("data-protection.key")});
        QCOMPARE(first.run({QStringLiteral("password")}).with(QStringLiteral("password:")),
                 QStringList{QStringLiteral("birinci")});
        QCOMPARE(
            second.run({QStringLiteral("password")}, Scene::CaseLimits, sameUser).with(QStringLiteral("password:")),
            QStringList{QStringLiteral("ikinci")});
    }
};

TELVORIX_TEST_MAIN(TestFileFaults)
#include "tst_file_faults.moc"
