#pragma once
// The settings dialog `ayar`. Its controls are the one place where the connection settings live
// while the client runs: the settings load fills them, the connection-server apply reads its choice
// of them here.
#include "platform/widgets/form.h"
#include "settings/settings_load.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace platform {
class FixedListCombo;
class LabeledEdit;
class MaskedLabel;
} // namespace platform

namespace shared {
struct ClientState;
}

class Tayar : public platform::Form {
    Q_OBJECT
public:
    // TAMAM saves through the client's settings-file buffer `path`.
    explicit Tayar(shared::ClientState &state, QWidget *parent = nullptr);

    // The connection server the settings choose: the retrieved one in automatic mode, the typed one
    // otherwise; both trimmed, the port not yet converted.
    struct ConnectionServer {
        QString address;
        QString portText;
    };
    ConnectionServer chosenConnectionServer() const;
    // The server number chosen, as the list shows it.
    QString serverNumber() const;

    void otoClick();       // the check box changed: the enabling rule
    void tamamClick();     // TAMAM; the settings load runs it too
    void cxButton2Click(); // İPTAL

protected:
    void FormShow() override; // at each showing: the enabling rule
    bool event(QEvent *event) override;

private:
    // The settings load's steps fill the controls one by one.
    friend void settings::yukleClick(shared::ClientState &state, Tayar &ayar);
    friend void settings::retrieveConnectionServer(const platform::Endpoints &endpoints, Tayar &ayar);

    void applyEnablingRule();

    shared::ClientState &m_state;

    // The controls, each named as designed (its object name too).
    QGroupBox *GroupBox1;            // "Telvorix Sunucusu Seçiniz": the server number
    platform::FixedListCombo *pbx;   // the server number 1-9, kept in bin\pbx.dat
    QLabel *Label1;                  // the example of the service host for 1
    QCheckBox *oto;                  // automatic connection server (bin\oto.dat); unchecked: the typed one
    QLabel *Label2;                  // "Ip Adresi :" caption of autoserver
    QLabel *autoserver;              // the retrieved connection server's address
    QLabel *Label3;                  // "Port :" caption of autoprport
    QLabel *autoprport;              // the retrieved connection server's port
    QLabel *autouser;                // the retrieved proxy user
    platform::MaskedLabel *autopass; // the retrieved proxy password, shown as stars
    QGroupBox *GroupBox2;            // "Bağlantı Sunucusu": the typed connection server
    platform::LabeledEdit *server;   // the typed address (bin\server.dat), editable in manual mode
    platform::LabeledEdit *prport;   // the typed port (bin\prport.dat), editable in manual mode
    platform::LabeledEdit *user;     // the proxy user (bin\user.dat)
    platform::LabeledEdit *pass;     // the proxy password (bin\pass.dat, protected)
    QPushButton *tamam;              // TAMAM: saves the settings files and closes
    QPushButton *cxButton2;          // İPTAL: closes without saving
    QStatusBar *StatusBar1;          // the empty status line
};
