#pragma once
// A failing platform call throws PlatformError with its exact text. Handlers never catch it: it ends
// the running handler and every handler that ran it from code. Each entry from the event loop runs
// its handler through guarded(), which shows the default error box and lets the client go on.
#include "platform/message_box.h"

#include <QByteArray>
#include <QString>
#include <exception>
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

} // namespace platform
