#pragma once
// The short indicator of a view's zoom level at its top right: "%150", − and + for the next step
// down and up, "Sıfırla" back to 100 %. Made at the view's first change of level, it hides itself
// a moment after the last change unless the pointer is on it.
#include <QFrame>

class QLabel;
class QTimer;
class QWebEngineView;

namespace platform::browser {

class ZoomIndicator : public QFrame {
    Q_OBJECT
public:
    // Shows `view`'s indicator with its current level, making it first if need be.
    static void show(QWebEngineView &view);

private:
    explicit ZoomIndicator(QWebEngineView &view);
    void refresh();
    void place();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    QWebEngineView &m_view;
    QLabel *m_level;
    QTimer *m_hide;
};

// "%150": the level as Turkish writes a percentage.
QString zoomText(double factor);

} // namespace platform::browser
