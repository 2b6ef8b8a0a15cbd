// The main window as a user meets it: its make-up, the countdown, the exit and the remote support.
#include "platform/browser/web_browser.h"
#include "support/client_fixture.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"
#include "support/window_controls.h"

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
// Builds the status line that Timer2Timer is expected to show, so the countdown tests compare the
// whole text. The slash after the address belongs to the fixed text: ".../dahili" shows as
// ".../dahili/", and with no address the line starts "Sunucu: / ".
QString tickText(const QString &panelUrl, int seconds)
{
    return QStringLiteral("Sunucu: ") + panelUrl + QStringLiteral("/ ********  Kalan Oturum Süreniz: ")
           + QString::number(seconds) + QStringLiteral(" Saniye *********** (Telvorix Müşteri Paneli © 2014) ");
}
} // namespace

// Each test builds a ClientFixture of its own, so the remaining seconds, the panel address and the
// window's state do not carry over from one test to the next. Tests act on the window (ana) or on
// the state it shares (state), and reach its widgets through the controls:: accessors.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void isBuiltAsDesigned()
    {
        ClientFixture c;
        Tana &ana = c.ana;
        shared::ClientState &state = c.state;
        QCOMPARE(ana.windowTitle(), QStringLiteral("Telvorix Müşteri Paneli"));
        const Qt::WindowFlags flags = ana.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(ana.minimumSize(), ana.maximumSize());
        QCOMPARE(state.kalansure, qint16(900));
        QCOMPARE(ana.statusText(), QStringLiteral("Telvorix 2014"));
        QVERIFY(state.PANELURL.isEmpty());
        QVERIFY(state.kurumsalbox->text().isEmpty());
        // The countdown already runs on a window that has not been shown yet. Tests that count
        // ticks therefore have to stop Timer2 first.
        QVERIFY(controls::Timer2(ana)->isActive());
        QCOMPARE(controls::Timer2(ana)->interval(), 1000);
        QVERIFY(state.wb->url().isEmpty());
        QVERIFY(!c.ayar.isVisible() && !c.hakk().isVisible());
    }

    void commandsSitInTheTopPanelFullyVisible()
    {
        ClientFixture c;
        Tana &ana = c.ana;
        shared::ClientState &state = c.state;
        MessageBoxRecorder boxes;
        ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ana));
        QCOMPARE(controls::S(ana)->geometry(), QRect(0, 0, ana.width(), 90));
        QCOMPARE(controls::StatusBar1(ana)->height(), 19);
        QCOMPARE(controls::StatusBar1(ana)->geometry().bottom(), ana.height() - 1);
        // The browser takes what the 90-pixel top panel and the 19-pixel status bar leave. In a
        // window 690 high that is 581 pixels, rows 90 to 670, with the status bar on rows 671 to
        // 689.
        QCOMPARE(state.wb->geometry(), QRect(0, 90, ana.width(), ana.height() - 90 - 19));
        QCOMPARE(controls::gorus(ana)->text(), QStringLiteral("GÖRÜŞMELER"));
        QCOMPARE(controls::cxButton1(ana)->text(), QStringLiteral("UZAKTAN DESTEK"));
        QCOMPARE(controls::cxButton2(ana)->text(), QStringLiteral("AYARLAR"));
        QCOMPARE(controls::cxButton3(ana)->text(), QStringLiteral("BİZE ULAŞIN"));
        QCOMPARE(controls::cxButton5(ana)->text(), QStringLiteral("ÇIKIŞ"));
        QCOMPARE(controls::kurumsalbtn(ana)->text(), QStringLiteral("Kurumsal Giriş Yap"));
        QCOMPARE(controls::kucult(ana)->text(), QStringLiteral("Tam Ekran"));
        QCOMPARE(controls::cxButton7(ana)->text(), QStringLiteral("Hakkında"));
        QCOMPARE(controls::cxLabel1(ana)->text(), QStringLiteral("Kurumsal Sunucunuz Varsa Lütfen Adresinizi Giriniz"));
    }

    // From the designed width up the top panel is as designed; on a screen from 1024 up every control
    // is whole, clear of the others and of the logo panel; below that "Tam Ekran" and "Hakkında" still are.
    void topPanelAtEachWidth_data()
    {
        // The widths stand on both sides of the two limits the test branches on: 1126, from where
        // the designed geometry is exact, and 1022, from where all controls must be whole.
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
        shared::ClientState &state = c.state;
        // Minimum and maximum size are equal, so a plain resize would be held to the old size;
        // setFixedSize moves both limits along with the window.
        ana.setFixedSize(width, 690);
        // Laid out as a shown window is, without the work area's placement.
        ana.layout()->activate();
        // Has to follow the window's own layout, which gives S its width; S can share out that
        // width among its controls only afterwards.
        controls::S(ana)->layout()->activate();
        QCOMPARE(controls::S(ana)->geometry(), QRect(0, 0, width, 90));
        // Positions in window coordinates. geometry() is relative to the parent, so controls of
        // different parents could not be compared: at width 1126 Panel1 starts at 793, and a child
        // at x 218 inside it comes out at 1011.
        const auto place = [&ana](const QWidget *w) { return QRect(w->mapTo(&ana, QPoint(0, 0)), w->size()); };
        const QRect panel1 = place(controls::Panel1(ana));
        QCOMPARE(panel1.right(), width - 1);
        QCOMPARE(panel1.height(), 90);

        const QList<QWidget *> commands{controls::gorus(ana),     controls::cxButton1(ana),  controls::cxButton2(ana),
                                        controls::cxButton3(ana), controls::cxButton5(ana),  controls::cxLabel1(ana),
                                        state.kurumsalbox,        controls::kurumsalbtn(ana)};
        const QList<QWidget *> inPanel1{controls::kucult(ana), controls::cxButton7(ana)};
        // Here the commands keep fixed places from the left edge while Panel1 and its contents
        // move with the right edge. At 1126 Panel1 starts at 793 and the rightmost designed
        // command ends at pixel 778, so the two sides stay apart.
        if (width >= 1126) {
            const int right = width - 333;
            const QList<QPair<QWidget *, QRect>> designed{{controls::gorus(ana), {4, 5, 106, 78}},
                                                          {controls::cxButton1(ana), {115, 4, 118, 79}},
                                                          {controls::cxButton2(ana), {240, 4, 72, 79}},
                                                          {controls::cxButton3(ana), {319, 4, 87, 79}},
                                                          {controls::cxButton5(ana), {409, 4, 63, 79}},
                                                          {state.kurumsalbox, {479, 23, 300, 24}},
                                                          {controls::kurumsalbtn(ana), {616, 51, 163, 32}},
                                                          {controls::Panel1(ana), {right, 0, 333, 90}},
                                                          {controls::cxImage1(ana), {right + 7, 2, 204, 79}},
                                                          {controls::kucult(ana), {right + 218, 4, 110, 36}},
                                                          {controls::cxButton7(ana), {right + 218, 44, 110, 36}}};
            for (const auto &[w, rect] : designed)
                QCOMPARE(place(w), rect);
            // The label's corner alone is compared, not its size; that its text fits is checked
            // further down through sizeHint.
            QCOMPARE(place(controls::cxLabel1(ana)).topLeft(), QPoint(478, 4));
            QVERIFY(controls::cxImage1(ana)->isVisibleTo(&ana));
        }
        // Whole: inside the window, not covered by another control or by the logo panel, the caption
        // within the button.
        const auto checkWhole = [&](const QList<QWidget *> &controls) {
            QList<QRect> placed;
            for (QWidget *w : controls) {
                const QRect r = place(w);
                const QString name = w->objectName() + QLatin1Char(' ') + QString::number(r.x());
                // The window is never shown in this test, so isVisible() would be false for all
                // its controls. isVisibleTo asks whether the control would appear once the window
                // does.
                QVERIFY2(QRect(0, 0, width, 90).contains(r) && w->isVisibleTo(&ana), qPrintable(name));
                // The rule about staying left of the logo panel binds the commands alone; the
                // logo, "Tam Ekran" and "Hakkında" lie inside that panel.
                QVERIFY2(!commands.contains(w) || r.right() < panel1.left(), qPrintable(name));
                // Comparing with the controls placed so far covers each pair once. Rectangles that
                // merely touch share no pixel and do not count as overlapping.
                for (const QRect &other : placed)
                    QVERIFY2(!r.intersects(other),
                             qPrintable(QStringLiteral("overlap at %1,%2").arg(r.x()).arg(r.y())));
                placed << r;
                // The space a caption needs depends on the button's style. An icon beside the text
                // adds its width and a gap of 4; an icon above adds its height and 4; otherwise
                // the taller of the two counts. With a 24-pixel icon beside the text, a button 110
                // wide leaves 78 for the caption, as 4 more are kept free.
                if (auto *button = qobject_cast<QToolButton *>(w)) {
                    const QFontMetrics metrics(button->font());
                    const int textWidth = metrics.horizontalAdvance(button->text());
                    const int iconWidth =
                        button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? button->iconSize().width() + 4 : 0;
                    const int height = button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon
                                           ? button->iconSize().height() + metrics.height() + 4
                                           : std::max(button->iconSize().height(), metrics.height());
                    QVERIFY2(textWidth + iconWidth + 4 <= button->width() && height <= button->height(),
                             qPrintable(QStringLiteral("%1: %2 wide in %3")
                                            .arg(button->text())
                                            .arg(textWidth + iconWidth)
                                            .arg(button->width())));
                }
            }
        };
        if (width >= 1022) {
            const bool logoShown = controls::cxImage1(ana)->isVisibleTo(&ana);
            // A hidden logo is left out of the list, because checkWhole would fail on a control
            // that is not visible.
            checkWhole(commands + inPanel1
                       + (logoShown ? QList<QWidget *>{controls::cxImage1(ana)} : QList<QWidget *>{}));
            QVERIFY(controls::cxLabel1(ana)->sizeHint().width() <= controls::cxLabel1(ana)->width());
            // The logo gives way first: smaller, its proportions kept, or not there at all.
            if (logoShown && width < 1126) {
                const QSize logo = place(controls::cxImage1(ana)).size();
                const QSize picture = controls::cxImage1(ana)->pixmap().deviceIndependentSize().toSize();
                QVERIFY(logo.width() >= picture.width() * 2 / 5);
                // Cross-multiplied to compare the proportions in whole numbers; the tolerance of
                // one picture width equals one pixel of logo height. A 200x80 picture drawn 133
                // wide should be 53.2 high; at 53 the difference is 133*80 - 53*200 = 40, well
                // within 200.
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
        shared::ClientState &state = c.state;
        controls::Timer2(ana)->stop(); // the test delivers the ticks
        QSignalSpy closed(&ana, &Tana::closed);
        ana.show();
        state.PANELURL = QStringLiteral("https://santral4.telvorix.test/dahili");
        ana.Timer2Timer();
        QCOMPARE(ana.statusText(), tickText(QStringLiteral("https://santral4.telvorix.test/dahili"), 900));
        QCOMPARE(state.kalansure, qint16(899));
        int ticks = 1;
        // The upper bound ends the loop if the window never closes, so the tick count below fails
        // instead of the test hanging.
        while (closed.isEmpty() && ticks < 2000) {
            ana.Timer2Timer();
            ++ticks;
        }
        // A tick shows the value first and lowers it afterwards: tick 1 shows 900 and leaves 899,
        // tick 900 shows 1 and leaves 0, tick 901 shows 0, leaves -1 and closes. The count needs a
        // signed type, and a negative number is never shown.
        QCOMPARE(ticks, 901);
        QCOMPARE(ana.statusText(), tickText(QStringLiteral("https://santral4.telvorix.test/dahili"), 0));
        QCOMPARE(state.kalansure, qint16(-1));
        QVERIFY(!ana.isVisible());
    }

    void countdownRestartedAt1800EndsAtTick1801()
    {
        ClientFixture c;
        controls::Timer2(c.ana)->stop();
        QSignalSpy closed(&c.ana, &Tana::closed);
        // The handler works on the shared count, so a value written from outside takes effect at
        // the next tick. The window is not shown here, yet closed must still be emitted.
        c.state.kalansure = 1800;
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
        controls::Timer2(c.ana)->stop();
        c.ana.Timer2Timer();
        QCOMPARE(c.ana.statusText(), tickText(QString(), 900));
    }

    void timerTicksEverySecond()
    {
        ClientFixture c;
        MessageBoxRecorder boxes;
        // Here the real timer delivers the ticks. After two of them 898 is left while the status
        // line still shows 899, the value from before the second tick was counted off.
        QTRY_COMPARE_WITH_TIMEOUT(c.state.kalansure, qint16(898), 5000);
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
                QTest::mouseClick(controls::cxButton5(c.ana), Qt::LeftButton);
            else
                c.ana.close();
            // Read straight after the click or close() with no waiting, so closed has to be
            // emitted within that call, and once only.
            QCOMPARE(closed.size(), 1);
            QVERIFY(!c.ana.isVisible());
        }
    }

    void remoteSupportStartsTheToolOrNothing()
    {
        // Declared before the client, so the temporary folder is in place when the client is built
        // and is removed after the client is gone.
        TempWorkingDir dir;
        ClientFixture c;
        MessageBoxRecorder boxes;
        QTest::mouseClick(controls::cxButton1(c.ana), Qt::LeftButton); // missing: nothing of the client's own
        QVERIFY(boxes.boxes().empty());

        // A shell script stands in for the tool; it needs the execute permission set next to be
        // startable. It appends a line per run to a file found through the working directory, so
        // two starts leave two lines rather than one overwriting the other.
        dir.put(QStringLiteral("bin/uzak_destek.exe"), "#!/bin/sh\necho started >> \"$PWD/bin/started\"\n");
        QFile::setPermissions(dir.file(QStringLiteral("bin/uzak_destek.exe")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QTest::mouseClick(controls::cxButton1(c.ana), Qt::LeftButton);
        QTest::mouseClick(controls::cxButton1(c.ana), Qt::LeftButton); // each press starts it again
        // The tool runs as a process of its own and may write after the click has returned, so its
        // output is polled for.
        QTRY_COMPARE_WITH_TIMEOUT(dir.bytes(QStringLiteral("bin/started")), QByteArray("started\nstarted\n"), 10000);
        QVERIFY(boxes.boxes().empty());
    }

    void failureInAHandlerShowsTheDefaultErrorBox()
    {
        TempWorkingDir dir(TempWorkingDir::WithoutBin);
        ClientFixture c;
        MessageBoxRecorder boxes;
        c.state.kurumsalbox->setText(QStringLiteral("firma.com.tr"));
        QTest::mouseClick(controls::kurumsalbtn(c.ana), Qt::LeftButton);
        // One press that fails must give exactly one box. Its icon, caption and button are fixed,
        // while of the text only the closing full stop is checked, which leaves the wording open.
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes().front().icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes().front().caption, QStringLiteral("Telvorix Müşteri Paneli"));
        QCOMPARE(boxes.boxes().front().buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(boxes.boxes().front().text.endsWith(QLatin1Char('.')));
    }
};

// The class is declared in a .cpp file, so the .moc file included after it supplies the
// meta-object code that Q_OBJECT requires; without it the program does not link.
TELVORIX_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
