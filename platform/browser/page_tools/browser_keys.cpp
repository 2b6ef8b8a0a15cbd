/*
 * Turns key, mouse and wheel events met inside a web view into browser commands. commandOf maps a
 * key event to a function without running it, and answerBrowserInput decides from the event's type
 * whether to run it, claim it or let it pass. Its true result tells the caller that the event is
 * used up.
 */
#include "platform/browser/page_tools/browser_keys.h"

#include "platform/browser/page_tools/find_bar.h"
#include "platform/browser/page_tools/zoom.h"
#include "platform/failure.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

#include <functional>

namespace platform::browser {
namespace {

using Command = std::function<void(QWebEngineView &)>;

void act(QWebEngineView &view, QWebEnginePage::WebAction action)
{
    view.page()->triggerAction(action);
}

// The command of a key, or none. Keypad and main keys alike; Ctrl+= is Ctrl + as in Chromium.
Command commandOf(const QKeyEvent &key, const QWebEngineView &view)
{
    // Masking drops the keypad flag, so a keypad key compares like its main twin and `!mods` below
    // really means that no modifier is held.
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int k = key.key();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier, alt = mods & Qt::AltModifier;
    // An empty lambda is still a valid Command, so the key is used up and does nothing, whereas
    // `{}` would let it through to the page. Standing before the Meta test, it also covers
    // Ctrl+Meta+N.
    if (ctrl && !alt && k == Qt::Key_N)
        return [](QWebEngineView &) {};
    if (mods & Qt::MetaModifier)
        return {};
    // Shift is not part of the match; it is captured and picks the reload that bypasses the cache.
    if ((k == Qt::Key_F5 && !ctrl && !alt) || (k == Qt::Key_R && ctrl && !alt))
        return [shift](QWebEngineView &v) {
            act(v, shift ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
        };
    // With no load running this yields no command, and Esc goes on to the page.
    if (k == Qt::Key_Escape && !mods && view.page()->isLoading())
        return [](QWebEngineView &v) { act(v, QWebEnginePage::Stop); };
    if (alt && !ctrl && !shift && k == Qt::Key_Left)
        return [](QWebEngineView &v) { act(v, QWebEnginePage::Back); };
    if (alt && !ctrl && !shift && k == Qt::Key_Right)
        return [](QWebEngineView &v) { act(v, QWebEnginePage::Forward); };
    // The tests below can take Ctrl without Alt for granted. AltGr can arrive as Ctrl+Alt, so
    // characters typed with it are left to the page.
    if (!ctrl || alt)
        return {};
    if (k == Qt::Key_F && !shift)
        return [](QWebEngineView &v) { FindBar::open(v); };
    // Shift is left unchecked because many layouts need it for the plus sign; Key_Underscore does
    // the same for minus.
    if (k == Qt::Key_Plus || k == Qt::Key_Equal)
        return [](QWebEngineView &v) { stepZoom(v, +1); };
    if (k == Qt::Key_Minus || k == Qt::Key_Underscore)
        return [](QWebEngineView &v) { stepZoom(v, -1); };
    if (k == Qt::Key_0 && !shift)
        return [](QWebEngineView &v) { setZoom(v, 1.0); };
    return {};
}

} // namespace

bool answerBrowserInput(QWebEngineView &view, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Looked up anew for override, press and release, so commandOf must stay free of side
        // effects.
        const Command command = commandOf(*key, view);
        if (!command)
            return false;
        // Claiming the shortcut override keeps the window's shortcuts from firing; the press runs
        // the command and neither it nor its release reaches the page.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            platform::guarded([&] { command(view); });
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button != Qt::BackButton && button != Qt::ForwardButton)
            return false;
        // The press navigates; release and double click are used up without a second step.
        if (event->type() == QEvent::MouseButtonPress)
            act(view, button == Qt::BackButton ? QWebEnginePage::Back : QWebEnginePage::Forward);
        return true;
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // Just the sign counts: a delta of 120 and one of 15 both zoom in one step. A purely
        // sideways movement has 0 here and is used up without zooming.
        if (const int dy = wheel->angleDelta().y(); dy != 0)
            stepZoom(view, dy > 0 ? +1 : -1);
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform::browser
