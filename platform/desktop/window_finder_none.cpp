// The finder of a window system whose desktop windows the client cannot reach (Wayland, offscreen).
#include "platform/desktop/window_finder.h"

namespace platform {
namespace {

class NullWindowFinder final : public WindowFinder {
public:
    WindowHandle findWindow(const QString &, const std::optional<QString> &) const override { return 0; }
    void showWindow(WindowHandle, ShowCommand) const override {}
};

} // namespace

std::unique_ptr<WindowFinder> makeNullWindowFinder()
{
    return std::make_unique<NullWindowFinder>();
}

} // namespace platform
