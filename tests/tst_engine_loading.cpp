// The engine's module as the client loads it at run time: in the background while the windows are
// built, a proxy applied before it keeps its place and is in force once the engine runs, and a module
// that is not there is a failure with its reason, whether it was asked for at once or in the
// background. This test links the platform library alone, as the executable does, never the module.
#include "platform/browser/engine.h"
#include "platform/failure.h"
#include "platform/startup/library_folder.h"

#include <QApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// What a child started with `--engine [background]` printed: the failure's text, or "loaded".
int childMain(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc > 2 && QByteArray(argv[2]) == "background")
        platform::browser::loadEngineInBackground();
    try {
        platform::browser::engine();
        std::puts("loaded");
    } catch (const platform::PlatformError &error) {
        std::puts(error.what());
    }
    return 0;
}

} // namespace

class TestEngineLoading : public QObject {
    Q_OBJECT

private slots:
    void aProxyAppliedBeforeTheEngineIsInForceOnceItRuns()
    {
        QVERIFY(!platform::browser::engineTakenUp());
        platform::browser::applyProxy(QStringLiteral("127.0.0.1"), 3128);
        QVERIFY(QNetworkProxy::applicationProxy().hostName().isEmpty()); // kept, not applied yet
        platform::browser::loadEngineInBackground();
        // Loaded or not, the module is taken up on this thread only when it is asked for.
        QVERIFY(!platform::browser::engineTakenUp());
        platform::browser::engine();
        QVERIFY(platform::browser::engineTakenUp());
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(3128));
        // From now on an apply reaches the engine at once.
        platform::browser::applyProxy(QStringLiteral("127.0.0.2"), 8080);
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("127.0.0.2"));
    }

    void aMissingModuleIsAFailureWithItsReason_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("asked for at once") << false;
        QTest::newRow("loaded in the background") << true;
    }

    void aMissingModuleIsAFailureWithItsReason()
    {
        QFETCH(bool, background);
        // The platform library alone in a folder, found first by the loader.
        QTemporaryDir alone;
        QVERIFY2(!platform::libraryFolder().isEmpty(), "the platform library is not loaded");
        const QString library = platform::besideLibrary(QStringLiteral("libtelvorix_platform.so"));
        QVERIFY(QFile::copy(library, alone.filePath(QStringLiteral("libtelvorix_platform.so"))));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), alone.path());
        child.setProcessEnvironment(env);
        QStringList arguments{QStringLiteral("--engine")};
        if (background)
            arguments << QStringLiteral("background");
        child.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(child.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        QVERIFY2(said.startsWith(QStringLiteral("Cannot load the web engine: ")), qPrintable(said));
        QVERIFY2(said.contains(alone.filePath(QStringLiteral("libtelvorix_browser.so"))), qPrintable(said));

        // With the module beside it, the same child loads it.
        QProcess found;
        found.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(found.waitForFinished(30000));
        QCOMPARE(found.readAllStandardOutput().trimmed(), QByteArray("loaded"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--engine")
        return childMain(argc, argv);
    QApplication application(argc, argv);
    TestEngineLoading test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine_loading.moc"
