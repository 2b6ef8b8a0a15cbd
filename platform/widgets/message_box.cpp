#include "platform/widgets/message_box.h"

#include "platform/desktop/window_owner.h"
#include "platform/startup/application.h"
#include "platform/widgets/form.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

namespace platform {
namespace {

MessageBoxSeam &seam()
{
    static MessageBoxSeam instance;
    return instance;
}

// A failure text can carry long outside input (a port text of 64 KiB from the configuration host,
// a typed address): laid out whole, such a box takes long and covers more than the screen.
// Beyond this length the box shows the beginning and the end with an ellipsis between.
constexpr qsizetype longestShownText = 1024;

QString shownText(const QString &text)
{
    if (text.size() <= longestShownText)
        return text;
    const qsizetype tail = 64;
    return text.left(longestShownText - tail - 1) + QChar(0x2026) + text.right(tail);
}

// The window the box belongs to: the one the user is acting in, else the main window.
QWidget *ownerOf(const QMessageBox &box)
{
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner || owner == &box)
        owner = QApplication::activeWindow();
    if (!owner || owner == &box)
        owner = Form::mainWindow();
    return owner;
}

// The box is at least as wide as its title needs, so no window manager cuts it. Only the layout
// widens; the text stays as it is.
void fitTitle(QMessageBox &box)
{
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// While the box is open it is transient for its owner, stays the client's topmost window and has
// the keyboard, with or without a window manager (without one, nothing else activates it): another
// window of the client coming up over it brings the box back on top. Only the innermost open box
// acts.
class KeptOnTop : public QObject {
public:
    explicit KeptOnTop(QMessageBox &box) : m_box(box)
    {
        if (QWidget *owner = ownerOf(box))
            nameOwner(m_box, *owner);
        qApp->installEventFilter(this);
    }
    ~KeptOnTop() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType() && !m_pending
            && QApplication::activeModalWidget() == &m_box && static_cast<QWindow *>(watched)->isExposed()) {
            const bool own = watched == m_box.windowHandle();
            if (!own || !m_activated) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] { bringToFront(); });
            }
        }
        return false;
    }

private:
    void bringToFront()
    {
        m_pending = false;
        m_activated = true;
        m_box.raise();
        m_box.activateWindow();
    }

    QMessageBox &m_box;
    bool m_pending = false;
    bool m_activated = false;
};

void run(QMessageBox &box)
{
    box.setText(shownText(box.text()));
    box.setWindowTitle(applicationTitle());
    fitTitle(box);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK")); // the design's caption, not Qt's translation of it
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    if (seam()) {
        seam()(box);
        return;
    }
    box.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    const KeptOnTop onTop(box);
    box.exec();
}

QString errorBoxText(const QString &failureText)
{
    if (!failureText.isEmpty() && failureText.back() > QLatin1Char('.'))
        return failureText + QLatin1Char('.');
    return failureText;
}

} // namespace

void showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    run(box);
}

void showDefaultErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QString(), errorBoxText(text), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    run(box);
}

int widthForTitle(const QWidget &window)
{
    // Title bars use a bold font; their icon and buttons take about this much beside the title.
    constexpr int titleBarButtons = 100;
    QFont font = window.font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + titleBarButtons;
}

MessageBoxSeam setMessageBoxSeam(MessageBoxSeam next)
{
    return std::exchange(seam(), std::move(next));
}

} // namespace platform
