/*
 * Shows a page full screen by lending it from its ordinary view to a second view in a window of
 * its own, and gives it back on destruction. The engine's requests open and close that window
 * through answer(). A property on the ordinary view points to the open window, which is how a
 * later request finds it and how a second window is avoided.
 */
#include "platform/browser/view/full_screen_view.h"

#include "platform/startup/application.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>

namespace platform::browser {
namespace {

const char *fullScreenProperty = "telvorixFullScreen";

} // namespace

FullScreenView::FullScreenView(QWebEngineView &from)
    : QWidget(nullptr, Qt::Window), m_from(&from), m_view(new QWebEngineView(this)), m_hint(new QLabel(hint(), this))
{
    setObjectName(QStringLiteral("fullScreenView"));
    setWindowTitle(applicationTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_hint->setObjectName(QStringLiteral("fullScreenHint"));
    m_hint->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 190); color: white; padding: 12px 20px;"
                                         "border-radius: 6px; font-size: 12pt;"));
    m_hint->adjustSize();

    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    leave->setShortcutContext(Qt::WindowShortcut);
    // Esc only asks the page to leave; the window closes when the engine's request to leave comes
    // back through answer().
    connect(leave, &QAction::triggered, this, [this] { m_view->triggerPageAction(QWebEnginePage::ExitFullScreen); });
    addAction(leave);
    // The client's window going ends the full screen with it.
    connect(&from, &QObject::destroyed, this, [this] {
        // The page is let go and not handed back, as the view it came from no longer exists.
        m_view->setPage(nullptr);
        deleteLater();
    });

    // A page is shown by one view at a time, so this takes it away from the ordinary view.
    m_view->setPage(from.page());
    from.setProperty(fullScreenProperty, QVariant::fromValue<QObject *>(this));
    showFullScreen();
    // The hint is not in the layout: it lies over the web view, and resizeEvent() places it.
    m_hint->raise();
    m_hint->show();
    // The timer is bound to the hint, so it does nothing if the window is gone first.
    QTimer::singleShot(hintShownFor, m_hint, &QWidget::hide);
    m_view->setFocus();
}

FullScreenView::~FullScreenView()
{
    if (m_from) {
        m_from->setProperty(fullScreenProperty, QVariant());
        // The page is remembered and detached from this view before the ordinary view takes it
        // back.
        QWebEnginePage *page = m_view->page();
        m_view->setPage(nullptr);
        if (page) {
            // Closed by the window manager, the page is told it left full screen, as by Esc.
            if (!m_pageLeft)
                page->triggerAction(QWebEnginePage::ExitFullScreen);
            m_from->setPage(page);
        }
        m_from->setFocus();
    }
}

void FullScreenView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Centred, 40 pixels from the top: a hint 400 wide in a window 1920 wide starts at 760.
    m_hint->move((width() - m_hint->width()) / 2, 40);
}

QString FullScreenView::hint()
{
    return QStringLiteral("Tam ekrandan çıkmak için Esc tuşuna basın");
}

void FullScreenView::answer(QWebEngineView &view, QWebEngineFullScreenRequest request)
{
    auto *shown = qobject_cast<FullScreenView *>(view.property(fullScreenProperty).value<QObject *>());
    if (request.toggleOn()) {
        // Accepted even when the page is already full screen; the existing window then simply
        // stays.
        request.accept();
        if (!shown)
            new FullScreenView(view);
        return;
    }
    request.accept();
    if (shown) {
        // Set before close(), which leads to the destructor: that one must not tell the page to
        // leave again.
        shown->m_pageLeft = true;
        shown->close();
    }
}

} // namespace platform::browser
