// The client's terminal on a start as a user makes it: the real executable opens the panel, whose page
// writes to the console, and ends with ÇIKIŞ. Its standard error holds none of the engine's routine
// output, unless the debug variable asks for it.
#include "client_session.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// The engine's own lines, each as it starts: its start-up report, Chromium's log lines
// ("[pid:tid:MMDD/hhmmss.micros:LEVEL:file.cc(line)] …"), the pages' console messages, and what the
// toolkit and the engine say when they draw in software (only on a display without direct
// rendering, so not looked for in debug).
struct EngineOutput {
    const char *what;
    QRegularExpression line;
    bool onEveryDisplay = true;
};
const EngineOutput engineLines[] = {
    {"the start-up report", QRegularExpression(QStringLiteral("^(qt\\.webenginecontext:|Init Parameters:)"))},
    {"a Chromium log line", QRegularExpression(QStringLiteral("^\\[\\d+:\\d+:\\d{4}/\\d{6}\\.\\d+:[A-Z0-9]+:"))},
    {"a console message", QRegularExpression(QStringLiteral("^js: "))},
    {"no GL looked for",
     QRegularExpression(QStringLiteral(
         "^(QXcbIntegration: Cannot create platform OpenGL context|No suitable graphics backend found)")),
     false},
};

QStringList matching(const QByteArray &errors, const QRegularExpression &line)
{
    QStringList found;
    for (const QString &l : QString::fromUtf8(errors).split(QLatin1Char('\n')))
        if (line.match(l).hasMatch())
            found << l;
    return found;
}
} // namespace

class TestE2eQuietStart : public QObject {
    Q_OBJECT

private slots:
    void quietUnlessDebug_data()
    {
        QTest::addColumn<QString>("debug"); // the debug variable's value; empty: not set
        QTest::addColumn<bool>("printed");
        QTest::newRow("not set") << QString() << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
    }

    void quietUnlessDebug()
    {
        QFETCH(QString, debug);
        QFETCH(bool, printed);
        QMap<QString, QString> environment;
        if (!debug.isEmpty())
            environment.insert(QStringLiteral("TELVORIX_DEBUG"), debug);
        ClientSession session(ClientSession::demoSettings(), {}, environment);
        Desktop &desktop = session.desktop();
        QVERIFY2(session.waitForMainWindow(), session.clientErrors().right(2000).constData());
        // The start-up's layout change may give the window a new native window: look it up afresh.
        QTest::qSleep(1000);
        const auto ana = [&] { return session.waitForMainWindow(10000); };

        // GÖRÜŞMELER opens the panel, whose page writes a console warning once it is parsed.
        desktop.click(ana(), designed::gorus);
        QVERIFY(session.waitFor(
            [&] {
                for (const auto &r : session.requests(QStringLiteral("panel")))
                    if (r.target == QStringLiteral("/dahili") && r.status == 200)
                        return true;
                return false;
            },
            30000));
        if (printed)
            QVERIFY2(session.waitFor([&] { return session.clientErrors().contains("\njs: "); }, 15000),
                     session.clientErrors().right(3000).constData());
        else
            QTest::qSleep(1500); // as long as the message takes to arrive where it is printed

        desktop.click(ana(), designed::cxButton5);
        QCOMPARE(session.waitForExit(20000), 0);
        const QByteArray errors = session.clientErrors();
        QStringList wrong;
        for (const EngineOutput &output : engineLines) {
            const QStringList found = matching(errors, output.line);
            if (printed && found.isEmpty() && output.onEveryDisplay)
                wrong << QStringLiteral("no %1").arg(QLatin1String(output.what));
            if (!printed && !found.isEmpty())
                wrong << QStringLiteral("%1 printed: %2")
                             .arg(QLatin1String(output.what), found.join(QStringLiteral(" | ")));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n')) + QStringLiteral("\nstandard error:\n")
                                             + QString::fromUtf8(errors)));
    }
};

QTEST_GUILESS_MAIN(TestE2eQuietStart)
#include "tst_e2e_quiet_start.moc"
