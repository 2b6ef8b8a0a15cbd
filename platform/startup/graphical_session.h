#pragma once
// Whether there is a graphical session to show the client in, asked before the QApplication is built:
// without one, or with an X display that cannot be reached, Qt's platform plugin would abort the
// process.

struct xcb_connection_t;

namespace platform {

class GraphicalSession {
public:
    // Asks at once. Not found, with the reason in Turkish and English on the standard error, when
    // neither DISPLAY nor WAYLAND_DISPLAY is set and no platform that needs no display is asked for
    // (QT_QPA_PLATFORM), and when the client would run on X and the X display that DISPLAY names
    // cannot be reached.
    GraphicalSession();
    ~GraphicalSession();
    GraphicalSession(const GraphicalSession &) = delete;
    GraphicalSession &operator=(const GraphicalSession &) = delete;

    bool found() const { return m_found; }
    // Closes the connection the question was asked on, once the toolkit has its own: an X server
    // without another client (a bare Xvfb) resets itself as its last client leaves, and a
    // connection made while it does fails.
    void release();

private:
    bool m_found = false;
    xcb_connection_t *m_x = nullptr;
};

} // namespace platform
