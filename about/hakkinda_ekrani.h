#pragma once
// The About dialog `hakk`: product name, version, the web site's host, and two views of the
// external-address page, the right one loaded through the connection server applied for it.
#include "platform/controls.h"
#include "platform/endpoints.h"

class QLabel;
class QPushButton;
class Tayar;

namespace platform::browser {
class EmbeddedBrowser;
class PlainBrowser;
}

class Thakk : public platform::Form {
    Q_OBJECT
public:
    // `ayar` holds the connection settings that the dialog reads.
    Thakk(const platform::Endpoints &endpoints, const Tayar &ayar, QWidget *parent = nullptr);

    QLabel *cxImage1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    platform::browser::PlainBrowser *wb2;
    platform::browser::EmbeddedBrowser *wb3;
    QLabel *Label7;
    QPushButton *cxButton1;

    void cxButton1Click();

protected:
    void FormShow() override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The keyboard focus order: logo, TAMAM, right view, left view.
    QList<QWidget *> focusOrder() const;

    const platform::Endpoints m_endpoints;
    const Tayar &m_ayar;
    bool m_shownBefore = false;
};
