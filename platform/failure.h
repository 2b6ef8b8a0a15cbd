#pragma once
// A failing platform call throws PlatformError with its exact text. Handlers never catch it: it ends
// the running handler and every handler that ran it from code. Each entry from the event loop runs
// its handler through guarded(), which shows the default error box and lets the client go on;
// connectGuarded() makes such an entry of a signal.
#include "platform/widgets/message_box.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

namespace platform {

class PlatformError : public std::exception {
public:
    explicit PlatformError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The one guard at an entry from the event loop. No exception leaves it.
template <class Handler>
void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const PlatformError &e) {
        showDefaultErrorBox(e.text());
    } catch (const std::exception &e) {
        showDefaultErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showDefaultErrorBox(QStringLiteral("Beklenmeyen hata"));
    }
}

// Connects `signal` of `sender` to `handler`, run guarded in `receiver`'s thread while `receiver`
// lives. `handler` is a member function of the receiver or a callable, and takes none of the
// signal's arguments.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] {
        guarded([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (receiver->*handler)();
            else
                handler();
        });
    });
}

} // namespace platform
