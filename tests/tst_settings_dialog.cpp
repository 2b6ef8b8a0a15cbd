// The settings dialog: its controls, the enabling rule, TAMAM's saves, İPTAL, and the keys.
#include "platform/startup/endpoints.h"
#include "settings/ayarlar_ekrani.h"
#include "shared/client_state.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"
#include "support/window_controls.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
platform::Endpoints testEndpoints()
{
    platform::Endpoints e;
    e.serviceHostPrefix = QStringLiteral("santral");
    e.serviceHostSuffix = QStringLiteral(".telvorix.test");
    return e;
}

// The dialog built alone, on a state whose steps do nothing.
struct Dialog {
    shared::ClientState state{testEndpoints(), platform::ClickableStep([] {}), platform::ClickableStep([] {})};
    platform::TextBuffer &path = state.path;
    Tayar ayar{state};
};
} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

    void startsWithTheDesignedValues()
    {
        Dialog d;
        Tayar &a = d.ayar;
        QCOMPARE(a.windowTitle(), QStringLiteral("Ayarlar"));
        QCOMPARE(a.size(), QSize(514, 319));
        QVERIFY(!a.isVisible());
        QCOMPARE(controls::pbx(a)->text(), QString());
        QCOMPARE(controls::pbx(a)->count(), 9);
        QVERIFY(controls::oto(a)->isChecked());
        QCOMPARE(controls::server(a)->text(), QString());
        QCOMPARE(controls::prport(a)->text(), QStringLiteral("8888"));
        QCOMPARE(controls::autoserver(a)->text(), QStringLiteral("0.0.0.0"));
        QCOMPARE(controls::autoprport(a)->text(), QStringLiteral("0000"));
        QCOMPARE(controls::autouser(a)->text(), QStringLiteral("---------"));
        QCOMPARE(controls::autopass(a)->text(), QStringLiteral("000000000000"));
        for (QLineEdit *edit : {controls::server(a), controls::prport(a), controls::user(a), controls::pass(a)})
            QVERIFY(!edit->isEnabled());
        QCOMPARE(controls::Label1(a)->text(),
                 QStringLiteral("Örnek : Bağlantı adresiniz  santral1.telvorix.test ise  1 seçmelisiniz"));
        QCOMPARE(controls::pass(a)->echoMode(), QLineEdit::Password);
        QVERIFY(a.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(a.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(a.minimumSize(), a.maximumSize());
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QCOMPARE(a.pos(), QPoint(529, 318));
        a.hide();
    }

    void serverNumberAcceptsOnlyItsItems_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an item") << QStringLiteral("7") << QStringLiteral("7");
        QTest::newRow("not an item") << QStringLiteral("10") << QStringLiteral("4");
        QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("4");
        QTest::newRow("empty") << QString() << QStringLiteral("4");
    }
    void serverNumberAcceptsOnlyItsItems()
    {
        QFETCH(QString, set);
        QFETCH(QString, expected);
        Dialog d;
        controls::pbx(d.ayar)->setText(QStringLiteral("4"));
        controls::pbx(d.ayar)->setText(set);
        QCOMPARE(controls::pbx(d.ayar)->text(), expected);
    }

    void enablingRuleFollowsTheAutomaticFlag()
    {
        Dialog d;
        Tayar &a = d.ayar;
        controls::oto(a)->setChecked(false); // from code: runs otoClick
        QVERIFY(controls::server(a)->isEnabled() && controls::prport(a)->isEnabled());
        QVERIFY(controls::server(a)->caption()->isEnabled());
        QVERIFY(!controls::user(a)->isEnabled() && !controls::pass(a)->isEnabled());
        controls::oto(a)->setChecked(true);
        QVERIFY(!controls::server(a)->isEnabled() && !controls::prport(a)->isEnabled());
        QVERIFY(!controls::server(a)->caption()->isEnabled());
        QVERIFY(!controls::user(a)->isEnabled() && !controls::pass(a)->isEnabled());

        // FormShow applies it too: a state set while the handler could not see it.
        QSignalBlocker block(controls::oto(a));
        controls::oto(a)->setChecked(false);
        QVERIFY(!controls::server(a)->isEnabled());
        a.show();
        QVERIFY(controls::server(a)->isEnabled() && controls::prport(a)->isEnabled());
        a.hide();
    }

    void userClickOnTheCheckBoxRunsTheRule()
    {
        Dialog d;
        d.ayar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.ayar));
        QTest::mouseClick(controls::oto(d.ayar), Qt::LeftButton, {}, QPoint(8, controls::oto(d.ayar)->height() / 2));
        QVERIFY(!controls::oto(d.ayar)->isChecked());
        QVERIFY(controls::server(d.ayar)->isEnabled());
    }

    void tamamSavesTheSettingsAndHides()
    {
        TempWorkingDir dir;
        dir.put(QStringLiteral("bin/server.dat"), "old-server");
        dir.put(QStringLiteral("bin/prport.dat"), "1111");
        Dialog d;
        Tayar &a = d.ayar;
        a.show();
        controls::pbx(a)->setText(QStringLiteral("3"));
        controls::oto(a)->setChecked(false);
        controls::server(a)->setText(QString());             // empty: the file stays
        controls::prport(a)->setText(QStringLiteral("   ")); // blanks only: the file stays
        controls::user(a)->setText(QStringLiteral(" kullanici "));
        controls::pass(a)->setText(QStringLiteral(" parola "));
        MessageBoxRecorder boxes;
        QTest::mouseClick(controls::tamam(a), Qt::LeftButton);
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(dir.bytes(QStringLiteral("bin/pbx.dat")), QByteArray("3"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/server.dat")), QByteArray("old-server"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/prport.dat")), QByteArray("1111"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/user.dat")), QByteArray("kullanici"));
        QVERIFY(!dir.bytes(QStringLiteral("bin/pass.dat")).contains("parola"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/oto.dat")), QByteArray("0"));
        QVERIFY(!a.isVisible());
        // The controls keep their untrimmed texts.
        QCOMPARE(controls::user(a)->text(), QStringLiteral(" kullanici "));

        controls::oto(a)->setChecked(true);
        a.tamamClick();
        QCOMPARE(dir.bytes(QStringLiteral("bin/oto.dat")), QByteArray("1"));
    }

    void tamamWithoutServerNumberSavesNothing()
    {
        TempWorkingDir dir;
        Dialog d;
        d.ayar.show();
        controls::user(d.ayar)->setText(QStringLiteral("x"));
        MessageBoxRecorder boxes;
        QTest::mouseClick(controls::tamam(d.ayar), Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Sunucunuzu Seçiniz!")});
        const ShownBox &box = boxes.boxes().front();
        QCOMPARE(box.caption, QStringLiteral("Telvorix Müşteri Paneli"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(box.okIsDefault && box.okIsEscape && box.applicationModal);
        QVERIFY(QDir(dir.file(QStringLiteral("bin"))).isEmpty());
        QVERIFY(d.ayar.isVisible());
    }

    void failingWriteStopsAtItsStep()
    {
        TempWorkingDir dir;
        QVERIFY(QDir(dir.file(QStringLiteral("bin"))).mkdir(QStringLiteral("prport.dat"))); // cannot be created
        Dialog d;
        Tayar &a = d.ayar;
        a.show();
        controls::pbx(a)->setText(QStringLiteral("2"));
        controls::server(a)->setText(QStringLiteral("10.1.1.1"));
        controls::prport(a)->setText(QStringLiteral("3128"));
        controls::user(a)->setText(QStringLiteral("u"));
        MessageBoxRecorder boxes;
        QTest::mouseClick(controls::tamam(a), Qt::LeftButton);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes().front().icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes().front().text, QStringLiteral("Cannot create file \"%1\". Is a directory.")
                                                 .arg(dir.file(QStringLiteral("bin/prport.dat"))));
        QCOMPARE(dir.bytes(QStringLiteral("bin/pbx.dat")), QByteArray("2"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/server.dat")), QByteArray("10.1.1.1"));
        QVERIFY(!dir.exists(QStringLiteral("bin/user.dat")));
        QVERIFY(!dir.exists(QStringLiteral("bin/oto.dat")));
        QVERIFY(a.isVisible());
    }

    void iptalAndCloseBoxHideWithoutSaving()
    {
        TempWorkingDir dir;
        Dialog d;
        d.ayar.show();
        controls::pbx(d.ayar)->setText(QStringLiteral("5"));
        QTest::mouseClick(controls::cxButton2(d.ayar), Qt::LeftButton);
        QVERIFY(!d.ayar.isVisible());
        QCOMPARE(controls::pbx(d.ayar)->text(), QStringLiteral("5"));
        d.ayar.show();
        d.ayar.close();
        QVERIFY(!d.ayar.isVisible());
        QVERIFY(QDir(dir.file(QStringLiteral("bin"))).isEmpty());
    }

    void enterAndEscapePressNeitherButton()
    {
        TempWorkingDir dir;
        Dialog d;
        controls::pbx(d.ayar)->setText(QStringLiteral("1"));
        d.ayar.show();
        d.ayar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d.ayar));
        for (QWidget *focus :
             {static_cast<QWidget *>(controls::pbx(d.ayar)), static_cast<QWidget *>(controls::oto(d.ayar))}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Return);
            QTest::keyClick(focus, Qt::Key_Enter);
            QTest::keyClick(focus, Qt::Key_Escape);
        }
        QVERIFY(d.ayar.isVisible());
        QVERIFY(!dir.exists(QStringLiteral("bin/pbx.dat")));
    }

    // The retrieved port's label sizes itself to its caption, also when a load changes it while
    // the dialog is open; the retrieved address keeps its fixed width.
    void retrievedPortShowsWholeWhileOpen()
    {
        Dialog d;
        Tayar &a = d.ayar;
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QCOMPARE(controls::autoserver(a)->width(), 132);
        controls::autoprport(a)->setText(QStringLiteral("3128012345"));
        QTRY_VERIFY(controls::autoprport(a)->width() >= controls::autoprport(a)->sizeHint().width());
        QCOMPARE(controls::autoprport(a)->y(), 96);
        QCOMPARE(controls::autoserver(a)->width(), 132);
        // Changed while hidden, it fits again at the next showing.
        a.hide();
        controls::autoprport(a)->setText(QStringLiteral("31280123456789"));
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QTRY_VERIFY(controls::autoprport(a)->width() >= controls::autoprport(a)->sizeHint().width());
        a.hide();
    }

    // The fixed-height labels of the retrieved address and user show a body ending in a line break
    // as they show the value alone: its first line from the top, whole.
    void retrievedValuesShowFromTheTop_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("ending");
        for (const char *label : {"autoserver", "autouser"})
            for (const auto &[name, ending] : {std::pair{"CR LF", "\r\n"}, {"LF", "\n"}, {"two CR LF", "\r\n\r\n"}})
                QTest::addRow("%s, %s", label, name) << QString::fromLatin1(label) << QString::fromLatin1(ending);
    }
    void retrievedValuesShowFromTheTop()
    {
        QFETCH(QString, label);
        QFETCH(QString, ending);
        Dialog d;
        QLabel *shown =
            label == QLatin1String("autoserver") ? controls::autoserver(d.ayar) : controls::autouser(d.ayar);
        d.ayar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.ayar));
        const QString value = QStringLiteral("10.0.0.1");
        shown->setText(value);
        const QImage alone = shown->grab().toImage();
        shown->setText(value + ending);
        const QImage withEnding = shown->grab().toImage();
        QCOMPARE(shown->height(), 14);
        // Something is drawn: the comparison below is of text, not of two empty labels.
        const QRgb background = alone.pixel(alone.width() - 1, alone.height() - 1);
        bool inked = false;
        for (int y = 0; y < alone.height() && !inked; ++y)
            for (int x = 0; x < alone.width() && !inked; ++x)
                inked = alone.pixel(x, y) != background;
        QVERIFY(inked);
        QCOMPARE(withEnding, alone);
        d.ayar.hide();
    }

    // Until a retrieval fills them, the retrieved values' labels show their designed captions whole,
    // within the dialog.
    void retrievedLabelsShowTheirCaptionsWhole_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("address") << QStringLiteral("autoserver") << QStringLiteral("0.0.0.0");
        QTest::newRow("port") << QStringLiteral("autoprport") << QStringLiteral("0000");
        QTest::newRow("user") << QStringLiteral("autouser") << QStringLiteral("---------");
        QTest::newRow("password") << QStringLiteral("autopass") << QStringLiteral("000000000000");
    }
    void retrievedLabelsShowTheirCaptionsWhole()
    {
        QFETCH(QString, label);
        QFETCH(QString, caption);
        Dialog d;
        d.ayar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.ayar));
        const auto *shown = d.ayar.findChild<QLabel *>(label);
        QVERIFY(shown);
        QCOMPARE(shown->text(), caption);
        QVERIFY2(shown->width() >= shown->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 wide for %2").arg(shown->width()).arg(shown->sizeHint().width())));
        QVERIFY(shown->geometry().right() < d.ayar.width());
        d.ayar.hide();
    }

    void retrievedPasswordIsShownMasked()
    {
        Dialog d;
        controls::autopass(d.ayar)->setValue(QStringLiteral(" abc12\r\n"));
        QCOMPARE(controls::autopass(d.ayar)->text(), QStringLiteral("*****"));
        QCOMPARE(controls::autopass(d.ayar)->value(), QStringLiteral(" abc12\r\n"));
    }
};

TELVORIX_TEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
