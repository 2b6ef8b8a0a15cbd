#pragma once
// The few window-toolkit behaviours the client's windows rely on and Qt Widgets does not have as such.
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class QShowEvent;

namespace platform {

// A top-level window with a show handler: FormShow runs, guarded, each time the window passes from
// hidden to shown, before it becomes visible. Spontaneous show events of the window system run
// nothing. Closing hides the window; it is never destroyed before the client ends.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;
    // The first Form built is the application's main window while it lives; the others, and the
    // boxes, are transient for it, so a window manager keeps them above it.
    static Form *mainWindow();
    // Non-modal show; a window that is already visible only comes to the front.
    void showNonModal();

protected:
    // A window of `type` (Qt::Window or Qt::Dialog) of one size that the user cannot change, with a
    // title bar, the system menu and a close button, but no minimize or maximize button.
    void setFixedWindow(Qt::WindowType type, const QSize &size);

    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;
};

// A single-line edit with its caption above it; disabling the edit greys the caption too.
class LabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    LabeledEdit(const QString &caption, QWidget *parent);
    QLabel *caption() const { return m_caption; }
    // Places the edit at `geometry` and its caption right above it.
    void place(const QRect &geometry);

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_caption;
};

// A label that holds a value and shows one "*" for each character of the trimmed value.
class MaskedLabel : public QLabel {
    Q_OBJECT
public:
    MaskedLabel(const QString &initialCaption, QWidget *parent);
    void setValue(const QString &value);
    QString value() const { return m_value; }

private:
    QString m_value;
};

// A drop-down list that holds only a text that is one of its items. A text set from code that
// matches none of them (letter case aside) is refused and the field keeps its text.
class FixedListCombo : public QComboBox {
    Q_OBJECT
public:
    FixedListCombo(const QStringList &items, QWidget *parent);
    QString text() const { return currentText(); }
    void setText(const QString &text);
};

} // namespace platform

namespace platform {

// Pictures for a screen of `ratio` device pixels to a pixel: above 1 drawn from their twice-as-large
// version (name@2x.png), so they stay sharp. Qt's own choice between the two sizes of an icon
// enlarges the small one at some scales (1.5).
// The picture `path` fitted into `size`, its proportions kept.
QPixmap fittedPicture(const QString &path, const QSize &size, qreal ratio);
// The picture `path` as a button's icon.
QIcon buttonIcon(const QString &path, qreal ratio);

} // namespace platform
