// The child that tst_full_screen runs on a window system of its choosing (QT_QPA_PLATFORM): it looks
// for the top-level window of the class given as its argument with the client's window finder, hides
// what it found, and prints the window system and the handle ("xcb 12582913", "offscreen 0").
#include "platform/desktop/window_finder.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const platform::WindowFinder &finder = platform::windowFinder();
    const platform::WindowHandle found = finder.findWindow(QString::fromLocal8Bit(argv[1]));
    finder.showWindow(found, platform::ShowCommand::Hide);
    std::printf("%s %llu\n", qPrintable(QGuiApplication::platformName()), static_cast<unsigned long long>(found));
    return 0;
}
