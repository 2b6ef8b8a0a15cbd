#pragma once
// The About dialog `hakk`: product name, version, the web site's host, and two views of the
// external-address page, the right one loaded through the connection server applied for it.
#include "platform/widgets/form.h"

class QLabel;
class QPushButton;
class Tayar;

namespace platform::browser {
class ProxySettingsBrowser;
class WebBrowser;
} // namespace platform::browser

namespace shared {
struct ClientState;
}

class Thakk : public platform::Form {
    Q_OBJECT
public:
    // `ayar` holds the connection settings that the dialog reads.
    Thakk(const shared::ClientState &state, const Tayar &ayar, QWidget *parent = nullptr);

    void cxButton1Click(); // TAMAM

protected:
    void FormShow() override; // at each showing: the two loads of the external-address page
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The keyboard focus order: logo, TAMAM, right view, left view.
    QList<QWidget *> focusOrder() const;

    const shared::ClientState &m_state;
    const Tayar &m_ayar;
    bool m_shownBefore = false;

    // The controls, each named as designed (its object name too).
    QLabel *cxImage1;                             // the logo
    QLabel *Label1;                               // "TELVORIX MÜŞTERİ PANELİ"
    QLabel *Label2;                               // "VERSİYON"
    QLabel *Label3;                               // the version shown, "1.20"
    QLabel *Label4;                               // the public web site's host
    QLabel *Label5;                               // caption of wb2: the external address as it stands
    QLabel *Label6;                               // caption of wb3: the address through the connection server
    platform::browser::WebBrowser *wb2;           // left view: the external-address page through the proxy in force
    platform::browser::ProxySettingsBrowser *wb3; // right view: the same page after applying the connection server
    QLabel *Label7;                               // the notice that the address is recorded
    QPushButton *cxButton1;                       // TAMAM: closes the dialog
};
