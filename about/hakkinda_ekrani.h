#pragma once
// The About dialog `hakk`: product name, version, the web site's host, and two views of the
// external-address page, the right one loaded through the connection server applied for it.
#include "platform/controls.h"
#include "platform/endpoints.h"

class Tayar;

class Thakk : public platform::Form {
    Q_OBJECT
public:
    // `ayar` holds the connection settings that the dialog reads.
    Thakk(const platform::Endpoints &endpoints, const Tayar &ayar, QWidget *parent = nullptr);

    void cxButton1Click();

protected:
    void FormShow() override;

private:
    const platform::Endpoints m_endpoints;
    const Tayar &m_ayar;
};
