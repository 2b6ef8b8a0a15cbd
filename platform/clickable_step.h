#pragma once
// A step several handlers reuse, which code runs by clicking it, as the design's invisible buttons
// are clicked. The click runs the step at once inside the caller, so a failure in it ends the caller
// too.
#include <functional>
#include <utility>

namespace platform {

class ClickableStep {
public:
    explicit ClickableStep(std::function<void()> onClick) : m_onClick(std::move(onClick)) {}
    void click() const { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

} // namespace platform
