// The main window as a user meets it: its make-up, the countdown, the exit and the remote support.
#include "platform/browser/browser.h"
#include "support/client_fixture.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
QString tickText(const QString &panelUrl, int seconds)
{
    return QStringLiteral("Sunucu: ") + panelUrl + QStringLiteral("/ ********  Kalan Oturum Süreniz: ")
           + QString::number(seconds) + QStringLiteral(" Saniye *********** (Telvorix Müşteri Paneli © 2014) ");
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void isBuiltAsDesigned()
    {
        ClientFixture c;
        Tana &ana = c.ana;
        QCOMPARE(ana.windowTitle(), QStringLiteral("Telvorix Müşteri Paneli"));
        const Qt::WindowFlags flags = ana.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(ana.minimumSize(), ana.maximumSize());
        QCOMPARE(ana.kalansure, qint16(900));
        QCOMPARE(ana.statusText(), QStringLiteral("Telvorix 2014"));
        QVERIFY(ana.PANELURL->text().isEmpty());
        QVERIFY(ana.kurumsalbox->text().isEmpty());
        QVERIFY(ana.Timer2->isActive());
        QCOMPARE(ana.Timer2->interval(), 1000);
        QVERIFY(ana.wb->url().isEmpty());
        QVERIFY(!c.ayar.isVisible() && !c.hakk.isVisible());
    }

    void commandsSitInTheTopPanelFullyVisible()
    {
        ClientFixture c;
        Tana &ana = c.ana;
        MessageBoxRecorder boxes;
        ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ana));
        QCOMPARE(ana.S->geometry(), QRect(0, 0, ana.width(), 90));
        QCOMPARE(ana.StatusBar1->height(), 19);
        QCOMPARE(ana.StatusBar1->geometry().bottom(), ana.height() - 1);
        QCOMPARE(ana.wb->geometry(), QRect(0, 90, ana.width(), ana.height() - 90 - 19));
        QCOMPARE(ana.Panel1->width(), 333);
        QCOMPARE(ana.Panel1->mapTo(&ana, QPoint(0, 0)).x() + 333, ana.width());
        QVERIFY(ana.PANELURL->isHidden());

        const QList<QWidget *> controls{ana.gorus, ana.cxButton1, ana.cxButton2, ana.cxButton3, ana.cxButton5,
                                        ana.cxLabel1, ana.kurumsalbox, ana.kurumsalbtn, ana.cxImage1,
                                        ana.kucult, ana.cxButton7};
        QList<QRect> placed;
        for (QWidget *w : controls) {
            const QRect r(w->mapTo(&ana, QPoint(0, 0)), w->size());
            QVERIFY2(ana.S->geometry().contains(r), qPrintable(w->objectName() + QLatin1Char(' ') + QString::number(r.x())));
            for (const QRect &other : placed)
                QVERIFY2(!r.intersects(other), qPrintable(QStringLiteral("overlap at %1,%2").arg(r.x()).arg(r.y())));
            placed << r;
            if (auto *button = qobject_cast<QToolButton *>(w)) {
                QVERIFY(button->isVisible());
                const QFontMetrics metrics(button->font());
                const int textWidth = metrics.horizontalAdvance(button->text());
                const int iconWidth = button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? button->iconSize().width() + 4 : 0;
                const int height = button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon
                                       ? button->iconSize().height() + metrics.height() + 4
                                       : std::max(button->iconSize().height(), metrics.height());
                QVERIFY2(textWidth + iconWidth + 4 <= button->width() && height <= button->height(),
                         qPrintable(QStringLiteral("%1: %2 wide in %3").arg(button->text()).arg(textWidth + iconWidth).arg(button->width())));
            }
        }
        QCOMPARE(ana.gorus->text(), QStringLiteral("GÖRÜŞMELER"));
        QCOMPARE(ana.cxButton1->text(), QStringLiteral("UZAKTAN DESTEK"));
        QCOMPARE(ana.cxButton2->text(), QStringLiteral("AYARLAR"));
        QCOMPARE(ana.cxButton3->text(), QStringLiteral("BİZE ULAŞIN"));
        QCOMPARE(ana.cxButton5->text(), QStringLiteral("ÇIKIŞ"));
        QCOMPARE(ana.kurumsalbtn->text(), QStringLiteral("Kurumsal Giriş Yap"));
        QCOMPARE(ana.kucult->text(), QStringLiteral("Tam Ekran"));
        QCOMPARE(ana.cxButton7->text(), QStringLiteral("Hakkında"));
        QCOMPARE(ana.cxLabel1->text(), QStringLiteral("Kurumsal Sunucunuz Varsa Lütfen Adresinizi Giriniz"));
        QVERIFY(ana.cxLabel1->sizeHint().width() <= ana.cxLabel1->width());
    }

    void countdownShowsThenLowersAndClosesBelowZero()
    {
        ClientFixture c;
        Tana &ana = c.ana;
        ana.Timer2->stop(); // the test delivers the ticks
        QSignalSpy closed(&ana, &Tana::closed);
        ana.show();
        ana.PANELURL->setText(QStringLiteral("https://santral4.telvorix.test/dahili"));
        ana.Timer2Timer();
        QCOMPARE(ana.statusText(), tickText(QStringLiteral("https://santral4.telvorix.test/dahili"), 900));
        QCOMPARE(ana.kalansure, qint16(899));
        int ticks = 1;
        while (closed.isEmpty() && ticks < 2000) {
            ana.Timer2Timer();
            ++ticks;
        }
        QCOMPARE(ticks, 901);
        QCOMPARE(ana.statusText(), tickText(QStringLiteral("https://santral4.telvorix.test/dahili"), 0));
        QCOMPARE(ana.kalansure, qint16(-1));
        QVERIFY(!ana.isVisible());
    }

    void countdownRestartedAt1800EndsAtTick1801()
    {
        ClientFixture c;
        c.ana.Timer2->stop();
        QSignalSpy closed(&c.ana, &Tana::closed);
        c.ana.kalansure = 1800;
        int ticks = 0;
        while (closed.isEmpty() && ticks < 4000) {
            c.ana.Timer2Timer();
            ++ticks;
        }
        QCOMPARE(ticks, 1801);
    }

    void tickBeforeAnyPanelAddress()
    {
        ClientFixture c;
        c.ana.Timer2->stop();
        c.ana.Timer2Timer();
        QCOMPARE(c.ana.statusText(), tickText(QString(), 900));
    }

    void timerTicksEverySecond()
    {
        ClientFixture c;
        MessageBoxRecorder boxes;
        QTRY_COMPARE_WITH_TIMEOUT(c.ana.kalansure, qint16(898), 5000);
        QVERIFY(c.ana.statusText().contains(QStringLiteral("Kalan Oturum Süreniz: 899 Saniye")));
    }

    void exitAndCloseBoxEndTheProgram()
    {
        for (int way = 0; way < 2; ++way) {
            ClientFixture c;
            MessageBoxRecorder boxes;
            QSignalSpy closed(&c.ana, &Tana::closed);
            c.ana.show();
            if (way == 0)
                QTest::mouseClick(c.ana.cxButton5, Qt::LeftButton);
            else
                c.ana.close();
            QCOMPARE(closed.size(), 1);
            QVERIFY(!c.ana.isVisible());
        }
    }

    void remoteSupportStartsTheToolOrNothing()
    {
        TempWorkingDir dir;
        ClientFixture c;
        MessageBoxRecorder boxes;
        QTest::mouseClick(c.ana.cxButton1, Qt::LeftButton); // missing: nothing of the client's own
        QVERIFY(boxes.boxes().empty());

        dir.put(QStringLiteral("bin/uzak_destek.exe"), "#!/bin/sh\necho started >> \"$PWD/bin/started\"\n");
        QFile::setPermissions(dir.file(QStringLiteral("bin/uzak_destek.exe")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QTest::mouseClick(c.ana.cxButton1, Qt::LeftButton);
        QTest::mouseClick(c.ana.cxButton1, Qt::LeftButton); // each press starts it again
        QTRY_COMPARE_WITH_TIMEOUT(dir.bytes(QStringLiteral("bin/started")), QByteArray("started\nstarted\n"), 10000);
        QVERIFY(boxes.boxes().empty());
    }

    void failureInAHandlerShowsTheDefaultErrorBox()
    {
        TempWorkingDir dir(TempWorkingDir::WithoutBin);
        ClientFixture c;
        MessageBoxRecorder boxes;
        c.ana.kurumsalbox->setText(QStringLiteral("firma.com.tr"));
        QTest::mouseClick(c.ana.kurumsalbtn, Qt::LeftButton);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes().front().icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes().front().caption, QStringLiteral("Telvorix Müşteri Paneli"));
        QCOMPARE(boxes.boxes().front().buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(boxes.boxes().front().text.endsWith(QLatin1Char('.')));
    }
};

TELVORIX_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
