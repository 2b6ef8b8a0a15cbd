#pragma once
// What the windows and their commands share while the client runs. Built before the windows and
// given to each of them and to every command, so the system's folders include each other one way:
// app/ above about/, about/ above panel/, panel/ above settings/, all of them above this one.
#include "platform/clickable_step.h"
#include "platform/files/text_buffer.h"
#include "platform/startup/endpoints.h"

#include <QString>
#include <utility>

class QLineEdit;

namespace platform::browser {
class ProxySettingsBrowser;
}

namespace shared {

struct ClientState {
    // `yukle` and `proxyayar` carry the steps of the client built on top of this state.
    ClientState(const platform::Endpoints &endpoints, platform::ClickableStep yukle, platform::ClickableStep proxyayar)
        : endpoints(endpoints), yukle(std::move(yukle)), proxyayar(std::move(proxyayar))
    {
    }

    const platform::Endpoints endpoints;               // the service's addresses
    platform::TextBuffer path{QStringLiteral("path")}; // the buffer of every settings-file read and write
    QString PANELURL;                                  // the current panel address, shown in the status line
    qint16 kalansure = 0;                              // seconds left in the session; below zero the client closes
    bool startUpLoad = true;                           // until the first settings load, the one at start-up, has begun

    // Two controls of the main window's, set as it builds them.
    platform::browser::ProxySettingsBrowser *wb =
        nullptr;                      // the main browser; its proxy settings group is the client's proxy
    QLineEdit *kurumsalbox = nullptr; // the corporate server's address, kept in bin\kurumsal.dat

    platform::ClickableStep yukle;     // the settings load, run by clicking it
    platform::ClickableStep proxyayar; // the connection-server apply, run by clicking it
};

} // namespace shared
