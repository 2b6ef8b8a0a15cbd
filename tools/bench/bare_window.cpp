// The least a Qt Widgets program can do to put a window of the main window's size on the screen:
// one 1126x690 window, shown, and the program quits once the window is exposed. The bench times it
// from exec to the X server mapping the window, beside the client's main window and the floor's.
// Qt Widgets alone: no web engine, no drawing choice, no library of the client's.
#include "tools/driver.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(1126, 690);
    driver::FirstExpose expose(window, [] {
        driver::sayTimed("exposed");
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    });
    application.installEventFilter(&expose);
    window.show();
    return QApplication::exec();
}
