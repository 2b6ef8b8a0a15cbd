#include "platform/message_box.h"

#include "platform/application.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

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

void run(QMessageBox &box)
{
    box.setText(shownText(box.text()));
    box.setWindowTitle(applicationTitle());
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton *ok = box.addButton(QMessageBox::Ok);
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

MessageBoxSeam setMessageBoxSeam(MessageBoxSeam next)
{
    return std::exchange(seam(), std::move(next));
}

} // namespace platform
