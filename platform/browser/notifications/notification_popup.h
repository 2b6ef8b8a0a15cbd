#pragma once
// A page's notification in a small window of the client's own, at the bottom right corner of the
// main window: its title, text and site. A click raises the client and is passed to the page; it
// closes by itself after a few seconds, or when the page closes the notification.
#include <QWidget>

#include <memory>

class QWebEngineNotification;

namespace platform::browser {

class NotificationPopup : public QWidget {
    Q_OBJECT
public:
    explicit NotificationPopup(std::unique_ptr<QWebEngineNotification> notification);
    ~NotificationPopup() override;

    // How long it stays, in milliseconds.
    static constexpr int shownFor = 6000;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<QWebEngineNotification> m_notification;
};

// Raises the window the user works in: the main window, or the active one.
void raiseClient();

} // namespace platform::browser
