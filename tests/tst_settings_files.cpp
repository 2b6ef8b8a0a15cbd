// The settings files: their byte form, the reading rules, both error texts, the kinds and sizes of
// file refused, what a write leaves of the file it replaces, the password file and its key.
#include "platform/files/ansi_text.h"
#include "platform/key/data_protection.h"
#include "settings/settings_files.h"
#include "support/message_box_recorder.h"
#include "support/scoped_env.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"
#include "support/thrown_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <QScopeGuard>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace sf = settings;

namespace {
// Points the user's configuration folder, where the protection key lives, at a folder of the test.
class ConfigHome {
public:
    // The old value is copied in the initialiser list, before the body overwrites the variable.
    // Objects of this class can therefore nest, as long as they end in the reverse order of their
    // making.
    explicit ConfigHome(const QString &path) : m_old(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", path.toLocal8Bit());
    }
    // qgetenv gives an empty array for an unset variable, so one that was unset comes back set but
    // empty. The first two rows of keyFolderFollowsTheXdgRules expect both states to lead to
    // ".config".
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_old); }

private:
    QByteArray m_old;
};

// "eski-parola" saved in a working directory and a key folder of the fixture's own.
struct SavedPassword {
    // The body runs after all members are built, including those with initialisers below. The
    // working directory and the key folder are thus in place before the password is saved.
    SavedPassword() { sf::writePassword(path, QStringLiteral("eski-parola")); }
    TempWorkingDir dir;
    // This must stay above "home" and "key", which are both built from its path. Members end in
    // reverse order, so the environment variable is put back before this folder is removed.
    QTemporaryDir config;
    ConfigHome home{config.path()};
    platform::TextBuffer path;
    // This is only a path when it is computed. The tests that use this fixture expect to find the
    // key file there once the constructor has saved the password.
    const QString key = config.filePath(QStringLiteral("telvorix/data-protection.key"));
};

// What a read and a write of a settings file say when they fail, and what they are to say.
QList<std::optional<QString>> readAndWriteFailures(const QString &name)
{
    platform::TextBuffer path;
    // A braced list is evaluated from left to right, so the read runs first and its text is the
    // first element. An element without a value means that the call threw nothing.
    return {thrownText([&] { sf::read(path, name); }), thrownText([&] { sf::write(path, name, QStringLiteral("4")); })};
}
// The expected texts come in the order that readAndWriteFailures gives them, the read's first, so
// the two lists can be compared as a whole.
QList<std::optional<QString>> bothFailures(const QString &full, const QString &reason)
{
    // The two-argument form of arg fills both places in one pass. A percent sign followed by a
    // digit in the path is therefore not taken for a further place to fill.
    return {QStringLiteral("Cannot open file \"%1\". %2").arg(full, reason),
            QStringLiteral("Cannot create file \"%1\". %2").arg(full, reason)};
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The tests build working directories of their own, but the password tests that set
// up no key folder share the one in m_config, so a key made by one of them is still there for the
// next.
class TestSettingsFiles : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    // Declared after m_config so that it ends first: the variable is put back while the folder
    // still exists. The pointer lets the switch wait until initTestCase.
    std::unique_ptr<ConfigHome> m_configHome;

private slots:
    // Qt Test calls this once before the first test, so no password is saved under the real
    // configuration folder of whoever runs the tests.
    void initTestCase() { m_configHome = std::make_unique<ConfigHome>(m_config.path()); }

    void writesExactlyTheValueBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("port") << sf::prport << QStringLiteral("8888") << QByteArray("8888");
        QTest::newRow("flag") << sf::oto << QStringLiteral("1") << QByteArray("1");
        // The letter ş is the single byte FE in code page 1254, where UTF-8 would take two. The
        // hex escape ends at "i" because that is no hex digit; a letter from a to f in its place
        // would be read as part of the escape.
        QTest::newRow("turkish letters in code page 1254")
            << sf::kurumsal << QStringLiteral("şirket.com.tr") << QByteArray("\xFEirket.com.tr");
    }
    void writesExactlyTheValueBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        TempWorkingDir dir;
        // mid(4) drops the four-character folder part of the name, and the test puts its own
        // "bin/" in front. The old content is longer than any new value: a write that did not cut
        // the file would turn it into "8888lder and much longer value".
        dir.put(QStringLiteral("bin/") + name.mid(4), "an older and much longer value\r\n");
        // The buffer starts with a text that is no row's value, so the comparison after the write
        // shows that the write itself put the value there.
        platform::TextBuffer path(QStringLiteral("path"));
        sf::write(path, name, value);
        QCOMPARE(dir.bytes(QStringLiteral("bin/") + name.mid(4)), bytes);
        QCOMPARE(path.text(), value);
        QCOMPARE(QDir(dir.file(QStringLiteral("bin"))).entryList(QDir::Files).size(), 1); // no temporary left
    }

    void readsWholeContentWithCrLf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks, digits, CR LF") << QByteArray("  8080\r\n") << QStringLiteral("8080");
        // Trimming takes away line breaks as well as blanks, so nothing is left. QCOMPARE treats a
        // null and an empty QString as equal, so this row does not tell them apart.
        QTest::newRow("blank lines only") << QByteArray(" \r\n\r\n  \n") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("two CR LF lines") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one\r\ntwo");
        // The text read ends in a line break too, which trimming removes. That is why the expected
        // text has a break only between the two words.
        QTest::newRow("lone LF becomes CR LF") << QByteArray("one\ntwo\n") << QStringLiteral("one\r\ntwo");
        QTest::newRow("lone CR becomes CR LF") << QByteArray("one\rtwo") << QStringLiteral("one\r\ntwo");
        // Only CR followed by LF counts as one break. Here the LF stands first, so it becomes one
        // CR LF and the CR after it becomes another.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\r\n\r\nb");
        QTest::newRow("code page 1254") << QByteArray("\xDD\xE7") << QStringLiteral("İç");
    }
    void readsWholeContentWithCrLf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, trimmed);
        TempWorkingDir dir;
        dir.put(QStringLiteral("bin/server.dat"), bytes);
        platform::TextBuffer path;
        const QString text = sf::read(path, sf::server);
        // The comparison is made on trimmed text, so it does not settle whether the read itself
        // keeps outer blanks and breaks.
        QCOMPARE(platform::trim(text), trimmed);
        // The pattern finds a CR with no LF after it, or an LF with no CR before it. It is applied
        // to the untrimmed text, so it also covers the breaks at the ends that the comparison
        // above cannot see.
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))));
    }

    // A read and a write of a settings file both fail, naming the full path and the reason.
    void failuresNameTheFullPathAndTheReason_data()
    {
        QTest::addColumn<bool>("binIsAFile");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bin missing") << false << QStringLiteral("No such file or directory");
        QTest::newRow("bin is a file") << true << QStringLiteral("Not a directory");
    }
    void failuresNameTheFullPathAndTheReason()
    {
        QFETCH(bool, binIsAFile);
        QFETCH(QString, reason);
        TempWorkingDir dir(TempWorkingDir::WithoutBin);
        // With a plain file in the folder's place, the lookup of "bin/pbx.dat" stops at "bin" and
        // the system reports "Not a directory". With nothing there it reports a missing file
        // instead.
        if (binIsAFile)
            dir.put(QStringLiteral("bin"), "x");
        QCOMPARE(readAndWriteFailures(sf::pbx), bothFailures(dir.file(QStringLiteral("bin/pbx.dat")), reason));
        // The write makes no folder of its own.
        QCOMPARE(dir.exists(QStringLiteral("bin")), binIsAFile);
    }

    void fileHeldByAnotherWriterCannotBeOpenedOrCreated()
    {
        TempWorkingDir dir;
        dir.put(QStringLiteral("bin/user.dat"), "ali");
        // flock gives an exclusive lock on a descriptor opened for reading only. The lock belongs
        // to this one opening of the file, so a second opening conflicts with it even inside the
        // same process, and no second process is needed.
        const int other = ::open(QFile::encodeName(dir.file(QStringLiteral("bin/user.dat"))).constData(), O_RDONLY);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        platform::TextBuffer path;
        // value_or turns "nothing was thrown" into an empty text, which fails the prefix check in
        // the ordinary way. Only the start of the message is compared, so the reason after the
        // path is left open.
        QVERIFY(thrownText([&] { sf::read(path, sf::user); })
                    .value_or(QString())
                    .startsWith(QStringLiteral("Cannot open file \"")));
        QVERIFY(thrownText([&] { sf::write(path, sf::user, QStringLiteral("veli")); })
                    .value_or(QString())
                    .startsWith(QStringLiteral("Cannot create file \"")));
        ::close(other);
        // Closing the descriptor has released the lock. The old value is checked before the next
        // write, since that write would hide any damage done by the refused one.
        QCOMPARE(dir.bytes(QStringLiteral("bin/user.dat")), QByteArray("ali"));
        sf::write(path, sf::user, QStringLiteral("veli"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/user.dat")), QByteArray("veli"));
    }

    void writeThroughASymbolicLinkKeepsTheLink()
    {
        TempWorkingDir dir;
        dir.put(QStringLiteral("real.dat"), "old");
        // The first argument is the file that exists, the second the name of the link to make.
        QVERIFY(QFile::link(dir.file(QStringLiteral("real.dat")), dir.file(QStringLiteral("bin/server.dat"))));
        platform::TextBuffer path;
        sf::write(path, sf::server, QStringLiteral("10.0.0.1"));
        QVERIFY(QFileInfo(dir.file(QStringLiteral("bin/server.dat"))).isSymLink());
        // Both checks are needed. A new file renamed over "bin/server.dat" would hold the right
        // value, but it would take the place of the link and leave "old" in real.dat.
        QCOMPARE(dir.bytes(QStringLiteral("real.dat")), QByteArray("10.0.0.1"));
    }

    // Files that are no regular file or character device: a read or write would wait on a writer
    // or reader (a pipe) or cannot hold a value. Each is refused by name and left what it is.
    void filesThatAreNoValuesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("reason");
        // Qt Test stores a bare string literal in a row as a QString, so these values fit the
        // QString columns that QFETCH reads back.
        QTest::newRow("named pipe") << "fifo" << false << "Is a named pipe";
        QTest::newRow("link to a named pipe") << "fifo" << true << "Is a named pipe";
        QTest::newRow("socket") << "socket" << false << "Is a socket";
    }
    void filesThatAreNoValuesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, throughLink);
        QFETCH(QString, reason);
        TempWorkingDir dir;
        // In the link row the pipe lies outside "bin" and the settings name is a link to it. In
        // the other rows the settings name is the pipe or socket itself.
        const QString node = dir.file(throughLink ? QStringLiteral("node") : QStringLiteral("bin/server.dat"));
        const QByteArray nodeName = QFile::encodeName(node);
        int socketFd = -1;
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(nodeName.constData(), 0644), 0);
        } else {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The structure starts out zeroed and one byte fewer than the field's size is copied,
            // so the path stays terminated. A path longer than the field would be cut and the
            // socket would be made under another name.
            std::strncpy(address.sun_path, nodeName.constData(), sizeof address.sun_path - 1);
            // bind is what creates the socket file. The file stays after the descriptor is closed,
            // so it is removed with the folder and not by the guard below.
            QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        }
        // QCOMPARE and QVERIFY return from the function when they fail, so the descriptor is
        // closed by a guard. For a pipe socketFd stays -1 and the guard does nothing.
        const auto closeSocket = qScopeGuard([&] {
            if (socketFd >= 0)
                ::close(socketFd);
        });
        if (throughLink)
            QVERIFY(QFile::link(node, dir.file(QStringLiteral("bin/server.dat"))));
        // Even when the pipe is reached through a link, both messages must name "bin/server.dat"
        // and not the file that the link leads to.
        QCOMPARE(readAndWriteFailures(sf::server), bothFailures(dir.file(QStringLiteral("bin/server.dat")), reason));
        struct stat st {};
        // lstat looks at the node itself without opening it. Opening a named pipe for reading
        // would wait here for a writer.
        QCOMPARE(::lstat(nodeName.constData(), &st), 0);
        QVERIFY(kind == QLatin1String("fifo") ? S_ISFIFO(st.st_mode) : S_ISSOCK(st.st_mode));
        QCOMPARE(QFileInfo(dir.file(QStringLiteral("bin/server.dat"))).isSymLink(), throughLink);
    }

    // A settings file holds one short value: anything larger is refused before it is read whole.
    void largeFilesAreRefusedUnread_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("refused");
        QTest::newRow("exactly the bound") << "bound" << false;
        QTest::newRow("one byte over the bound") << "over" << true;
        // Only three bytes are written; resize then moves the end of the file without filling the
        // gap. The row costs almost no disk space on a filesystem with sparse files.
        QTest::newRow("a sparse file of 1 GiB") << "gib" << true;
        // A character device reports no useful size and /dev/zero has no end. This row therefore
        // passes only if the read counts the bytes it gets and does not rely on the reported size.
        QTest::newRow("a link to /dev/zero") << "zero" << true;
    }
    void largeFilesAreRefusedUnread()
    {
        QFETCH(QString, shape);
        QFETCH(bool, refused);
        TempWorkingDir dir;
        const QString file = dir.file(QStringLiteral("bin/user.dat"));
        // The limit comes from the class that enforces it, so the rows follow when it changes. It
        // is inclusive: a file of exactly this size is read, one byte more is refused.
        constexpr qsizetype bound = platform::TextBuffer::maxFileSize;
        if (shape == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("ali") == 3);
            QVERIFY(f.resize(shape == QLatin1String("bound")  ? bound
                             : shape == QLatin1String("over") ? bound + 1
                                                              : qint64(1) << 30));
        }
        // The old text shows the difference between the outcomes: a refused read must leave it as
        // it is, an accepted one must replace it.
        platform::TextBuffer path(QStringLiteral("old"));
        const std::optional<QString> failure = thrownText([&] { sf::read(path, sf::user); });
        if (refused) {
            QCOMPARE(failure, QStringLiteral("Cannot open file \"%1\". File too large").arg(file));
            QCOMPARE(path.text(), QStringLiteral("old"));
        } else {
            QCOMPARE(failure, std::optional<QString>());
            // The file holds "ali" followed by bound - 3 zero bytes. The buffer must have one
            // character for each byte, so neither the zeros nor the end of the file may be cut
            // off.
            QCOMPARE(path.text().size(), bound);
            QVERIFY(path.text().startsWith(QStringLiteral("ali")));
        }
    }

    // Only a regular file with one name is replaced by a new file; a link to a device and a file
    // with a second name are written in place, and a replaced file keeps its mode and owner.
    // As root, a settings file that is a link (symbolic, or a further name) to a file of another
    // user is not written through, nor is a symbolic link another user made or could replace: one
    // of theirs, or one in a folder they can write (a folder of theirs, or one without the sticky
    // bit that keeps others' hands off root's names). The error names the settings file, both
    // files stay as they were. Root's own link in a folder only root can change is written through.
    void rootFollowsNoLinkAnotherUserControls_data()
    {
        // The columns are independent switches: who owns the target, who owns the link, and what
        // is done to the "bin" folder. An empty reason marks the rows in which the write must
        // succeed.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("othersTarget");
        QTest::addColumn<bool>("othersLink");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        const QString ofOthers = QStringLiteral("It is a link to a file of another user");
        const QString othersLink = QStringLiteral("It is a symbolic link of another user");
        const QString openFolder = QStringLiteral("It is a symbolic link in a folder another user can write");
        QTest::newRow("symbolic link, another user's file") << "symbolic" << true << false << "own" << ofOthers;
        QTest::newRow("second name of another user's file") << "hard" << true << false << "own" << ofOthers;
        QTest::newRow("another user's symbolic link, root's file")
            << "symbolic" << false << true << "own" << othersLink;
        QTest::newRow("root's link in a folder all can write") << "symbolic" << false << false << "0777" << openFolder;
        // Write permission for the group alone is enough for a refusal, even though the folder
        // still belongs to root.
        QTest::newRow("root's link in a folder its group can write")
            << "symbolic" << false << false << "0775" << openFolder;
        QTest::newRow("root's link in another user's folder") << "symbolic" << false << false << "others" << openFolder;
        // The sticky bit does not help here, because the owner of a sticky folder can still remove
        // or rename any name in it.
        QTest::newRow("root's link in another user's sticky folder")
            << "symbolic" << false << false << "others sticky" << openFolder;
        QTest::newRow("root's link in root's sticky folder all can write")
            << "symbolic" << false << false << "01777" << QString();
        QTest::newRow("symbolic link, root's own file") << "symbolic" << false << false << "own" << QString();
    }
    void rootFollowsNoLinkAnotherUserControls()
    {
        QFETCH(QString, shape);
        QFETCH(bool, othersTarget);
        QFETCH(bool, othersLink);
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        // The rows are about what root must refuse, and chown to another user needs root as well,
        // so the whole test is skipped otherwise.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        TempWorkingDir dir;
        QTemporaryDir elsewhere;
        const QString file = dir.file(QStringLiteral("bin/kurumsal.dat"));
        const QByteArray fileName = QFile::encodeName(file);
        const QByteArray binName = QFile::encodeName(dir.file(QStringLiteral("bin")));
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        {
            // The inner block closes the file before anything else happens, so "hedef" has left
            // Qt's buffer by the time the settings file is written.
            QFile t(target);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("hedef");
        }
        if (othersTarget)
            QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
        // A hard link works only within one filesystem, so the two temporary folders must lie on
        // the same one.
        if (shape == QLatin1String("hard"))
            QCOMPARE(::link(QFile::encodeName(target).constData(), fileName.constData()), 0);
        else
            QVERIFY(QFile::link(target, file));
        // lchown changes the link itself. chown would follow it and give away the target, which
        // would make this the case of the othersTarget rows.
        if (othersLink)
            QCOMPARE(::lchown(fileName.constData(), 65534, 65534), 0);
        // The prefix matches both "others" and "others sticky". The second also gets the sticky
        // bit below, after the change of owner.
        if (folder.startsWith(QLatin1String("others")))
            QCOMPARE(::chown(binName.constData(), 65534, 65534), 0);
        if (folder == QLatin1String("others sticky"))
            QCOMPARE(::chmod(binName.constData(), 01755), 0);
        else if (folder.startsWith(QLatin1Char('0')))
            QCOMPARE(::chmod(binName.constData(), mode_t(folder.toUInt(nullptr, 8))), 0);

        platform::TextBuffer path;
        const std::optional<QString> failure =
            thrownText([&] { sf::write(path, sf::kurumsal, QStringLiteral("yeni.kurum")); });
        // The target is opened by its own path and not through the settings name, so its content
        // is checked even if the link had been replaced.
        QFile t(target);
        QVERIFY(t.open(QIODevice::ReadOnly));
        if (reason.isEmpty()) {
            QCOMPARE(failure, std::nullopt);
            QCOMPARE(t.readAll(), QByteArray("yeni.kurum"));
            return;
        }
        QCOMPARE(failure, QStringLiteral("Cannot create file \"%1\". %2").arg(file, reason));
        QCOMPARE(t.readAll(), QByteArray("hedef"));
        // A refused write must leave the name what it was: still a symbolic link in the symbolic
        // rows, and still none in the hard link row.
        QCOMPARE(QFileInfo(file).isSymLink(), shape == QLatin1String("symbolic"));
    }

    // A temporary file in the way of a save that cannot be taken away (a folder of that name): the
    // error names it, not the settings file, and the settings file keeps its value.
    void temporaryFileInTheWayIsNamed()
    {
        TempWorkingDir dir;
        dir.put(QStringLiteral("bin/kurumsal.dat"), "eski.kurum");
        // The name is the settings file's own name plus ".tmp", the one the save uses for its
        // temporary file. A folder cannot be unlinked like a file, hence the reason "Is a
        // directory".
        QVERIFY(QDir().mkdir(dir.file(QStringLiteral("bin/kurumsal.dat.tmp"))));
        platform::TextBuffer path;
        QCOMPARE(thrownText([&] { sf::write(path, sf::kurumsal, QStringLiteral("yeni.kurum")); }),
                 QStringLiteral("Cannot create file \"%1\". Is a directory")
                     .arg(dir.file(QStringLiteral("bin/kurumsal.dat.tmp"))));
        QCOMPARE(dir.bytes(QStringLiteral("bin/kurumsal.dat")), QByteArray("eski.kurum"));
    }

    void writeLeavesTheFileWhatItWas_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("link to a character device") << "device";
        QTest::newRow("file with a second name") << "hard link";
        QTest::newRow("file of another user") << "owner";
    }
    void writeLeavesTheFileWhatItWas()
    {
        QFETCH(QString, shape);
        TempWorkingDir dir;
        const QString file = dir.file(QStringLiteral("bin/kurumsal.dat"));
        const QString other = dir.file(QStringLiteral("other"));
        const QByteArray otherName = QFile::encodeName(other);
        if (shape == QLatin1String("device")) {
            // A twin of /dev/null inside the test's folder where the test may make one.
            if (::geteuid() != 0 || ::mknod(otherName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QVERIFY(QFile::link(QStringLiteral("/dev/null"), other));
            // Either way the settings name reaches a character device through "other". Where no
            // device could be made, "other" is itself a link to /dev/null and the chain has two
            // links.
            QVERIFY(QFile::link(other, file));
        } else if (shape == QLatin1String("hard link")) {
            dir.put(QStringLiteral("bin/kurumsal.dat"), "eski.kurum");
            QCOMPARE(::link(QFile::encodeName(file).constData(), otherName.constData()), 0);
        } else {
            if (::geteuid() != 0)
                QSKIP("only root can give a file to another user; tst_file_faults covers a writer without that right");
            dir.put(QStringLiteral("bin/kurumsal.dat"), "eski.kurum");
            QCOMPARE(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        }
        struct stat before {};
        // stat follows links, so for the device row both snapshots describe the device and not the
        // link. The link itself is checked separately with isSymLink.
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);

        platform::TextBuffer path;
        sf::write(path, sf::kurumsal, QStringLiteral("yeni.kurum"));

        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        if (shape == QLatin1String("device")) {
            QVERIFY(S_ISCHR(after.st_mode));
            QVERIFY(QFileInfo(file).isSymLink());
            QCOMPARE(after.st_rdev, before.st_rdev);
        } else if (shape == QLatin1String("hard link")) {
            // An unchanged inode number proves that the file was written in place. A replacement
            // would have got a new inode, and "other" would still hold "eski.kurum".
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(dir.bytes(QStringLiteral("other")), QByteArray("yeni.kurum"));
        } else {
            // The inode is not compared in this case: the file may be a new one, provided that it
            // carries the old mode, user and group checked above.
            QCOMPARE(dir.bytes(QStringLiteral("bin/kurumsal.dat")), QByteArray("yeni.kurum"));
        }
        // The listing must hold the settings file alone, so a temporary file left beside it would
        // make the test fail.
        QCOMPARE(QDir(dir.file(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("kurumsal.dat")});
    }

    // Files are reached by their names below the working directory, whatever its path spells.
    void workingDirectoryWhoseNameIsNotUtf8()
    {
        QTemporaryDir top;
        // The bytes FF and FE occur nowhere in valid UTF-8, so a path that goes through QString
        // and back would not name this folder any more.
        const QByteArray odd = QFile::encodeName(top.path()) + "/\xff\xfe-kurum";
        QCOMPARE(::mkdir(odd.constData(), 0755), 0);
        QCOMPARE(::mkdir((odd + "/bin").constData(), 0755), 0);
        const QByteArray file = odd + "/bin/server.dat";
        const QString previous = QDir::currentPath();
        // The change is made with the raw bytes, because QDir::setCurrent takes a QString. From
        // here on, relative names are the only ones that Qt can use to reach the folder.
        QCOMPARE(::chdir(odd.constData()), 0);
        // Qt cannot spell these names, so the test removes them itself.
        const auto back = qScopeGuard([&] {
            // The order matters: the process leaves the folder first, then the file, "bin" and the
            // folder go from the inside out, since rmdir removes only empty folders. The guard
            // also runs before "top" is destroyed, as it was declared later.
            QDir::setCurrent(previous);
            ::unlink(file.constData());
            ::rmdir((odd + "/bin").constData());
            ::rmdir(odd.constData());
        });
        platform::TextBuffer path;
        sf::write(path, sf::server, QStringLiteral("10.0.0.7"));
        QCOMPARE(sf::read(path, sf::server), QStringLiteral("10.0.0.7"));
        char bytes[32] = {};
        // The file is read back by its full raw path with plain system calls. This shows that the
        // value landed in the oddly named folder and not in one with a similar, converted name.
        const int fd = ::open(file.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        ::close(fd);
        QCOMPARE(QByteArray(bytes, qsizetype(n)), QByteArray("10.0.0.7"));
    }

    void passwordIsStoredProtectedAndReadBack()
    {
        TempWorkingDir dir;
        platform::TextBuffer path;
        sf::writePassword(path, QStringLiteral("gizli-Şifre"));
        const QByteArray onDisk = dir.bytes(QStringLiteral("bin/pass.dat"));
        // The part searched for is plain ASCII, which has the same bytes in code page 1254 and in
        // UTF-8. The check would thus find the clear text in either encoding.
        QVERIFY(!onDisk.contains("gizli"));
        // Unlike a plain write, which leaves the value in the buffer, saving a password must not
        // leave the clear text there.
        QVERIFY(!path.text().contains(QStringLiteral("gizli")));
        QCOMPARE(sf::readPassword(path), QStringLiteral("gizli-Şifre"));
        // The key is the user's own.
        const QString key = m_config.filePath(QStringLiteral("telvorix/data-protection.key"));
        QCOMPARE(QFileInfo(key).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void plainPasswordFileReadsAsItsValue()
    {
        TempWorkingDir dir;
        dir.put(QStringLiteral("bin/pass.dat"), "  duz-parola\r\n");
        platform::TextBuffer path;
        // A file without the protected form is handed back as ordinary text. The test trims it, as
        // the read is not required to do so.
        QCOMPARE(platform::trim(sf::readPassword(path)), QStringLiteral("duz-parola"));
    }

    // Blanks or line breaks put before the protected form by hand do not make it a plain password.
    void protectedFormIsRecognisedAfterTrimming_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("blanks") << QByteArray("   ") << QByteArray();
        QTest::newRow("line breaks and a tab") << QByteArray("\r\n\n\t") << QByteArray("\r\n");
    }
    void protectedFormIsRecognisedAfterTrimming()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        TempWorkingDir dir;
        platform::TextBuffer path;
        sf::writePassword(path, QStringLiteral("parola"));
        // The protected form just written is put back with the extra bytes around it, so the
        // sealed part is genuine and still belongs to the current key.
        dir.put(QStringLiteral("bin/pass.dat"), before + dir.bytes(QStringLiteral("bin/pass.dat")) + after);
        // fromLatin1 maps each byte to one character, so the check sees the content of the file
        // unchanged, leading blanks and breaks included.
        QVERIFY(platform::isProtectedSecret(QString::fromLatin1(dir.bytes(QStringLiteral("bin/pass.dat")))));
        QCOMPARE(platform::trim(sf::readPassword(path)), QStringLiteral("parola"));
    }

    // A key with rights for others (as a restored backup leaves it) is made private and kept: the
    // passwords saved with it still read, and later saves use the same key.
    void keyWithLooseRightsIsTightenedAndKept()
    {
        SavedPassword saved;
        platform::TextBuffer &path = saved.path;
        const QString &key = saved.key;
        QVERIFY(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QFile keyFile(key);
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        // The bytes are kept for the comparison after the next save. A new key in place of the old
        // one would differ from them.
        const QByteArray keyBytes = keyFile.readAll();
        keyFile.close();

        // It is this read that must tighten the permissions; no save happens before they are
        // checked.
        QCOMPARE(sf::readPassword(path), QStringLiteral("eski-parola"));
        // Besides the owner's flags, Qt can report the rights of the current user as ReadUser and
        // WriteUser. They are masked out so that exactly read and write for the owner remain, mode
        // 0600.
        QCOMPARE(QFileInfo(key).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        // A second working directory starts without the old password file while the key folder
        // stays the same. The new password is thus saved from nothing, with the existing key.
        TempWorkingDir second;
        sf::writePassword(path, QStringLiteral("yeni-parola"));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        QCOMPARE(keyFile.readAll(), keyBytes);
        QCOMPARE(sf::readPassword(path), QStringLiteral("yeni-parola"));
    }

    // A key that is there but cannot serve is never replaced, and nothing changes its mode: saving
    // the password fails, naming the key and what the user can do, and "bin\pass.dat" stays as it
    // was; reading it counts the password as empty and says so once, in a plain box naming the key.
    void unusableKeyIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << "empty"
                               << "It holds 0 bytes instead of 32";
        QTest::newRow("cut short") << "short"
                                   << "It holds 31 bytes instead of 32";
        QTest::newRow("too long") << "long"
                                  << "It holds 33 bytes instead of 32";
        QTest::newRow("a folder") << "folder"
                                  << "Is a directory";
        QTest::newRow("another user's") << "owner"
                                        << "It belongs to another user";
        // The user's own file, setuid and readable by others: its size is refused before its mode is touched.
        QTest::newRow("own setuid file of 100 bytes") << "setuid"
                                                      << "It holds 100 bytes instead of 32";
        // A link is not followed, whatever it leads to: a good key, or a setuid file of root's.
        QTest::newRow("a link to a key") << "link"
                                         << "Is a symbolic link";
        QTest::newRow("a link to root's setuid file") << "rootlink"
                                                      << "Is a symbolic link";
    }
    void unusableKeyIsNeverReplaced()
    {
        QFETCH(QString, shape);
        QFETCH(QString, reason);
        // These two shapes hand a file to a given owner with chown. The other rows also run for an
        // ordinary user.
        if ((shape == QLatin1String("owner") || shape == QLatin1String("rootlink")) && ::geteuid() != 0)
            QSKIP("only root can give a file to another user or to root");
        SavedPassword fixture;
        platform::TextBuffer &path = fixture.path;
        const QString &key = fixture.key;
        // The saved bytes are taken while the key is still good; the failed save further down must
        // leave exactly these.
        const QByteArray saved = fixture.dir.bytes(QStringLiteral("bin/pass.dat"));
        const QByteArray keyName = QFile::encodeName(key);
        QTemporaryDir elsewhere;
        const QByteArray target = QFile::encodeName(elsewhere.filePath(QStringLiteral("target")));
        // ReadWrite keeps the key's bytes, where WriteOnly alone would empty the file first.
        // Growing to 33 therefore adds one byte to a good key, and shrinking to 31 takes its last
        // one away.
        const auto resize = [&](qint64 size) {
            QFile f(key);
            return f.open(QIODevice::ReadWrite) && f.resize(size);
        };
        if (shape == QLatin1String("folder")) {
            QVERIFY(QFile::remove(key));
            QVERIFY(QDir().mkdir(key));
        } else if (shape == QLatin1String("owner")) {
            QCOMPARE(::chown(keyName.constData(), 65534, 65534), 0);
        } else if (shape == QLatin1String("setuid")) {
            QVERIFY(resize(100));
            // The mode is set after the resize, since changing a file's size can clear its setuid
            // bit.
            QCOMPARE(::chmod(keyName.constData(), 04755), 0);
        } else if (shape == QLatin1String("link") || shape == QLatin1String("rootlink")) {
            // The key made by the fixture becomes the link's target. In the "link" row it is a
            // complete, valid key, so only the link itself can be the cause of the refusal.
            QCOMPARE(::rename(keyName.constData(), target.constData()), 0);
            if (shape == QLatin1String("rootlink")) {
                QFile f(QFile::decodeName(target));
                QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(100));
                f.close();
                QCOMPARE(::chown(target.constData(), 0, 0), 0);
                // chmod follows chown because a change of owner can clear the setuid bit.
                QCOMPARE(::chmod(target.constData(), 04755), 0);
            }
            QCOMPARE(::symlink(target.constData(), keyName.constData()), 0);
        } else {
            QVERIFY(resize(shape == QLatin1String("empty") ? 0 : shape == QLatin1String("short") ? 31 : 33));
        }
        // In the shapes without a link there is no target, so stat fails and both target
        // structures keep their zeros. The last comparison then holds trivially; it matters only
        // for the two link rows.
        struct stat before {
        }, targetBefore{};
        QCOMPARE(::lstat(keyName.constData(), &before), 0);
        ::stat(target.constData(), &targetBefore);

        const QString expected =
            QStringLiteral("Cannot open file \"%1\". %2. The saved password cannot be read without it: "
                           "restore the file from a backup, or remove it and save the password again")
                .arg(key, reason);
        // The save must fail before it touches the password file, whose bytes are compared next.
        QCOMPARE(thrownText([&] { sf::writePassword(path, QStringLiteral("yeni-parola")); }), expected);
        QCOMPARE(fixture.dir.bytes(QStringLiteral("bin/pass.dat")), saved);
        MessageBoxRecorder boxes;
        QCOMPARE(sf::readPassword(path), QString());
        QCOMPARE(sf::readPassword(path), QString()); // the next load: read, not said again
        // Exactly one box may appear for the two reads. Each row has a new key folder and expects
        // a box again, although the rows share a process, so a single flag for the whole process
        // would not satisfy them.
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("Cannot open file \"%1\". %2. The saved password could not be read "
                                            "and counts as empty: restore the file from a backup, or remove it "
                                            "and save the password again.")
                                 .arg(key, reason)});
        struct stat after {
        }, targetAfter{};
        // lstat again, so that for the link rows it is the link that must survive. The same inode,
        // size, owner and mode rule out a key that was replaced, rewritten to another length or
        // given other permissions.
        QCOMPARE(::lstat(keyName.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_mode, before.st_mode);
        ::stat(target.constData(), &targetAfter);
        QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
    }

    // The key's folder by the XDG rules: $XDG_CONFIG_HOME when it is an absolute path, else
    // $HOME/.config; a relative $XDG_CONFIG_HOME is ignored.
    void keyFolderFollowsTheXdgRules_data()
    {
        QTest::addColumn<QByteArray>("configHome"); // "<unset>", a relative path, or "<abs>"
        QTest::addColumn<QString>("keyUnder");      // below the test's home
        QTest::newRow("XDG_CONFIG_HOME unset") << QByteArray("<unset>") << ".config";
        QTest::newRow("XDG_CONFIG_HOME empty") << QByteArray() << ".config";
        QTest::newRow("XDG_CONFIG_HOME relative") << QByteArray("relative/config") << ".config";
        QTest::newRow("XDG_CONFIG_HOME absolute") << QByteArray("<abs>") << "xdg";
    }
    void keyFolderFollowsTheXdgRules()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, keyUnder);
        TempWorkingDir dir;
        QTemporaryDir home;
        ScopedEnv homeVariable("HOME", QFile::encodeName(home.path()));
        // The optional lets each branch choose the value while the object still lives to the end
        // of the test, when the variable is put back.
        std::optional<ScopedEnv> config;
        if (configHome == "<unset>") {
            config.emplace("XDG_CONFIG_HOME", QByteArray()); // put back afterwards
            // Building the ScopedEnv first records the value to put back; only then is the
            // variable removed. This makes "unset" a different case from the empty row.
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            config.emplace("XDG_CONFIG_HOME", configHome == "<abs>"
                                                  ? QFile::encodeName(home.filePath(QStringLiteral("xdg")))
                                                  : configHome);
        }
        platform::TextBuffer path;
        sf::writePassword(path, QStringLiteral("parola"));
        // The test's home starts out empty, so the save has to create the folders above the key as
        // well, "xdg" or ".config" included.
        QVERIFY(QFileInfo(home.filePath(keyUnder + QStringLiteral("/telvorix/data-protection.key"))).isFile());
        // Had the relative path been used, a folder "relative" would stand here next to "bin".
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("bin")});
        QCOMPARE(sf::readPassword(path), QStringLiteral("parola"));
    }

    void passwordThatCannotBeTurnedBackReadsEmpty_data()
    {
        QTest::addColumn<QByteArray>("tamper");
        QTest::newRow("another user's key") << QByteArray("foreign");
        QTest::newRow("one byte changed") << QByteArray("flip");
        QTest::newRow("cut short") << QByteArray("cut");
        QTest::newRow("not base64") << QByteArray("garbage");
    }
    void passwordThatCannotBeTurnedBackReadsEmpty()
    {
        QFETCH(QByteArray, tamper);
        TempWorkingDir dir;
        platform::TextBuffer path;
        sf::writePassword(path, QStringLiteral("parola"));
        QByteArray bytes = dir.bytes(QStringLiteral("bin/pass.dat"));
        QTemporaryDir otherUser;
        // Declared after otherUser, so the variable points back to the shared folder before the
        // other one is removed. The new folder holds no key when the password is read, so the one
        // that sealed it is out of reach.
        std::unique_ptr<ConfigHome> other;
        if (tamper == "foreign")
            other = std::make_unique<ConfigHome>(otherUser.path());
        else if (tamper == "flip")
            bytes[30] = bytes[30] == 'A' ? 'B' : 'A'; // inside the sealed bytes, never padding
        else if (tamper == "cut")
            bytes.truncate(12);
        else
            bytes = "TVXDP1:!!!not base64!!!";
        dir.put(QStringLiteral("bin/pass.dat"), bytes);
        QCOMPARE(sf::readPassword(path), QString());
    }
};

// The test class is defined in this source file, so the code that moc generates for Q_OBJECT has
// to be included below, after the full class definition.
TELVORIX_TEST_MAIN(TestSettingsFiles)
#include "tst_settings_files.moc"
