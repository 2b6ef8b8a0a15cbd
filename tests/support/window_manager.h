#pragma once
// Debian's openbox on the test's own display for as long as the object lives.
#include <QProcess>

class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // Windows mapped while the window manager starts up may stay unmanaged: waits until a probe
    // window mapped after its start-up gets a frame.
    bool managesNewWindows();

private:
    QProcess m_process;
};
