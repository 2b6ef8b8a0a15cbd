// The main window as a user meets it: its make-up, the countdown, the exit and the remote support.
#include "platform/browser/browser.h"
#include "support/client_fixture.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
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
        QVERIFY(ana.PANELURL->isHidden());
        QCOMPARE(ana.gorus->text(), QStringLiteral("GÖRÜŞMELER"));
        QCOMPARE(ana.cxButton1->text(), QStringLiteral("UZAKTAN DESTEK"));
        QCOMPARE(ana.cxButton2->text(), QStringLiteral("AYARLAR"));
        QCOMPARE(ana.cxButton3->text(), QStringLiteral("BİZE ULAŞIN"));
        QCOMPARE(ana.cxButton5->text(), QStringLiteral("ÇIKIŞ"));
        QCOMPARE(ana.kurumsalbtn->text(), QStringLiteral("Kurumsal Giriş Yap"));
        QCOMPARE(ana.kucult->text(), QStringLiteral("Tam Ekran"));
        QCOMPARE(ana.cxButton7->text(), QStringLiteral("Hakkında"));
        QCOMPARE(ana.cxLabel1->text(), QStringLiteral("Kurumsal Sunucunuz Varsa Lütfen Adresinizi Giriniz"));
    }

    // From the designed width up the top panel is as designed; on a screen from 1024 up every control
    // is whole, clear of the others and of the logo panel; below that "Tam Ekran" and "Hakkında" still are.
    void topPanelAtEachWidth_data()
    {
        QTest::addColumn<int>("width");
        // 1022: a 1024 screen less a window manager's borders; 960 and 853: 1920 at scale 2 and 1280 at 1.5.
        for (const int width : {1920, 1280, 1126, 1125, 1100, 1024, 1022, 960, 853, 800})
            QTest::addRow("%d", width) << width;
    }
    void topPanelAtEachWidth()
    {
        QFETCH(int, width);
        ClientFixture c;
        Tana &ana = c.ana;
        ana.setFixedSize(width, 690);
        // Laid out as a shown window is, without the work area's placement.
        ana.layout()->activate();
        ana.S->layout()->activate();
        QCOMPARE(ana.S->geometry(), QRect(0, 0, width, 90));
        const auto place = [&ana](const QWidget *w) { return QRect(w->mapTo(&ana, QPoint(0, 0)), w->size()); };
        const QRect panel1 = place(ana.Panel1);
        QCOMPARE(panel1.right(), width - 1);
        QCOMPARE(panel1.height(), 90);

        const QList<QWidget *> commands{ana.gorus, ana.cxButton1, ana.cxButton2, ana.cxButton3, ana.cxButton5,
                                        ana.cxLabel1, ana.kurumsalbox, ana.kurumsalbtn};
        const QList<QWidget *> inPanel1{ana.kucult, ana.cxButton7};
        if (width >= 1126) {
            const int right = width - 333;
            const QList<QPair<QWidget *, QRect>> designed{
                {ana.gorus, {4, 5, 106, 78}},         {ana.cxButton1, {115, 4, 118, 79}},
                {ana.cxButton2, {240, 4, 72, 79}},    {ana.cxButton3, {319, 4, 87, 79}},
                {ana.cxButton5, {409, 4, 63, 79}},    {ana.kurumsalbox, {479, 23, 300, 24}},
                {ana.kurumsalbtn, {616, 51, 163, 32}}, {ana.Panel1, {right, 0, 333, 90}},
                {ana.cxImage1, {right + 7, 2, 204, 79}}, {ana.kucult, {right + 218, 4, 110, 36}},
                {ana.cxButton7, {right + 218, 44, 110, 36}}};
            for (const auto &[w, rect] : designed)
                QCOMPARE(place(w), rect);
            QCOMPARE(place(ana.cxLabel1).topLeft(), QPoint(478, 4));
            QVERIFY(ana.cxImage1->isVisibleTo(&ana));
        }
        // Whole: inside the window, not covered by another control or by the logo panel, the caption
        // within the button.
        const auto checkWhole = [&](const QList<QWidget *> &controls) {
            QList<QRect> placed;
            for (QWidget *w : controls) {
                const QRect r = place(w);
                const QString name = w->objectName() + QLatin1Char(' ') + QString::number(r.x());
                QVERIFY2(QRect(0, 0, width, 90).contains(r) && w->isVisibleTo(&ana), qPrintable(name));
                QVERIFY2(!commands.contains(w) || r.right() < panel1.left(), qPrintable(name));
                for (const QRect &other : placed)
                    QVERIFY2(!r.intersects(other), qPrintable(QStringLiteral("overlap at %1,%2").arg(r.x()).arg(r.y())));
                placed << r;
                if (auto *button = qobject_cast<QToolButton *>(w)) {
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
        };
        if (width >= 1022) {
            const bool logoShown = ana.cxImage1->isVisibleTo(&ana);
            checkWhole(commands + inPanel1 + (logoShown ? QList<QWidget *>{ana.cxImage1} : QList<QWidget *>{}));
            QVERIFY(ana.cxLabel1->sizeHint().width() <= ana.cxLabel1->width());
            // The logo gives way first: smaller, its proportions kept, or not there at all.
            if (logoShown && width < 1126) {
                const QSize logo = place(ana.cxImage1).size();
                const QSize picture = ana.cxImage1->pixmap().deviceIndependentSize().toSize();
                QVERIFY(logo.width() >= picture.width() * 2 / 5);
                QVERIFY(qAbs(logo.width() * picture.height() - logo.height() * picture.width()) <= picture.width());
            }
        } else {
            checkWhole(inPanel1);
        }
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
