// The settings dialog: its controls, the enabling rule, TAMAM's saves, İPTAL, and the keys.
#include "platform/endpoints.h"
#include "settings/ayarlar_ekrani.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"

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

struct Dialog {
    platform::TextBuffer path{QStringLiteral("path")};
    Tayar ayar{testEndpoints(), path};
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
        QCOMPARE(a.pbx->text(), QString());
        QCOMPARE(a.pbx->count(), 9);
        QVERIFY(a.oto->isChecked());
        QCOMPARE(a.server->text(), QString());
        QCOMPARE(a.prport->text(), QStringLiteral("8888"));
        QCOMPARE(a.autoserver->text(), QStringLiteral("0.0.0.0"));
        QCOMPARE(a.autoprport->text(), QStringLiteral("0000"));
        QCOMPARE(a.autouser->text(), QStringLiteral("---------"));
        QCOMPARE(a.autopass->text(), QStringLiteral("000000000000"));
        for (QLineEdit *edit : {a.server, a.prport, a.user, a.pass})
            QVERIFY(!edit->isEnabled());
        QCOMPARE(a.Label1->text(), QStringLiteral("Örnek : Bağlantı adresiniz  santral1.telvorix.test ise  1 seçmelisiniz"));
        QCOMPARE(a.pass->echoMode(), QLineEdit::Password);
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
        d.ayar.pbx->setText(QStringLiteral("4"));
        d.ayar.pbx->setText(set);
        QCOMPARE(d.ayar.pbx->text(), expected);
    }

    void enablingRuleFollowsTheAutomaticFlag()
    {
        Dialog d;
        Tayar &a = d.ayar;
        a.oto->setChecked(false); // from code: runs otoClick
        QVERIFY(a.server->isEnabled() && a.prport->isEnabled());
        QVERIFY(a.server->caption()->isEnabled());
        QVERIFY(!a.user->isEnabled() && !a.pass->isEnabled());
        a.oto->setChecked(true);
        QVERIFY(!a.server->isEnabled() && !a.prport->isEnabled());
        QVERIFY(!a.server->caption()->isEnabled());
        QVERIFY(!a.user->isEnabled() && !a.pass->isEnabled());

        // FormShow applies it too: a state set while the handler could not see it.
        QSignalBlocker block(a.oto);
        a.oto->setChecked(false);
        QVERIFY(!a.server->isEnabled());
        a.show();
        QVERIFY(a.server->isEnabled() && a.prport->isEnabled());
        a.hide();
    }

    void userClickOnTheCheckBoxRunsTheRule()
    {
        Dialog d;
        d.ayar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.ayar));
        QTest::mouseClick(d.ayar.oto, Qt::LeftButton, {}, QPoint(8, d.ayar.oto->height() / 2));
        QVERIFY(!d.ayar.oto->isChecked());
        QVERIFY(d.ayar.server->isEnabled());
    }

    void tamamSavesTheSettingsAndHides()
    {
        TempWorkingDir dir;
        dir.put(QStringLiteral("bin/server.dat"), "old-server");
        dir.put(QStringLiteral("bin/prport.dat"), "1111");
        Dialog d;
        Tayar &a = d.ayar;
        a.show();
        a.pbx->setText(QStringLiteral("3"));
        a.oto->setChecked(false);
        a.server->setText(QString());            // empty: the file stays
        a.prport->setText(QStringLiteral("   ")); // blanks only: the file stays
        a.user->setText(QStringLiteral(" kullanici "));
        a.pass->setText(QStringLiteral(" parola "));
        MessageBoxRecorder boxes;
        QTest::mouseClick(a.tamam, Qt::LeftButton);
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(dir.bytes(QStringLiteral("bin/pbx.dat")), QByteArray("3"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/server.dat")), QByteArray("old-server"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/prport.dat")), QByteArray("1111"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/user.dat")), QByteArray("kullanici"));
        QVERIFY(!dir.bytes(QStringLiteral("bin/pass.dat")).contains("parola"));
        QCOMPARE(dir.bytes(QStringLiteral("bin/oto.dat")), QByteArray("0"));
        QVERIFY(!a.isVisible());
        // The controls keep their untrimmed texts.
        QCOMPARE(a.user->text(), QStringLiteral(" kullanici "));

        a.oto->setChecked(true);
        a.tamamClick();
        QCOMPARE(dir.bytes(QStringLiteral("bin/oto.dat")), QByteArray("1"));
    }

    void tamamWithoutServerNumberSavesNothing()
    {
        TempWorkingDir dir;
        Dialog d;
        d.ayar.show();
        d.ayar.user->setText(QStringLiteral("x"));
        MessageBoxRecorder boxes;
        QTest::mouseClick(d.ayar.tamam, Qt::LeftButton);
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
        a.pbx->setText(QStringLiteral("2"));
        a.server->setText(QStringLiteral("10.1.1.1"));
        a.prport->setText(QStringLiteral("3128"));
        a.user->setText(QStringLiteral("u"));
        MessageBoxRecorder boxes;
        QTest::mouseClick(a.tamam, Qt::LeftButton);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes().front().icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes().front().text,
                 QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(dir.file(QStringLiteral("bin/prport.dat"))));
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
        d.ayar.pbx->setText(QStringLiteral("5"));
        QTest::mouseClick(d.ayar.cxButton2, Qt::LeftButton);
        QVERIFY(!d.ayar.isVisible());
        QCOMPARE(d.ayar.pbx->text(), QStringLiteral("5"));
        d.ayar.show();
        d.ayar.close();
        QVERIFY(!d.ayar.isVisible());
        QVERIFY(QDir(dir.file(QStringLiteral("bin"))).isEmpty());
    }

    void enterAndEscapePressNeitherButton()
    {
        TempWorkingDir dir;
        Dialog d;
        d.ayar.pbx->setText(QStringLiteral("1"));
        d.ayar.show();
        d.ayar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d.ayar));
        for (QWidget *focus : {static_cast<QWidget *>(d.ayar.pbx), static_cast<QWidget *>(d.ayar.oto)}) {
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
        QCOMPARE(a.autoserver->width(), 132);
        a.autoprport->setText(QStringLiteral("3128012345"));
        QTRY_VERIFY(a.autoprport->width() >= a.autoprport->sizeHint().width());
        QCOMPARE(a.autoprport->y(), 96);
        QCOMPARE(a.autoserver->width(), 132);
        // Changed while hidden, it fits again at the next showing.
        a.hide();
        a.autoprport->setText(QStringLiteral("31280123456789"));
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QTRY_VERIFY(a.autoprport->width() >= a.autoprport->sizeHint().width());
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
        QLabel *shown = label == QLatin1String("autoserver") ? d.ayar.autoserver : d.ayar.autouser;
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

    void retrievedPasswordIsShownMasked()
    {
        Dialog d;
        d.ayar.autopass->setValue(QStringLiteral(" abc12\r\n"));
        QCOMPARE(d.ayar.autopass->text(), QStringLiteral("*****"));
        QCOMPARE(d.ayar.autopass->value(), QStringLiteral(" abc12\r\n"));
    }
};

TELVORIX_TEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
