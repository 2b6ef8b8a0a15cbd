/*
 * Shows a web notification as a small frameless window in the bottom right corner of the client's
 * window, or of the primary screen when there is none. The popup owns its notification, reports it
 * shown once built and closes it when destroyed. The timer, a click and the notification's own
 * closing all end in close(), which deletes the popup.
 */
#include "platform/browser/notifications/notification_popup.h"

#include "platform/widgets/form.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineNotification>

namespace platform::browser {
namespace {

QWidget *clientWindow()
{
    if (QWidget *main = platform::Form::mainWindow(); main && main->isVisible())
        return main;
    return QApplication::activeWindow();
}

QLabel *plain(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The text comes from the page, so markup in it is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

void raiseClient()
{
    QWidget *window = clientWindow();
    if (!window)
        return;
    // Clears only the minimized bit, so a maximized window comes back maximized.
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

NotificationPopup::NotificationPopup(std::unique_ptr<QWebEngineNotification> notification)
    : QWidget(clientWindow(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_notification(std::move(notification))
{
    setObjectName(QStringLiteral("notificationPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    QLabel *title = plain(m_notification->title(), this);
    title->setObjectName(QStringLiteral("title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    QLabel *body = plain(m_notification->message(), this);
    body->setObjectName(QStringLiteral("body"));
    layout->addWidget(body);
    QLabel *site = plain(m_notification->origin().host(), this);
    site->setObjectName(QStringLiteral("site"));
    layout->addWidget(site);
    setFixedWidth(320);
    adjustSize();

    const QWidget *main = parentWidget();
    const QRect area =
        main ? main->geometry()
             : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect());
    // A margin of 12 pixels: a right edge at 1919 and a width of 320 give x = 1587.
    move(area.right() - width() - 12, area.bottom() - height() - 12);

    connect(m_notification.get(), &QWebEngineNotification::closed, this, &QWidget::close);
    QTimer::singleShot(shownFor, this, &QWidget::close);
    m_notification->show();
}

NotificationPopup::~NotificationPopup()
{
    // Cut off first, so that closing the notification cannot call close() on a widget already
    // being destroyed.
    disconnect(m_notification.get(), nullptr, this, nullptr);
    m_notification->close();
}

void NotificationPopup::mouseReleaseEvent(QMouseEvent *)
{
    raiseClient();
    // The click is reported before close(), because the popup's destruction closes the
    // notification.
    m_notification->click();
    close();
}

} // namespace platform::browser
