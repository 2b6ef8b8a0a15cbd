/*
 * Makes a view's context menu from the engine's standard one: makeContextMenu renames the entries
 * from a table, takes some out, adds the print entry and then tidies the separators. The order
 * matters, since the separators can be judged just when the entries are final. The print command
 * is held in a static inside printCommand, which setPrintCommand replaces.
 */
#include "platform/browser/page_tools/context_menu.h"

#include "platform/browser/questions/printing.h"
#include "platform/failure.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform::browser {
namespace {

// Pairs an engine action with its UTF-8 caption, which is why makeContextMenu converts it with
// fromUtf8.
struct Entry {
    QWebEnginePage::WebAction action;
    const char *text;
};

// Every action the standard menu can hold, with the client's text; an empty text hides it.
constexpr Entry entries[] = {
    {QWebEnginePage::Back, "Geri"},
    {QWebEnginePage::Forward, "İleri"},
    {QWebEnginePage::Reload, "Yeniden yükle"},
    {QWebEnginePage::Cut, "Kes"},
    {QWebEnginePage::Copy, "Kopyala"},
    {QWebEnginePage::Paste, "Yapıştır"},
    {QWebEnginePage::Undo, "Geri al"},
    {QWebEnginePage::Redo, "Yinele"},
    {QWebEnginePage::SelectAll, "Tümünü seç"},
    {QWebEnginePage::PasteAndMatchStyle, "Biçimlendirmeden yapıştır"},
    {QWebEnginePage::OpenLinkInNewWindow, "Bağlantıyı yeni pencerede aç"},
    // The client has no tabs: a new tab would be one more new window, the entry above.
    {QWebEnginePage::OpenLinkInNewTab, ""},
    {QWebEnginePage::CopyLinkToClipboard, "Bağlantıyı kopyala"},
    {QWebEnginePage::DownloadLinkToDisk, "Bağlantıyı farklı kaydet"},
    {QWebEnginePage::CopyImageToClipboard, "Resmi kopyala"},
    {QWebEnginePage::CopyImageUrlToClipboard, "Resmin adresini kopyala"},
    {QWebEnginePage::DownloadImageToDisk, "Resmi farklı kaydet"},
    {QWebEnginePage::CopyMediaUrlToClipboard, "Medyanın adresini kopyala"},
    {QWebEnginePage::ToggleMediaControls, "Denetimleri göster"},
    {QWebEnginePage::ToggleMediaLoop, "Döngü"},
    {QWebEnginePage::DownloadMediaToDisk, "Medyayı farklı kaydet"},
    {QWebEnginePage::ExitFullScreen, "Tam ekrandan çık"},
    {QWebEnginePage::SavePage, "Farklı kaydet"},
    {QWebEnginePage::ViewSource, "Sayfa kaynağını görüntüle"},
    {QWebEnginePage::InspectElement, "İncele"},
};

bool isForDevelopers(QWebEnginePage::WebAction action)
{
    return action == QWebEnginePage::ViewSource || action == QWebEnginePage::InspectElement;
}

bool debugging()
{
    // Unset, empty and "0" mean off; any other value, even "false", means on.
    const QByteArray value = qgetenv("TELVORIX_DEBUG");
    return !value.isEmpty() && value != "0";
}

PrintCommand &printCommand()
{
    // Starts out as printPage and is returned by reference, so setPrintCommand can assign through
    // it. An empty function stands for no printing.
    static PrintCommand print = [](QWebEngineView &view) { printPage(view); };
    return print;
}

// "Yazdır", after the page's "Yeniden yükle", in the menus that have it (a field's and a selection's
// have not, as in Chromium); hidden while no printing is given.
void addPrintEntry(QMenu &menu, QWebEngineView &view)
{
    // The page's Reload action serves as the marker: a menu without it gets no print entry.
    QAction *reload = view.page()->action(QWebEnginePage::Reload);
    if (!menu.actions().contains(reload))
        return;
    const QList<QAction *> actions = menu.actions();
    // When Reload is the last entry, the index is past the end and value() gives null, which makes
    // insertAction append.
    QAction *after = actions.value(actions.indexOf(reload) + 1);
    auto *print = new QAction(QStringLiteral("Yazdır"), &menu);
    print->setObjectName(QStringLiteral("print"));
    print->setVisible(bool(printCommand()));
    menu.insertAction(after, print);
    // The view may be gone by the time the entry is triggered, and the command may have been
    // replaced since the menu was made, so both are checked again there.
    QPointer<QWebEngineView> target(&view);
    platform::connectGuarded(print, &QAction::triggered, &menu, [target] {
        if (target && printCommand())
            printCommand()(*target);
    });
}

} // namespace

QMenu *makeContextMenu(QWebEngineView &view)
{
    QMenu *menu = view.createStandardContextMenu();
    // Nobody else keeps the menu, so its closing deletes it; a caller must not use the pointer
    // after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QWebEnginePage *page = view.page();
    // The entries are found by comparing pointers with the page's own actions. Those belong to the
    // page, so removeAction takes them out of this menu without deleting them.
    const QList<QAction *> shown = menu->actions();
    for (const Entry &entry : entries) {
        QAction *action = page->action(entry.action);
        if (!shown.contains(action))
            continue;
        action->setText(QString::fromUtf8(entry.text));
        if (!*entry.text || (isForDevelopers(entry.action) && !debugging()))
            menu->removeAction(action);
    }
    addPrintEntry(*menu, view);
    // A separator left at an end, or two in a row, by an entry taken out.
    const QList<QAction *> left = menu->actions();
    // `previous` is the last visible entry kept. It starts null, so a leading separator is loose;
    // in "Kopyala, separator, separator, Yazdır" the second separator goes. A hidden entry does
    // not become `previous`, so separators on both sides of it count as two in a row.
    QAction *previous = nullptr;
    for (QAction *action : left) {
        const bool loose = action->isSeparator() && (!previous || previous->isSeparator());
        if (loose)
            menu->removeAction(action);
        else if (action->isVisible())
            previous = action;
    }
    // The loop leaves no two separators side by side, so at most one can stand at the end.
    if (!menu->actions().isEmpty() && menu->actions().constLast()->isSeparator())
        menu->removeAction(menu->actions().constLast());
    return menu;
}

void showContextMenu(QWebEngineView &view, const QPoint &globalPos)
{
    makeContextMenu(view)->popup(globalPos);
}

void setPrintCommand(PrintCommand print)
{
    printCommand() = std::move(print);
}

} // namespace platform::browser
