#pragma once
// A browser of the client's kind, alone, with its failures and finished loads recorded.
#include "platform/browser/proxy_settings_browser.h"
#include "support/mapped_hosts.h"

#include <QSignalSpy>
#include <QWebEngineView>

struct RecordedBrowser {
    platform::browser::ProxySettingsBrowser wb;
    QSignalSpy errors{&wb, &platform::browser::ProxySettingsBrowser::navigateError};
    QSignalSpy finished{wb.view(), &QWebEngineView::loadFinished};

    void apply(const QString &address, qint32 port)
    {
        wb.ProxySettings.Address = address;
        wb.ProxySettings.Port = port;
        wb.applyProxy();
    }
    // No connection server, as the contact command asks for it.
    void direct() { wb.applyNoProxy(); }
    bool waitForLoads(int count)
    {
        return waitUntil([&] { return finished.count() >= count; }, 15000);
    }
    bool lastLoadOk() const { return finished.constLast().constFirst().toBool(); }
};
