#pragma once
// An invisible button that carries an operation for code to run by clicking it. The click runs the
// operation at once inside the caller, so a failure in it ends the caller too.
#include <functional>
#include <utility>

namespace platform {

class HiddenButton {
public:
    explicit HiddenButton(std::function<void()> onClick) : m_onClick(std::move(onClick)) {}
    void click() const { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

} // namespace platform
