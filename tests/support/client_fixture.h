#pragma once
// The three windows built and joined as the entry builds them, against the test's own endpoints.
#include "about/hakkinda_ekrani.h"
#include "app/ana_ekran.h"
#include "platform/endpoints.h"
#include "settings/ayarlar_ekrani.h"

struct ClientFixture {
    explicit ClientFixture(const platform::Endpoints &endpoints = testEndpoints())
        : ana(endpoints), ayar(endpoints, ana.path), hakk(endpoints, ayar)
    {
        ana.attach(ayar, hakk);
    }

    // Dotted test names that only the test's own resolver rules or proxies can reach.
    static platform::Endpoints testEndpoints()
    {
        platform::Endpoints e;
        e.defaultProxyHost = QStringLiteral("127.0.0.1");
        e.defaultProxyPort = 9;
        e.configHost = QStringLiteral("127.0.0.1:9");
        e.serviceHostPrefix = QStringLiteral("santral");
        e.serviceHostSuffix = QStringLiteral(".telvorix.test");
        e.panelHostPrefix = QStringLiteral("panel");
        e.panelHostSuffix = QStringLiteral(".telvorix.test");
        e.webHost = QStringLiteral("www.telvorix.test");
        e.ipPageHost = QStringLiteral("ip.telvorix.test");
        return e;
    }

    Tana ana;
    Tayar ayar;
    Thakk hakk;
};
