// The client speaks Turkish whatever the user's locale (this test runs under C.UTF-8): the engine's
// own pages and messages, the language it asks sites for, and Qt's dialogs; the design's "OK" of the
// client's message boxes stays as it is.
#include "platform/browser/web_browser.h"
#include "platform/widgets/message_box.h"
#include "support/message_box_recorder.h"
#include "support/modal_answerer.h"
#include "support/page_reading.h"
#include "support/recorded_browser.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>

class TestLocale : public QObject {
    Q_OBJECT
public:
    explicit TestLocale(const MappedHosts &hosts) : m_hosts(hosts) {}

private slots:
    void theUsersLocaleIsNotTurkish()
    {
        // Else nothing below would tell the client's own choice from the user's.
        QVERIFY(QLocale::system().language() != QLocale::Turkish);
    }

    // A failing navigation shows the engine's error page in Turkish; a form field's validation
    // message and the language scripts see are Turkish too.
    void theEnginesOwnTextsAreTurkish_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("error page") << QStringLiteral("http://yok.telvorix.test/") << QString()
                                    << QStringLiteral("Bu siteye ulaşılamıyor");
        QTest::newRow("form validation") << QStringLiteral("http://www.telvorix.test/form")
                                         << QStringLiteral("document.getElementById('ad').validationMessage")
                                         << QStringLiteral("Lütfen bu alanı doldurun.");
        QTest::newRow("navigator.language") << QStringLiteral("http://www.telvorix.test/form")
                                            << QStringLiteral("navigator.language") << QStringLiteral("tr-TR");
    }
    void theEnginesOwnTextsAreTurkish()
    {
        QFETCH(QString, address);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        m_hosts["www.telvorix.test"].setReply(
            "/form",
            LoopbackServer::Reply::ok("<html><body><form><input id='ad' required></form></body></html>", "text/html"));
        RecordedBrowser b;
        b.direct();
        b.wb.navigate(address);
        QVERIFY(b.waitForLoads(1));
        const QString shown =
            script.isEmpty() ? shownText(b.wb.view()) : evaluate(b.wb.view()->page(), script).toString();
        QVERIFY2(shown.contains(expected), qPrintable(shown.left(200)));
    }

    void sitesAreAskedForTurkishFirst()
    {
        LoopbackServer &www = m_hosts["www.telvorix.test"];
        www.setReply("/", LoopbackServer::Reply::ok("<html><body>Telvorix</body></html>", "text/html"));
        RecordedBrowser b;
        b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/"));
        QVERIFY(b.waitForLoads(1));
        QVERIFY(b.lastLoadOk());
        const auto requests = www.requests();
        const auto page = std::find_if(requests.begin(), requests.end(), [](const auto &r) { return r.path == "/"; });
        QVERIFY(page != requests.end());
        QVERIFY2(page->head.contains("\r\nAccept-Language: tr-TR,tr;q=0.9\r\n"), page->head.constData());
    }

    // The downloads' save dialog is Qt's own and uses Qt's Turkish translations.
    void qtsOwnDialogsAreTurkish()
    {
        LoopbackServer::Reply file = LoopbackServer::Reply::ok("a;b\r\n", "text/csv");
        file.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"rapor.csv\""));
        m_hosts["www.telvorix.test"].setReply("/rapor", file);
        QStringList captions;
        ModalAnswerer<QFileDialog> save(QStringLiteral("downloadSaveDialog"), [&](QFileDialog &dialog) {
            for (QAbstractButton *button : dialog.findChild<QDialogButtonBox *>()->buttons())
                captions << button->text();
            dialog.reject();
        });
        RecordedBrowser b;
        b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/rapor"));
        QTRY_COMPARE_WITH_TIMEOUT(save.answered(), 1, 10000);
        captions.sort();
        QCOMPARE(captions, (QStringList{QStringLiteral("&Kaydet"), QStringLiteral("İptal")}));
    }

    // With Qt's translations in, the client's boxes keep the design's caption.
    void theClientsBoxesKeepTheirOk_data()
    {
        QTest::addColumn<bool>("error");
        QTest::newRow("plain box") << false;
        QTest::newRow("default error box") << true;
    }
    void theClientsBoxesKeepTheirOk()
    {
        QFETCH(bool, error);
        MessageBoxRecorder boxes;
        if (error)
            platform::showDefaultErrorBox(QStringLiteral("Dosya açılamadı"));
        else
            platform::showMessage(QStringLiteral("Sunucu meşgul"));
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes().front().buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(boxes.boxes().front().okIsDefault);
    }

private:
    const MappedHosts &m_hosts;
};

int main(int argc, char **argv)
{
    const MappedHosts hosts({"www.telvorix.test"}, {"yok.telvorix.test"});
    return runWebTest<TestLocale>(argc, argv, hosts);
}

#include "tst_locale.moc"
