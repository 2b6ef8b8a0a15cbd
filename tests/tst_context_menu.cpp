// The context menus a user meets are Turkish whatever the locale (this test runs under C.UTF-8):
// the page's menu for a page, a link, an image, a field and a selection, opened by a real right
// click, and a text box's own menu. The developers' entries show only with TELVORIX_DEBUG; "Yazdır"
// runs the page's printing.
#include "platform/browser/page_tools/context_menu.h"
#include "platform/browser/proxy_settings_browser.h"
#include "platform/browser/questions/printing.h"
#include "support/mapped_hosts.h"
#include "support/page_reading.h"
#include "support/scoped_env.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Every text of the engine's standard menu, and of a text box's menu, as they read in English.
const QStringList english{
    "Back",
    "Forward",
    "Reload",
    "Cut",
    "Copy",
    "Paste",
    "Undo",
    "Redo",
    "Select all",
    "Select All",
    "Paste and match style",
    "Open link in new window",
    "Open link in new tab",
    "Copy link address",
    "Save link",
    "Copy image",
    "Copy image address",
    "Save image",
    "Copy media address",
    "Show controls",
    "Loop",
    "Save media",
    "Inspect",
    "Exit full screen",
    "Save page",
    "View page source",
    "Delete",
    "Print",
};

// Gives the texts as a user reads them, so they can be matched whole against the lists. Hidden
// actions and separators are skipped, the '&' that marks a mnemonic is removed, and a shortcut
// after a tab is cut off: "&Copy\tCtrl+C" becomes "Copy". Without this an untranslated entry would
// not equal its plain form in the English list.
QStringList shownTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (action->isVisible() && !action->isSeparator())
            texts << action->text().remove(u'&').section(u'\t', 0, 0);
    }
    return texts;
}

// Encodes a plain 60 by 40 image as PNG in memory, so the page has a real image with an area large
// enough to hit with the pointer.
QByteArray picture()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

} // namespace

// The test functions share one window and one loaded page, both set up in initTestCase. Each
// function therefore has to close the menu it opened and undo any focus or selection it made, or
// the next right click starts from a different state.
class TestContextMenu : public QObject {
    Q_OBJECT
public:
    explicit TestContextMenu(const MappedHosts &hosts) : m_hosts(hosts) {}

private:
    // Held by reference: the hosts belong to main and must outlive this object.
    const MappedHosts &m_hosts;
    QWidget window;
    // Created in initTestCase as a child of the window, which deletes it.
    platform::browser::ProxySettingsBrowser *wb = nullptr;

    // Right-clicks the element `id` (after `script`) and returns the menu that opened, still open.
    QMenu *rightClick(const QString &id, const QString &script)
    {
        // Focus or selection has to be in place before the click, because it decides which entries
        // the menu offers.
        if (!script.isEmpty())
            evaluate(wb->view()->page(), script);
        // The element's centre relative to the viewport, used below as a position in the view
        // widget. The image, 60 wide at the left edge of a body without margin, gives x = 30.
        const QVariantList box =
            evaluate(wb->view()->page(),
                     QStringLiteral("(() => { const r = document.getElementById('%1').getBoundingClientRect();"
                                    " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                         .arg(id))
                .toList();
        // Anything but a pair of coordinates means there is nothing to click; callers check for
        // the null result.
        if (box.size() != 2)
            return nullptr;
        const QPoint at = wb->view()->mapToGlobal(QPoint(box[0].toInt(), box[1].toInt()));
        // The click comes from outside the process through the X server, so it takes the same path
        // as a user's. Button 3 is the right one. The call returns once the tool has ended, which
        // may be before the menu is open.
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                           QStringLiteral("click"), QStringLiteral("3")});
        QMenu *menu = nullptr;
        // The menu opens some time after the click, so the active popup is polled for up to 5
        // seconds. If none appears, or the popup is no QMenu, the pointer stays null.
        waitUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }, 5000);
        return menu;
    }
    // Callers copy the texts out first and do not touch the menu afterwards. A popup left open
    // would be taken by the next rightClick for its own.
    void closeMenu(QMenu *menu)
    {
        menu->close();
        QVERIFY(!QApplication::activePopupWidget());
    }

private slots:
    void initTestCase()
    {
        LoopbackServer &www = m_hosts["www.telvorix.test"];
        www.setReply("/resim.png", LoopbackServer::Reply::ok(picture(), "image/png"));
        // The ids are the ones the data rows click on.
        www.setReply("/",
                     LoopbackServer::Reply::ok(
                         "<html><body style='margin:0'><p id='metin' style='font-size:30px'>Telvorix paneli</p>"
                         "<p><a id='bag' href='http://www.telvorix.test/diger' style='font-size:30px'>Bağlantı</a></p>"
                         "<p><img id='resim' src='/resim.png'></p><p><input id='alan' value='yazı'></p></body></html>",
                         "text/html"));
        auto *layout = new QVBoxLayout(&window);
        wb = new platform::browser::ProxySettingsBrowser({}, &window);
        layout->addWidget(wb);
        window.resize(640, 480);
        window.show();
        // Screen positions and real clicks need the window to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spy must exist before the navigation starts, or an early end of the load could be
        // missed.
        QSignalSpy finished(wb->view(), &QWebEngineView::loadFinished);
        wb->applyNoProxy();
        wb->navigate(QStringLiteral("http://www.telvorix.test/"));
        QVERIFY(waitUntil([&] { return !finished.isEmpty(); }, 15000));
        QVERIFY(finished.constFirst().constFirst().toBool());
        QVERIFY(evaluate(wb->view()->page(), QStringLiteral("document.getElementById('resim').complete")).toBool());
    }

    void menusAreTurkish_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("page") << "metin"
                              << "" << QStringList{"Geri", "İleri", "Yeniden yükle", "Farklı kaydet"};
        QTest::newRow("link") << "bag"
                              << ""
                              << QStringList{"Bağlantıyı yeni pencerede aç", "Bağlantıyı farklı kaydet",
                                             "Bağlantıyı kopyala"};
        QTest::newRow("image") << "resim"
                               << ""
                               << QStringList{"Geri", "Resmi farklı kaydet", "Resmi kopyala",
                                              "Resmin adresini kopyala"};
        QTest::newRow("field") << "alan"
                               << "document.getElementById('alan').focus()"
                               << QStringList{"Geri al",   "Yinele",   "Kes",
                                              "Kopyala",   "Yapıştır", "Biçimlendirmeden yapıştır",
                                              "Tümünü seç"};
        // Clicks the same paragraph as the "page" row; the selection alone makes the difference.
        QTest::newRow("selection") << "metin"
                                   << "window.getSelection().selectAllChildren(document.getElementById('metin'))"
                                   << QStringList{"Kopyala"};
    }
    void menusAreTurkish()
    {
        QFETCH(QString, id);
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QMenu *menu = rightClick(id, script);
        QVERIFY(menu);
        const QStringList texts = shownTexts(*menu);
        closeMenu(menu);
        // The page is shared, so a selection or focus left here would change the menus of later
        // tests, which click "metin" and expect the plain page menu.
        evaluate(wb->view()->page(),
                 QStringLiteral("window.getSelection().removeAllRanges(); document.activeElement.blur()"));
        for (const QString &text : texts)
            QVERIFY2(!english.contains(text), qPrintable(texts.join(u'|')));
        // The expected texts are a minimum: further entries are allowed as long as they pass the
        // check above.
        for (const QString &text : expected)
            QVERIFY2(texts.contains(text), qPrintable(texts.join(u'|')));
        // No tabs in the client, and no developers' entries without TELVORIX_DEBUG; a menu with the
        // page's reload prints the page.
        QVERIFY(!texts.contains(QStringLiteral("Sayfa kaynağını görüntüle")));
        QCOMPARE(texts.contains(QStringLiteral("Yazdır")), texts.contains(QStringLiteral("Yeniden yükle")));
    }

    void developersEntriesOnlyWithDebug_data()
    {
        QTest::addColumn<QByteArray>("debug");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("1") << QByteArray("1") << true;
    }
    void developersEntriesOnlyWithDebug()
    {
        QFETCH(QByteArray, debug);
        QFETCH(bool, shown);
        // Set when the browser already exists and has shown menus, so the "1" row passes only if
        // the variable is looked up after start-up.
        ScopedEnv env("TELVORIX_DEBUG", debug);
        QMenu *menu = rightClick(QStringLiteral("metin"), QString());
        QVERIFY(menu);
        const QStringList texts = shownTexts(*menu);
        closeMenu(menu);
        QCOMPARE(texts.contains(QStringLiteral("Sayfa kaynağını görüntüle")), shown);
        for (const QString &text : texts)
            QVERIFY2(!english.contains(text), qPrintable(texts.join(u'|')));
    }

    // "Yazdır" follows "Yeniden yükle" once printing is given, and prints the clicked page's view.
    void printEntryRunsThePrintingOnceThereIsOne()
    {
        QList<QWebEngineView *> printed;
        platform::browser::setPrintCommand([&](QWebEngineView &view) { printed << &view; });
        QMenu *menu = rightClick(QStringLiteral("metin"), QString());
        QVERIFY(menu);
        const QStringList texts = shownTexts(*menu);
        // Separators are not counted. If both entries were missing, this would compare -1 with 0
        // and fail.
        QCOMPARE(texts.indexOf(QStringLiteral("Yazdır")), texts.indexOf(QStringLiteral("Yeniden yükle")) + 1);
        // Found by object name, so the lookup does not depend on the translated text.
        QAction *print = menu->findChild<QAction *>(QStringLiteral("print"));
        QVERIFY(print);
        // Triggered while the menu is still open, since the action is the menu's child.
        print->trigger();
        closeMenu(menu);
        // The recording command refers to the local list, so it is replaced before the function
        // ends, and before the comparison, which returns early on failure.
        platform::browser::setPrintCommand([](QWebEngineView &view) { platform::browser::printPage(view); });
        QCOMPARE(printed, QList<QWebEngineView *>{wb->view()});
    }

    // A text box's own menu (Qt's) is Turkish through Qt's translations.
    void aTextBoxsMenuIsTurkish()
    {
        QLineEdit box(QStringLiteral("kurumsal"));
        // The caller owns the menu Qt creates here. Declared after the box, it is destroyed before
        // it.
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        const QStringList texts = shownTexts(*menu);
        // With an empty list the loop below would pass without checking anything.
        QVERIFY(!texts.isEmpty());
        for (const QString &text : texts)
            QVERIFY2(!english.contains(text), qPrintable(texts.join(u'|')));
    }
};

int main(int argc, char **argv)
{
    // Declared here so that it lives until the run is over, as the test object keeps a reference
    // to it.
    MappedHosts hosts{"www.telvorix.test"};
    return runWebTest<TestContextMenu>(argc, argv, hosts);
}

#include "tst_context_menu.moc"
