// What a screen reader gets of the client, read over AT-SPI with Debian's at-spi2-core and pyatspi
// on a D-Bus session of the test's own: the engine builds the pages' accessible tree only when the
// desktop's accessibility is on; the eight commands, the corporate box named by its caption, the
// logo by the product's name, the status line and a page's link and field by their names; and
// the Tab key runs through the top panel into the page and back.
#include "platform/browser/view/accessibility.h"
#include "platform/browser/web_browser.h"
#include "support/client_fixture.h"
#include "support/mapped_hosts.h"
#include "support/message_box_recorder.h"
#include "support/page_reading.h"
#include "support/window_controls.h"

#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QWebEngineView>

#include <unistd.h>

namespace {

bool setStatus(const char *property, bool on)
{
    QProcess send;
    send.setStandardOutputFile(QProcess::nullDevice());
    send.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:") + QLatin1String(property),
                QStringLiteral("variant:boolean:") + QLatin1String(on ? "true" : "false")});
    return send.waitForFinished(10000) && send.exitStatus() == QProcess::NormalExit && send.exitCode() == 0;
}

struct Node {
    int depth;
    QString role, name, text;
};

// The process's accessible tree as pyatspi reads it, the event loop running meanwhile so that the
// client answers.
QList<Node> accessibleTree()
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), // Debian's, which has pyatspi
                 {qEnvironmentVariable("TELVORIX_SOURCE_DIR") + QStringLiteral("/tests/accessibility/atspi_tree.py"),
                  QString::number(::getpid())});
    waitUntil([&] { return reader.state() == QProcess::NotRunning; }, 30000);
    if (const QByteArray errors = reader.readAllStandardError(); !errors.isEmpty())
        qWarning("%s", errors.constData());
    QList<Node> nodes;
    for (const QString &line : QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 4)
            nodes << Node{f[0].toInt(), f[1], f[2], f[3]};
    }
    return nodes;
}

bool has(const QList<Node> &tree, const QString &role, const QString &name)
{
    return std::any_of(tree.begin(), tree.end(), [&](const Node &n) { return n.role == role && n.name == name; });
}

QString dump(const QList<Node> &tree)
{
    QStringList lines;
    for (const Node &n : tree)
        lines << QString(n.depth, u' ') + n.role + QStringLiteral(" '") + n.name + QStringLiteral("' ")
                     + n.text.left(60);
    return lines.join(u'\n');
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
public:
    explicit TestAccessibility(const MappedHosts &hosts) : m_hosts(hosts) {}

private:
    const MappedHosts &m_hosts;

private slots:
    // The bus read as Qt's own bridge reads it; nothing of the engine is made yet.
    void accessibilityFollowsTheBus_data()
    {
        QTest::addColumn<bool>("screenReader");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("off") << false << false;
        QTest::newRow("screen reader") << true << false;
        QTest::newRow("enabled") << false << true;
        QTest::newRow("both") << true << true;
    }
    void accessibilityFollowsTheBus()
    {
        QFETCH(bool, screenReader);
        QFETCH(bool, enabled);
        QVERIFY(setStatus("ScreenReaderEnabled", screenReader));
        QVERIFY(setStatus("IsEnabled", enabled));
        QCOMPARE(platform::browser::accessibilityOnTheBus(), screenReader || enabled);
        QVERIFY(!qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--force-renderer-accessibility"));
    }

    // The desktop's accessibility was on when the client started (main).
    void theTreeNamesTheClientAndThePage()
    {
        QVERIFY(setStatus("IsEnabled", true));
        QVERIFY(platform::browser::desktopAccessibilityIsOn());
        m_hosts["www.telvorix.test"].setReply(
            "/erisim", LoopbackServer::Reply::ok("<html><head><meta charset='utf-8'></head><body><p>Hoş geldiniz</p><a "
                                                 "id='bag' href='/fiyat'>Fiyat listesi</a>"
                                                 "<p><label for='ad'>Adınız</label> <input id='ad'></p></body></html>",
                                                 "text/html"));
        ClientFixture c;
        MessageBoxRecorder boxes; // the settings load finds no settings here
        c.ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.ana));
        QSignalSpy finished(c.state.wb->view(), &QWebEngineView::loadFinished);
        QVERIFY(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--force-renderer-accessibility"));
        c.state.wb->applyNoProxy();
        c.state.wb->navigate(QStringLiteral("http://www.telvorix.test/erisim"));
        QVERIFY(waitUntil([&] { return !finished.isEmpty(); }, 15000));
        QVERIFY(finished.constFirst().constFirst().toBool());

        QList<Node> tree;
        for (int i = 0; i < 20 && !(has(tree, "link", "Fiyat listesi") && has(tree, "text", "Adınız")); ++i)
            tree = accessibleTree();
        const QString shown = dump(tree);
        for (const char *caption : {"GÖRÜŞMELER", "UZAKTAN DESTEK", "AYARLAR", "BİZE ULAŞIN", "ÇIKIŞ",
                                    "Kurumsal Giriş Yap", "Tam Ekran", "Hakkında"})
            QVERIFY2(has(tree, QStringLiteral("push button"), QString::fromUtf8(caption)), qPrintable(shown));
        QVERIFY2(
            has(tree, QStringLiteral("text"), QStringLiteral("Kurumsal Sunucunuz Varsa Lütfen Adresinizi Giriniz")),
            qPrintable(shown));
        QVERIFY2(has(tree, QStringLiteral("image"), QStringLiteral("Telvorix Müşteri Paneli")), qPrintable(shown));
        QVERIFY2(std::any_of(tree.begin(), tree.end(),
                             [](const Node &n) {
                                 return n.role == QLatin1String("status bar")
                                        && n.name == QLatin1String("Telvorix 2014");
                             })
                     || std::any_of(tree.begin(), tree.end(),
                                    [](const Node &n) {
                                        return n.role == QLatin1String("status bar")
                                               && n.name.startsWith(QLatin1String("Sunucu: "));
                                    }),
                 qPrintable(shown));
        QVERIFY2(has(tree, QStringLiteral("link"), QStringLiteral("Fiyat listesi")), qPrintable(shown));
        QVERIFY2(has(tree, QStringLiteral("text"), QStringLiteral("Adınız")), qPrintable(shown));

        // Tab, typed on the display, from the first command through the top panel into the page's
        // link and field, and out of the page back to the first command; Shift+Tab back into it.
        c.ana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c.ana));
        controls::gorus(c.ana)->setFocus(Qt::TabFocusReason);
        QVERIFY(waitUntil([&] { return controls::gorus(c.ana)->hasFocus(); }, 5000));
        const auto focused = [&]() -> QString {
            QWidget *w = QApplication::focusWidget();
            if (w && c.state.wb->isAncestorOf(w))
                return QStringLiteral("page:")
                       + evaluate(c.state.wb->view()->page(), QStringLiteral("document.activeElement.id")).toString();
            return w ? w->objectName() : QString();
        };
        const QStringList order{"cxButton1", "cxButton2", "cxButton3", "cxButton5", "kurumsalbox", "kurumsalbtn",
                                "kucult",    "cxButton7", "page:bag",  "page:ad",   "gorus"};
        for (const QString &next : order) {
            QVERIFY(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Tab")}) == 0);
            QTRY_COMPARE_WITH_TIMEOUT(focused(), next, 5000);
        }
        QVERIFY(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift+Tab")})
                == 0);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("page:ad"), 5000);
    }
};

int main(int argc, char **argv)
{
    // A D-Bus session of the test's own, on which the accessibility bus is started on demand.
    if (qEnvironmentVariableIsEmpty("TELVORIX_TEST_DBUS_SESSION")) {
        qputenv("TELVORIX_TEST_DBUS_SESSION", "1");
        QStringList arguments{QStringLiteral("--"), QString::fromLocal8Bit(argv[0])};
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QProcess session;
        session.setProcessChannelMode(QProcess::ForwardedChannels);
        session.start(QStringLiteral("dbus-run-session"), arguments);
        if (!session.waitForFinished(110000))
            return 3;
        return session.exitStatus() == QProcess::NormalExit ? session.exitCode() : 4;
    }
    if (!setStatus("IsEnabled", true))
        return 5;
    MappedHosts hosts{"www.telvorix.test"};
    return runWebTest<TestAccessibility>(argc, argv, hosts);
}

#include "tst_accessibility.moc"
