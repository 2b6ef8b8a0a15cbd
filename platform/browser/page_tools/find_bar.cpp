/*
 * A search bar laid over the bottom right corner of a web view. open finds or makes the view's
 * single bar; typing, the arrow buttons and Enter lead to find, which asks the page to search, and
 * the page's answer comes back later in found, which writes the count. The bar is a child of the
 * view and filters the view's events to follow its size.
 */
#include "platform/browser/page_tools/find_bar.h"

#include "platform/failure.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform::browser {
namespace {

QToolButton *button(const QString &text, const QString &name, const char *objectName, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(name);
    b->setAccessibleName(name);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoRaise(true);
    return b;
}

} // namespace

void FindBar::open(QWebEngineView &view)
{
    // The object name set in the constructor is the key here; if the two differ, a new bar is
    // stacked on the view at each opening.
    auto *bar = view.findChild<FindBar *>(QStringLiteral("findBar"), Qt::FindDirectChildrenOnly);
    if (!bar)
        bar = new FindBar(view);
    bar->place();
    bar->show();
    bar->raise();
    // The last text is kept and selected, so typing replaces it, while the search below brings
    // back its highlights and count at once.
    bar->m_text->selectAll();
    bar->m_text->setFocus(Qt::ShortcutFocusReason);
    if (!bar->m_text->text().isEmpty())
        bar->find(false);
}

FindBar::FindBar(QWebEngineView &view)
    : QFrame(&view), m_view(view), m_text(new QLineEdit(this)), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("findText"));
    m_text->setPlaceholderText(QStringLiteral("Sayfada bul"));
    m_text->setAccessibleName(QStringLiteral("Sayfada bul"));
    m_text->installEventFilter(this);
    m_count->setObjectName(QStringLiteral("findCount"));
    // Room for three digits on each side keeps the text field from changing width as the count
    // goes from "1/9" to "12/345".
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("000/000")));
    QToolButton *previous = button(QStringLiteral("▲"), QStringLiteral("Önceki"), "findPrevious", this);
    QToolButton *next = button(QStringLiteral("▼"), QStringLiteral("Sonraki"), "findNext", this);
    QToolButton *closing = button(QStringLiteral("✕"), QStringLiteral("Kapat"), "findClose", this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_count);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(closing);
    // textEdited fires for the user's typing and not for setText, so a text set by code starts no
    // search.
    platform::connectGuarded(m_text, &QLineEdit::textEdited, this, [this] { find(false); });
    platform::connectGuarded(previous, &QToolButton::clicked, this, [this] { find(true); });
    platform::connectGuarded(next, &QToolButton::clicked, this, [this] { find(false); });
    platform::connectGuarded(closing, &QToolButton::clicked, this, &FindBar::close);
    connect(view.page(), &QWebEnginePage::findTextFinished, this, &FindBar::found);
    view.installEventFilter(this);
}

void FindBar::find(bool backward)
{
    const QString text = m_text->text();
    if (text.isEmpty()) {
        m_count->clear();
        // An empty search text makes the engine drop its highlights; the count is cleared here
        // because found ignores answers while the field is empty.
        m_view.page()->findText(QString());
        return;
    }
    m_view.page()->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void FindBar::found(const QWebEngineFindTextResult &result)
{
    // Results arrive asynchronously, so one may come after the text was emptied or the bar closed;
    // it would put a stale count back.
    if (m_text->text().isEmpty() || isHidden())
        return;
    m_count->setText(QStringLiteral("%1/%2").arg(result.activeMatch()).arg(result.numberOfMatches()));
}

void FindBar::close()
{
    // Hidden first, so that an answer to the empty search is ignored by found. The bar itself
    // stays alive for the next open.
    hide();
    m_count->clear();
    m_view.page()->findText(QString());
    // Without this the keyboard focus would not be sure to return to the page.
    m_view.setFocus(Qt::OtherFocusReason);
}

void FindBar::place()
{
    const int height = sizeHint().height();
    // In a view 1000 wide the bar is 420 wide and starts at x = 580; in one 300 wide it fills the
    // width from x = 0.
    const int width = std::min(m_view.width(), 420);
    setGeometry(m_view.width() - width, m_view.height() - height, width, height);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is not used up: it goes on to the view, which needs it for its own layout.
    if (watched == &m_view && event->type() == QEvent::Resize)
        place();
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps Esc and Enter from the line edit and from whatever would handle
        // them after it.
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter searches backward, Enter alone forward.
            find(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace platform::browser
