// The settings files: their byte form, the reading rules, both error texts, the password file.
#include "platform/ansi_text.h"
#include "platform/data_protection.h"
#include "platform/failure.h"
#include "settings/settings_files.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

namespace sf = settings;

namespace {
// Points the user's configuration folder, where the protection key lives, at a folder of the test.
class ConfigHome {
public:
    explicit ConfigHome(const QString &path) : m_old(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", path.toLocal8Bit()); }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_old); }

private:
    QByteArray m_old;
};

QString failureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const platform::PlatformError &e) {
        return e.text();
    }
    return QStringLiteral("<no failure>");
}
} // namespace

class TestSettingsFiles : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    std::unique_ptr<ConfigHome> m_configHome;

private slots:
    void initTestCase() { m_configHome = std::make_unique<ConfigHome>(m_config.path()); }

    void writesExactlyTheValueBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("port") << sf::prport << QStringLiteral("8888") << QByteArray("8888");
        QTest::newRow("flag") << sf::oto << QStringLiteral("1") << QByteArray("1");
        QTest::newRow("turkish letters in code page 1254") << sf::kurumsal << QStringLiteral("şirket.com.tr")
                                                            << QByteArray("\xFEirket.com.tr");
    }
    void writesExactlyTheValueBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        TempWorkingDir dir;
        dir.put(QStringLiteral("bin/") + name.mid(4), "an older and much longer value\r\n");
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
        QTest::newRow("blank lines only") << QByteArray(" \r\n\r\n  \n") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("two CR LF lines") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one\r\ntwo");
        QTest::newRow("lone LF becomes CR LF") << QByteArray("one\ntwo\n") << QStringLiteral("one\r\ntwo");
        QTest::newRow("lone CR becomes CR LF") << QByteArray("one\rtwo") << QStringLiteral("one\r\ntwo");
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
        QCOMPARE(platform::trim(text), trimmed);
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
        if (binIsAFile)
            dir.put(QStringLiteral("bin"), "x");
        platform::TextBuffer path;
        const QString full = dir.file(QStringLiteral("bin/pbx.dat"));
        QCOMPARE(failureOf([&] { sf::read(path, sf::pbx); }),
                 QStringLiteral("Cannot open file \"%1\". %2").arg(full, reason));
        QCOMPARE(failureOf([&] { sf::write(path, sf::pbx, QStringLiteral("4")); }),
                 QStringLiteral("Cannot create file \"%1\". %2").arg(full, reason));
        // The write makes no folder of its own.
        QCOMPARE(dir.exists(QStringLiteral("bin")), binIsAFile);
    }

    void fileHeldByAnotherWriterCannotBeOpenedOrCreated()
    {
        TempWorkingDir dir;
        dir.put(QStringLiteral("bin/user.dat"), "ali");
        const int other = ::open(QFile::encodeName(dir.file(QStringLiteral("bin/user.dat"))).constData(), O_RDONLY);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        platform::TextBuffer path;
        QVERIFY(failureOf([&] { sf::read(path, sf::user); }).startsWith(QStringLiteral("Cannot open file \"")));
        QVERIFY(failureOf([&] { sf::write(path, sf::user, QStringLiteral("veli")); })
                    .startsWith(QStringLiteral("Cannot create file \"")));
        ::close(other);
        QCOMPARE(dir.bytes(QStringLiteral("bin/user.dat")), QByteArray("ali"));
        sf::write(path, sf::user, QStringLiteral("veli"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/user.dat")), QByteArray("veli"));
    }

    void writeThroughASymbolicLinkKeepsTheLink()
    {
        TempWorkingDir dir;
        dir.put(QStringLiteral("real.dat"), "old");
        QVERIFY(QFile::link(dir.file(QStringLiteral("real.dat")), dir.file(QStringLiteral("bin/server.dat"))));
        platform::TextBuffer path;
        sf::write(path, sf::server, QStringLiteral("10.0.0.1"));
        QVERIFY(QFileInfo(dir.file(QStringLiteral("bin/server.dat"))).isSymLink());
        QCOMPARE(dir.bytes(QStringLiteral("real.dat")), QByteArray("10.0.0.1"));
    }

    void passwordIsStoredProtectedAndReadBack()
    {
        TempWorkingDir dir;
        platform::TextBuffer path;
        sf::writePassword(path, QStringLiteral("gizli-Şifre"));
        const QByteArray onDisk = dir.bytes(QStringLiteral("bin/pass.dat"));
        QVERIFY(!onDisk.contains("gizli"));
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
        QCOMPARE(platform::trim(sf::readPassword(path)), QStringLiteral("duz-parola"));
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

TELVORIX_TEST_MAIN(TestSettingsFiles)
#include "tst_settings_files.moc"
