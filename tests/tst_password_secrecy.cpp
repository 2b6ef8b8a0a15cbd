// The password's protection wipes what it holds: every buffer of its own that held the clear value,
// the machine key or the user's key file is zeroed with the library's wipe before it is let go.
// The wipe is watched by standing in for it in this executable (the client's code is linked in
// statically, so its calls land here) and passing each call on to the library's own.
#include "platform/files/ansi_text.h"
#include "platform/key/data_protection.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <functional>

#include <vector>

namespace {

struct Wipe {
    QByteArray before; // the bytes as they were when the wipe was asked for
    bool zeroAfter = false;
};
std::vector<Wipe> wipes;
bool watching = false;

} // namespace

extern "C" void sodium_memzero(void *pnt, size_t len)
{
    using Real = void (*)(void *, size_t);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "sodium_memzero"));
    Wipe w;
    if (watching)
        w.before = QByteArray(static_cast<const char *>(pnt), qsizetype(len));
    real(pnt, len);
    if (watching) {
        w.zeroAfter = QByteArray(static_cast<const char *>(pnt), qsizetype(len)).count('\0') == qsizetype(len);
        wipes.push_back(w);
    }
}

class TestPasswordSecrecy : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    const QString m_password = QStringLiteral("gizli-Şifre-42");

    static std::vector<Wipe> watch(const std::function<void()> &action)
    {
        wipes.clear();
        watching = true;
        action();
        watching = false;
        return wipes;
    }
    static bool wiped(const std::vector<Wipe> &seen, const QByteArray &bytes)
    {
        for (const Wipe &w : seen)
            if (w.zeroAfter && w.before.contains(bytes))
                return true;
        return false;
    }
    static int keysWiped(const std::vector<Wipe> &seen)
    {
        int n = 0;
        for (const Wipe &w : seen)
            n += w.zeroAfter && w.before.size() == 32 && w.before.count('\0') != 32;
        return n;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QVERIFY(::dlsym(RTLD_NEXT, "sodium_memzero"));
        platform::protectSecret(QStringLiteral("x")); // the key exists from here on
    }

    void protectWipesTheClearValueAndTheKeys()
    {
        QString text;
        const auto seen = watch([&] { text = platform::protectSecret(m_password); });
        QVERIFY(platform::isProtectedSecret(text));
        QVERIFY(wiped(seen, platform::toAnsi(m_password)));
        QVERIFY2(keysWiped(seen) >= 2, "the file key and the machine key"); // both 32 bytes
        for (const Wipe &w : seen)
            QVERIFY(w.zeroAfter);
    }

    void unprotectWipesTheClearValueAndTheKeys()
    {
        const QString text = platform::protectSecret(m_password);
        QString value;
        const auto seen = watch([&] { value = platform::unprotectSecret(text); });
        QCOMPARE(value, m_password);
        QVERIFY(wiped(seen, platform::toAnsi(m_password)));
        QVERIFY(keysWiped(seen) >= 2);
    }

    // Turned back with another user's key, the file counts as empty, and that key is wiped too.
    void foreignFileReadsEmptyAndItsKeyIsWiped()
    {
        const QString text = platform::protectSecret(m_password);
        QTemporaryDir other;
        qputenv("XDG_CONFIG_HOME", other.path().toLocal8Bit());
        platform::protectSecret(QStringLiteral("y")); // that user's own key
        QString value = QStringLiteral("unchanged");
        const auto seen = watch([&] { value = platform::unprotectSecret(text); });
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QCOMPARE(value, QString());
        QVERIFY(keysWiped(seen) >= 2);
        QVERIFY(!wiped(seen, platform::toAnsi(m_password)));
    }
};

TELVORIX_TEST_MAIN(TestPasswordSecrecy)
#include "tst_password_secrecy.moc"
