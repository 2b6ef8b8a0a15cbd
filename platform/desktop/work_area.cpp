#include "platform/desktop/work_area.h"

#include "platform/desktop/frame_extents.h"
#include "platform/desktop/maximize_hints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace platform {
namespace {

// The client bounds, in scaled pixels, whose screen pixels hold the work area less the frame. At a
// scale where the frame's screen pixels fall between scaled ones, the frame reaches past the work
// area by less than one scaled pixel rather than leave a column of it uncovered.
QRect clientCovering(const QRect &workArea, qreal ratio, const QMargins &nativeFrame)
{
    const QRect native(qRound(workArea.x() * ratio), qRound(workArea.y() * ratio), qRound(workArea.width() * ratio),
                       qRound(workArea.height() * ratio));
    const QRect client = native.marginsRemoved(nativeFrame);
    const int left = int(std::floor(client.x() / ratio));
    const int top = int(std::floor(client.y() / ratio));
    const int right = int(std::ceil((client.x() + client.width()) / ratio));
    const int bottom = int(std::ceil((client.y() + client.height()) / ratio));
    return QRect(left, top, right - left, bottom - top);
}

// A window's bounds in its two layouts:
// - aligned to fill the work area (the working layout), the frame covers the work area, the
//   minimum and maximum sizes are equal and the window's hints offer no maximize function, so the
//   user can neither resize nor maximize the window;
// - maximized (the full-screen layout), the window manager's maximized bounds. The window managers
//   of X11 maximize only a window that they may resize and whose hints offer the maximize
//   function, so while the window is not aligned the size limits are lifted and that function
//   offered to a window manager that maximizes (before the toggle asks for the maximized state: it
//   ends the alignment first), and withdrawn again with the alignment. Without such a window
//   manager nobody maximizes: the window keeps one fixed size and is placed on the work area in
//   this layout too.
// The state itself is the window's own, set by the toggle: one that the window manager ends (its
// restore command, a pager) is set again.
// The toolkit puts the frame back on the work area whenever the bounds it set stop matching it:
// when the program sets other bounds, when the window manager's frame appears or changes, and when
// the work area changes.
class WorkAreaPlacement : public QObject {
    Q_OBJECT
public:
    static WorkAreaPlacement &of(QWidget &window)
    {
        auto *placement = window.findChild<WorkAreaPlacement *>(QString(), Qt::FindDirectChildrenOnly);
        return placement ? *placement : *new WorkAreaPlacement(window);
    }

    void setFillsWorkArea(bool fills)
    {
        m_fillsWorkArea = fills;
        m_refusedFrame = QRect();
        applyLimits();
        if (fills)
            place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window) {
            switch (event->type()) {
            case QEvent::WindowStateChange: {
                if (m_restoringMaximized)
                    break;
                const Qt::WindowStates state = m_window.windowState();
                if (!event->spontaneous()) {
                    m_maximized = state & Qt::WindowMaximized;
                    m_refusedFrame = QRect();
                    applyLimits();
                    if (onWorkArea() && m_maximized)
                        place();
                } else if (m_maximized
                           && !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
                    // The window manager ended the maximized state, or refused it. It is the
                    // window's own and stays.
                    QMetaObject::invokeMethod(this, &WorkAreaPlacement::keepMaximized, Qt::QueuedConnection);
                }
                break;
            }
            case QEvent::Show:
                // A native window made anew carries the hints of the window's flags alone.
                applyLimits();
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Paint: // the first after a window manager has framed the window
                if (m_lifted && m_maximized && !(m_window.windowState() & Qt::WindowMaximized)) {
                    // Bounds set from code end the toolkit's maximized state; the window
                    // manager's bounds are those of the maximized state, which stays.
                    QMetaObject::invokeMethod(this, &WorkAreaPlacement::keepMaximized, Qt::QueuedConnection);
                    break;
                }
                if (!onWorkArea())
                    break;
                if (placed())
                    m_refusedFrame = QRect();
                else
                    QMetaObject::invokeMethod(this, &WorkAreaPlacement::placeAgain, Qt::QueuedConnection);
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit WorkAreaPlacement(QWidget &window) : QObject(&window), m_window(window)
    {
        m_window.installEventFilter(this);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            connect(screen, &QScreen::availableGeometryChanged, this, &WorkAreaPlacement::placeIfOnWorkArea);
    }

    // The placement holds the frame on the work area: aligned, or maximized where no window manager
    // maximizes.
    bool onWorkArea() const { return m_fillsWorkArea || (m_maximized && !m_lifted); }

    // The size limits lifted and the maximize function offered to a window manager that maximizes
    // while the window is not aligned; withdrawn with the alignment, whose placement fixes the size.
    void applyLimits()
    {
        const bool lifted = !m_fillsWorkArea && windowManagerMaximizes();
        if (lifted && !m_lifted) {
            m_window.setMinimumSize(0, 0);
            m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else if (!lifted && m_lifted && !onWorkArea()) {
            m_window.setFixedSize(m_window.size());
        }
        m_lifted = lifted;
        if (const QWindow *handle = m_window.windowHandle())
            offerMaximize(*handle, lifted);
    }

    void placeIfOnWorkArea()
    {
        if (onWorkArea())
            place();
    }

    // Once for each set of bounds that differs from the work area: a window manager that keeps the
    // frame elsewhere is not asked again and again.
    void placeAgain()
    {
        if (!onWorkArea() || placed())
            return;
        const QRect frame = m_window.frameGeometry();
        if (frame == m_refusedFrame)
            return;
        m_refusedFrame = frame;
        place();
    }

    // The frame lies on the work area as placed last; bounds set since, by the program or the window
    // manager, are put back.
    bool placed() const
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return frameMargins() == m_framePlacedWith && nativeFrame() == m_nativeFramePlacedWith
               && (!screen || (screen->availableGeometry() == m_placedOn && m_window.geometry() == m_placedClient));
    }

    QMargins nativeFrame() const
    {
        const QWindow *handle = m_window.windowHandle();
        if (!handle)
            return {};
        if (const std::optional<QMargins> extents = nativeFrameExtents(*handle))
            return *extents;
        const QMargins scaled = handle->frameMargins();
        const qreal ratio = handle->devicePixelRatio();
        return QMargins(qRound(scaled.left() * ratio), qRound(scaled.top() * ratio), qRound(scaled.right() * ratio),
                        qRound(scaled.bottom() * ratio));
    }

    QMargins frameMargins() const
    {
        const QWindow *handle = m_window.windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }

    void place()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        m_placedOn = screen->availableGeometry();
        m_framePlacedWith = frameMargins();
        m_nativeFramePlacedWith = nativeFrame();
        const qreal ratio =
            m_window.windowHandle() ? m_window.windowHandle()->devicePixelRatio() : m_window.devicePixelRatioF();
        m_placedClient = clientCovering(m_placedOn, ratio, m_nativeFramePlacedWith);
        m_window.setFixedSize(m_placedClient.size());
        m_window.setGeometry(m_placedClient);
        // Bounds set from code end the toolkit's maximized state; the maximized layout keeps it.
        keepMaximized();
    }

    void keepMaximized()
    {
        if (!m_maximized || (m_window.windowState() & Qt::WindowMaximized))
            return;
        const QScopedValueRollback<bool> restoring(m_restoringMaximized, true);
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    }

    QWidget &m_window;
    bool m_fillsWorkArea = false;
    bool m_maximized = false; // as the program set it last
    bool m_restoringMaximized = false;
    bool m_lifted = false; // the size limits lifted, the maximize function offered
    QMargins m_framePlacedWith;
    QMargins m_nativeFramePlacedWith;
    QRect m_placedOn; // the work area
    QRect m_placedClient;
    QRect m_refusedFrame; // the bounds found in place of the work area when it was placed last
};

} // namespace

void keepOnWorkArea(QWidget &window)
{
    WorkAreaPlacement::of(window);
}

void setFillsWorkArea(QWidget &window, bool fills)
{
    WorkAreaPlacement::of(window).setFillsWorkArea(fills);
}

} // namespace platform

#include "work_area.moc"
