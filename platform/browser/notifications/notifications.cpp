/*
 * Sends a page's notification to the desktop over the session bus and falls back to a
 * NotificationPopup when no service takes it. presentNotification hands the object to the single
 * DesktopNotifications instance, whose show sends Notify without waiting and files the object in
 * m_shown under the id that comes back. From then on that map links both sides: the service's
 * signals look up the object to click or close it, and the page's own close looks up the entry to
 * close the desktop's.
 */
#include "platform/browser/notifications/notifications.h"

#include "platform/browser/notifications/notification_popup.h"
#include "platform/startup/application.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QPointer>
#include <QWebEngineNotification>

#include <map>

namespace platform::browser {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// The notifications shown through the desktop's service, by the service's id.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    // Built on the first call, which makes the bus connection and the signal subscriptions in the
    // constructor happen before any Notify is sent.
    static DesktopNotifications &instance()
    {
        static auto *notifications = new DesktopNotifications(qApp);
        return *notifications;
    }

    // False when the session has no notification service: the caller shows it itself.
    bool show(std::unique_ptr<QWebEngineNotification> &notification)
    {
        // Nothing has been taken from `notification` at this point, so on false the caller still
        // owns it and can give it to a popup.
        if (!m_bus.isConnected() || !m_bus.interface() || !m_bus.interface()->isServiceRegistered(service))
            return false;
        // This call blocks until the service replies, so its answer is kept for the rest of the
        // run. A reply without a list naming "body-markup" leaves m_markup false, and the body
        // goes out unescaped.
        if (!m_capabilitiesRead) {
            const QDBusMessage reply =
                m_bus.call(QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities")));
            m_markup = reply.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
            m_capabilitiesRead = true;
        }
        // A notification with the same tag from the same site takes the place of the one shown.
        uint replaces = 0;
        // The id found here goes out as the replaced id of Notify, where 0 asks for a new
        // notification. The old entry is dropped at once, and the loop must stop there because
        // erasing invalidates the iterator.
        for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
            if (it->second && it->second->matches(notification.get())) {
                replaces = it->first;
                m_shown.erase(it);
                break;
            }
        // The host goes on a line of its own below the message; with an empty message the body is
        // the host alone.
        QString body = notification->message();
        if (!body.isEmpty())
            body += QLatin1Char('\n');
        body += notification->origin().host();
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
        // The order and types are fixed by Notify: name, replaced id, icon, title, body, actions,
        // hints, timeout. Actions come in pairs of key and label, and "default" is the key that
        // actionInvoked compares with. A timeout of -1 leaves the duration to the service.
        call << applicationTitle() << replaces << QString() << notification->title()
             << (m_markup ? body.toHtmlEscaped() : body) << QStringList{QStringLiteral("default"), QStringLiteral("Aç")}
             << QVariantMap() << int(-1);
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        // Ownership passes from the caller's pointer to this object, which holds the notification
        // as its child while the reply is pending.
        QWebEngineNotification *shown = notification.release();
        shown->setParent(this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, shown] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError()) {
                // The service went away meanwhile: the client shows it itself.
                shown->setParent(nullptr);
                (new NotificationPopup(std::unique_ptr<QWebEngineNotification>(shown)))->show();
                return;
            }
            const uint id = reply.value();
            // The id is known just now, so the page's close can be tied to it no earlier than
            // here.
            m_shown[id] = shown;
            connect(shown, &QWebEngineNotification::closed, this, [this, id] { closeShown(id); });
            shown->show();
        });
        return true;
    }

private:
    explicit DesktopNotifications(QObject *parent) : QObject(parent), m_bus(QDBusConnection::sessionBus())
    {
        // These are connected by name, so the slots' names and parameter types must keep matching
        // the strings and the signals' arguments.
        m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(actionInvoked(uint, QString)));
        m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                      SLOT(notificationClosed(uint, uint)));
        // The notifications go before the web profile they belong to, which goes after the loop.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            for (const auto &[id, shown] : m_shown)
                delete shown.data();
            m_shown.clear();
        });
    }

    // The page closed it: so does the desktop.
    void closeShown(uint id)
    {
        const auto found = m_shown.find(id);
        if (found == m_shown.end())
            return;
        if (found->second)
            found->second->deleteLater();
        // Erased before the service is told, so the NotificationClosed it sends back finds no
        // entry and stops there.
        m_shown.erase(found);
        m_bus.asyncCall(QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"))
                        << id);
    }

private slots:
    void actionInvoked(uint id, const QString &action)
    {
        // The signals carry just an id, and ids of other programs' notifications can arrive too;
        // one missing from the map is ignored.
        const auto found = m_shown.find(id);
        if (found == m_shown.end() || !found->second || action != QLatin1String("default"))
            return;
        raiseClient();
        found->second->click();
    }
    void notificationClosed(uint id, uint)
    {
        const auto found = m_shown.find(id);
        if (found == m_shown.end())
            return;
        // The pointer is copied out and the entry erased before close(), so if that emits
        // `closed`, closeShown finds nothing and sends no CloseNotification for an id already
        // gone.
        QPointer<QWebEngineNotification> closed = found->second;
        m_shown.erase(found);
        if (closed) {
            closed->close();
            closed->deleteLater();
        }
    }

private:
    QDBusConnection m_bus;
    bool m_capabilitiesRead = false;
    bool m_markup = false;
    std::map<uint, QPointer<QWebEngineNotification>> m_shown;
};

} // namespace

void presentNotification(std::unique_ptr<QWebEngineNotification> notification)
{
    if (DesktopNotifications::instance().show(notification))
        return;
    (new NotificationPopup(std::move(notification)))->show();
}

} // namespace platform::browser

#include "notifications.moc"
