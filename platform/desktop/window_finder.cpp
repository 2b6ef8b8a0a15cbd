#include "platform/desktop/window_finder.h"

#include <QGuiApplication>

namespace platform {

const WindowFinder &windowFinder()
{
    static const std::unique_ptr<WindowFinder> chosen = [] {
        std::unique_ptr<WindowFinder> finder;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            finder = makeX11WindowFinder();
        return finder ? std::move(finder) : makeNullWindowFinder();
    }();
    return *chosen;
}

} // namespace platform
