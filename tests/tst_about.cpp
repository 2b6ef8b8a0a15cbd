// The About dialog: its make-up, and the two loads of the external-address page, the right one
// through the connection server chosen from the settings dialog as it stands, checked at real
// tinyproxy instances.
#include "about/hakkinda_ekrani.h"
#include "platform/browser.h"
#include "support/client_fixture.h"
#include "support/mapped_hosts.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QByteArray pageRequest = "GET http://ip.telvorix.test/get_an_external_ip_address.php HTTP/1.1";

// A connection server of the test: tinyproxy forwarding to a loopback server of its own.
struct ConnectionServer {
    LoopbackServer upstream;
    Tinyproxy proxy{upstream.port()};

    ConnectionServer() { upstream.setDefaultReply(LoopbackServer::Reply::ok("<html><body>203.0.113.7</body></html>", "text/html")); }
    QString port() const { return QString::number(proxy.port()); }
    bool received(const QByteArray &requestLine, int timeoutMs = 15000) const
    {
        return waitUntil([&] { return proxy.requestLines().contains(requestLine); }, timeoutMs);
    }
};

// The connection settings as the user leaves them in the settings dialog, without confirming them.
void chooseManually(Tayar &ayar, const QString &address, const QString &port)
{
    ayar.oto->setChecked(false);
    ayar.server->setText(address);
    ayar.prport->setText(port);
}

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
public:
    explicit TestAbout(const MappedHosts &hosts) : m_hosts(hosts)
    {
        for (const char *name : {"ip.telvorix.test", "www.telvorix.test"})
            m_hosts[name].setDefaultReply(LoopbackServer::Reply::ok("<html><body>direct</body></html>", "text/html"));
    }

private:
    const MappedHosts &m_hosts;

private slots:
    void isBuiltAsDesigned()
    {
        ClientFixture c;
        Thakk &hakk = c.hakk;
        QCOMPARE(hakk.windowTitle(), QStringLiteral("Hakkında"));
        QCOMPARE(hakk.size(), QSize(507, 298));
        QCOMPARE(hakk.minimumSize(), hakk.maximumSize());
        QVERIFY(hakk.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(hakk.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!hakk.isVisible());

        struct Caption {
            QLabel *label;
            QPoint at;
            QString text;
            int pixels;
            QColor colour;
        };
        const QColor navy(0, 0, 0x80), green(0, 0x80, 0), windowText = hakk.palette().color(QPalette::WindowText);
        const QList<Caption> captions{
            {hakk.Label1, {244, 8}, QStringLiteral("TELVORIX MÜŞTERİ PANELİ"), 16, navy},
            {hakk.Label2, {245, 30}, QStringLiteral("VERSİYON"), 16, navy},
            {hakk.Label3, {345, 30}, QStringLiteral("1.20"), 16, green},
            {hakk.Label4, {248, 56}, QStringLiteral("www.telvorix.test"), 16, navy},
            {hakk.Label5, {11, 94}, QStringLiteral("Kullandığınız Dış Ip Adresiniz"), 13, windowText},
            {hakk.Label6, {251, 94}, QStringLiteral("Telvorix Sunucu  Ip Adresiniz :"), 13, windowText},
            {hakk.Label7, {6, 210}, QStringLiteral("* Güvenlik amacı ile ip adresiniz kayıt altına alınmaktadır."), 11, navy},
        };
        QList<QRect> placed{hakk.cxImage1->geometry(), hakk.wb2->geometry(), hakk.wb3->geometry(), hakk.cxButton1->geometry()};
        for (const Caption &caption : captions) {
            QCOMPARE(caption.label->text(), caption.text);
            QCOMPARE(caption.label->pos(), caption.at);
            QCOMPARE(caption.label->font().pixelSize(), caption.pixels);
            QVERIFY(caption.label->font().bold());
            QCOMPARE(textColour(caption.label), caption.colour);
            // The whole caption shows, clear of every other control.
            const QRect r = caption.label->geometry();
            QVERIFY2(caption.label->sizeHint().width() <= r.width() && QRect(QPoint(), hakk.size()).contains(r), qPrintable(caption.text));
            for (const QRect &other : placed)
                QVERIFY2(!r.intersects(other), qPrintable(caption.text));
            placed << r;
        }
        QCOMPARE(hakk.cxImage1->geometry(), QRect(10, 3, 230, 80));
        QVERIFY(!hakk.cxImage1->pixmap().isNull());
        QCOMPARE(hakk.cxImage1->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(hakk.wb2->geometry(), QRect(9, 119, 223, 74));
        QCOMPARE(hakk.wb3->geometry(), QRect(248, 118, 219, 75));
        QCOMPARE(hakk.cxButton1->geometry(), QRect(4, 239, 499, 51));
        QCOMPARE(hakk.cxButton1->text(), QStringLiteral("TAMAM"));
        QCOMPARE(hakk.cxButton1->font().pixelSize(), 16);
        QVERIFY(!hakk.cxButton1->isDefault() && !hakk.cxButton1->autoDefault());

        // The right view's own proxy group holds the defaults; nothing applied, no view loaded.
        const platform::ProxySettingsGroup &group = hakk.wb3->ProxySettings;
        QVERIFY(group.Address.isEmpty() && group.UserName.isEmpty() && group.Password.isEmpty() && group.UserAgent.isEmpty());
        QCOMPARE(group.Port, 80);
        QVERIFY(!group.AutoLoadProxy);
        QVERIFY(hakk.wb2->url().isEmpty() && hakk.wb3->url().isEmpty());

        // The keyboard focus order: logo, TAMAM, right view, left view.
        const QList<QWidget *> stops{hakk.cxImage1, hakk.cxButton1, hakk.wb3, hakk.wb2};
        QList<QWidget *> order;
        QWidget *w = hakk.cxImage1;
        do {
            if (w->focusPolicy() & Qt::TabFocus) {
                for (QWidget *stop : stops) {
                    if ((stop == w || stop->isAncestorOf(w)) && !order.contains(stop))
                        order << stop;
                }
            }
            w = w->nextInFocusChain();
        } while (w != hakk.cxImage1);
        QCOMPARE(order, stops);
    }

    void rightViewMeetsTheConnectionServerOfTheSettings_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("portForm"); // %1 the port in decimal, %2 in hexadecimal
        QTest::newRow("automatic") << true << " 127.0.0.1\r\n" << "%1\r\n";
        QTest::newRow("manual, port between blanks") << false << "127.0.0.1" << "   %1  ";
        QTest::newRow("manual, hexadecimal port") << false << "  127.0.0.1 " << "0x%2";
    }
    void rightViewMeetsTheConnectionServerOfTheSettings()
    {
        QFETCH(bool, automatic);
        QFETCH(QString, address);
        QFETCH(QString, portForm);
        TempWorkingDir dir; // no settings files: the dialog's controls are what counts
        ConnectionServer before, chosen;
        ClientFixture c;
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), before.port());
        c.ana.proxyayar.click(); // the connection server in force until the dialog applies its own

        const QString port = QString(portForm)
                                 .replace(QStringLiteral("%1"), QString::number(chosen.proxy.port()))
                                 .replace(QStringLiteral("%2"), QString::number(chosen.proxy.port(), 16));
        if (automatic) {
            c.ayar.oto->setChecked(true);
            c.ayar.autoserver->setText(address);
            c.ayar.autoprport->setText(port);
        } else {
            chooseManually(c.ayar, address, port);
        }
        MessageBoxRecorder boxes;
        QTest::mouseClick(c.ana.cxButton7, Qt::LeftButton);
        QVERIFY(c.hakk.isVisible());
        QVERIFY(boxes.boxes().empty());

        QVERIFY2(chosen.received(pageRequest), qPrintable(before.proxy.requestLines().join(" | ")));
        const platform::ProxySettingsGroup &group = c.hakk.wb3->ProxySettings;
        QCOMPARE(group.Address, QStringLiteral("127.0.0.1"));
        QCOMPARE(group.Port, qint32(chosen.proxy.port()));
        QVERIFY(group.AutoLoadProxy);
        const QUrl page(QStringLiteral("http://ip.telvorix.test/get_an_external_ip_address.php"));
        QCOMPARE(c.hakk.wb3->url(), page);
        QCOMPARE(c.hakk.wb2->url(), page);
        c.hakk.hide();
    }

    void showingAgainLoadsAgainFromTheCurrentSettings()
    {
        ConnectionServer first, second;
        ClientFixture c;
        MessageBoxRecorder boxes;
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), first.port());
        c.ana.cxButton7->click();
        QVERIFY(first.received(pageRequest));

        // "Hakkında" while the dialog is shown: it comes to the front, nothing runs again.
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), second.port());
        const qsizetype seen = first.proxy.requestLines().size();
        m_hosts["ip.telvorix.test"].clearRequests();
        c.ana.cxButton7->click();
        QVERIFY(c.hakk.isVisible());
        QTest::qWait(1500);
        QCOMPARE(first.proxy.requestLines().size(), seen);
        QVERIFY(second.proxy.requestLines().isEmpty());
        QVERIFY(m_hosts["ip.telvorix.test"].requests().empty());
        QCOMPARE(c.hakk.wb3->ProxySettings.Port, qint32(first.proxy.port()));

        // TAMAM hides it, the views keep their pages; the next showing applies the settings as
        // they are now and loads both views again.
        QTest::mouseClick(c.hakk.cxButton1, Qt::LeftButton);
        QVERIFY(!c.hakk.isVisible());
        QVERIFY(!c.hakk.wb3->url().isEmpty());
        c.ana.cxButton7->click();
        QVERIFY(c.hakk.isVisible());
        QVERIFY(second.received(pageRequest));
        QCOMPARE(c.hakk.wb3->ProxySettings.Port, qint32(second.proxy.port()));
        QVERIFY(boxes.boxes().empty());
        c.hakk.hide();
    }

    void showingAfterTheContactCommandPutsTheConnectionServerBack()
    {
        ConnectionServer server;
        ClientFixture c;
        MessageBoxRecorder boxes;
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), server.port());
        LoopbackServer &www = m_hosts["www.telvorix.test"];
        www.clearRequests();
        c.ana.cxButton3->click(); // BİZE ULAŞIN: no proxy, the public web site directly
        QVERIFY(waitUntil([&] { return !www.requests().empty(); }, 15000));

        c.ana.cxButton7->click();
        QVERIFY(server.received(pageRequest));
        // The main browser goes through the connection server again.
        c.ana.wb->navigate(QStringLiteral("http://www.telvorix.test/sonra"));
        QVERIFY(server.received("GET http://www.telvorix.test/sonra HTTP/1.1"));
        QVERIFY(boxes.boxes().empty());
        c.hakk.hide();
    }

    void portThatIsNoIntegerShowsTheErrorAndOnlyTheLeftViewLoads_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QStringLiteral("'' is not a valid integer value.");
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("'' is not a valid integer value.");
        QTest::newRow("letters") << QStringLiteral("port") << QStringLiteral("'port' is not a valid integer value.");
        QTest::newRow("blank inside") << QStringLiteral("31 28") << QStringLiteral("'31 28' is not a valid integer value.");
        QTest::newRow("past 32 bits") << QStringLiteral("4294967296") << QStringLiteral("'4294967296' is not a valid integer value.");
    }
    void portThatIsNoIntegerShowsTheErrorAndOnlyTheLeftViewLoads()
    {
        QFETCH(QString, port);
        QFETCH(QString, shown);
        ConnectionServer inForce;
        ClientFixture c;
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), inForce.port());
        c.ana.proxyayar.click();

        chooseManually(c.ayar, QStringLiteral("10.0.0.1"), port);
        MessageBoxRecorder boxes;
        c.ana.cxButton7->click();
        QCOMPARE(boxes.texts(), QStringList{shown});
        QCOMPARE(boxes.boxes().front().icon, QMessageBox::Critical);
        QVERIFY(c.hakk.isVisible()); // displayed all the same
        QCOMPARE(c.hakk.wb2->url(), QUrl(QStringLiteral("http://ip.telvorix.test/get_an_external_ip_address.php")));
        QVERIFY(c.hakk.wb3->url().isEmpty());
        const platform::ProxySettingsGroup &group = c.hakk.wb3->ProxySettings;
        QCOMPARE(group.Address, QStringLiteral("10.0.0.1"));
        QVERIFY(group.AutoLoadProxy);
        QCOMPARE(group.Port, 80);

        // Nothing was applied: the connection server in force before still serves the client.
        c.ana.wb->navigate(QStringLiteral("http://www.telvorix.test/hata"));
        QVERIFY(inForce.received("GET http://www.telvorix.test/hata HTTP/1.1"));
        c.hakk.hide();
    }

    void centredAtTheFirstShowingOnlyAndClosedOnlyByItsButtons()
    {
        ClientFixture c;
        MessageBoxRecorder boxes; // the designed settings give port 0: no box, a failed load
        Thakk &hakk = c.hakk;
        hakk.showNonModal();
        QVERIFY(QTest::qWaitForWindowExposed(&hakk));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(hakk.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(hakk.frameGeometry().center().y() - screen.center().y()) <= 1);

        QTest::keyClick(&hakk, Qt::Key_Escape);
        QTest::keyClick(hakk.cxButton1, Qt::Key_Escape);
        QVERIFY(hakk.isVisible());

        hakk.move(40, 50);
        QTRY_COMPARE(hakk.pos(), QPoint(40, 50));
        hakk.close(); // the close box
        QVERIFY(!hakk.isVisible());
        hakk.showNonModal();
        QVERIFY(QTest::qWaitForWindowExposed(&hakk));
        QCOMPARE(hakk.pos(), QPoint(40, 50));
        QTest::mouseClick(hakk.cxButton1, Qt::LeftButton);
        QVERIFY(!hakk.isVisible());
        QVERIFY(boxes.boxes().empty());
    }
};

int main(int argc, char **argv)
{
    const MappedHosts hosts{"ip.telvorix.test", "www.telvorix.test"};
    return runWebTest<TestAbout>(argc, argv, hosts);
}

#include "tst_about.moc"
