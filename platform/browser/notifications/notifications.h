#pragma once
// A page's notifications, once the user allowed them for its site: desktop notifications through
// the freedesktop notification service on the session bus (title, text and the site; a click on
// one raises the client and is passed to the page), or, without such a service, a small window of
// the client's own at the main window's corner that closes after a few seconds. Nothing of this is
// made, and the bus is not reached, before a page's first notification.
#include <memory>

class QWebEngineNotification;

namespace platform::browser {

void presentNotification(std::unique_ptr<QWebEngineNotification> notification);

} // namespace platform::browser
