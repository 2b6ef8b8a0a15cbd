/*
 * Works out whether the desktop wants accessible content and, if so, adds the engine flag that
 * exposes the pages. The environment variable and Qt's own state are tried first, and the session
 * bus is asked only when both say no.
 */
#include "platform/browser/view/accessibility.h"

#include "platform/startup/engine_flags.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace platform::browser {
namespace {

bool statusProperty(QDBusConnection &bus, const char *name)
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QString::fromLatin1(name);
    // Waits at most 1000 ms; an error, a timeout or an empty reply counts as off.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Get returns its value wrapped in a D-Bus variant, which is unwrapped before the conversion
    // to bool.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace

bool desktopAccessibilityIsOn()
{
    // Qt's bridge may not have had its answer yet; the bus is asked then.
    return qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") || QAccessible::isActive()
           || accessibilityOnTheBus();
}

bool accessibilityOnTheBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A call to a name nobody owns could make the bus start that service; asking whether it is
    // registered does not.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")))
        return false;
    return statusProperty(bus, "IsEnabled") || statusProperty(bus, "ScreenReaderEnabled");
}

void exposePagesWhenAccessibilityIsOn()
{
    if (desktopAccessibilityIsOn())
        addEngineFlag("--force-renderer-accessibility");
}

} // namespace platform::browser
