#pragma once
// A window manager from Debian on the test's own display for as long as the object lives: openbox,
// or icewm with its taskbar, which takes a strip of the screen off the work area.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class WindowManager {
public:
    // The program: "openbox" or "icewm"; icewm starts with the settings of its package alone.
    explicit WindowManager(const QString &program = QStringLiteral("openbox"));
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // Windows mapped while the window manager starts up may stay unmanaged: waits until a probe
    // window mapped after its start-up gets a frame.
    bool managesNewWindows();

private:
    QTemporaryDir m_settings; // icewm's folder of the user's own settings, empty
    QProcess m_process;
};
