#pragma once
// The main window `ana`: the command bar, the embedded browser `wb` and the status line. The panel
// address, the settings-file buffer, the session countdown and the main browser it shares with the
// other windows and the commands are in the client's state.
#include "platform/widgets/form.h"

#include <functional>

class QLabel;
class QLineEdit;
class QStatusBar;
class QTimer;
class QToolButton;
class Tayar;
class Thakk;

namespace shared {
struct ClientState;
}

class Tana : public platform::Form {
    Q_OBJECT
public:
    // `ayar` is the window built after this one and `hakk` gives the About dialog, built when it
    // is first asked for; both are reached by the commands, the constructor only keeps them.
    Tana(shared::ClientState &state, Tayar &ayar, std::function<Thakk &()> hakk, QWidget *parent = nullptr);

    void FormCreate();                    // sets the countdown to 900
    void gorusClick();                    // GÖRÜŞMELER (panel/panel_commands.cpp)
    void cxButton1Click();                // UZAKTAN DESTEK
    void cxButton2Click();                // AYARLAR
    void cxButton3Click();                // BİZE ULAŞIN (panel/panel_commands.cpp)
    void cxButton5Click();                // ÇIKIŞ, and the end of the countdown
    void kurumsalbtnClick();              // Kurumsal Giriş Yap (panel/panel_commands.cpp)
    void kucultClick();                   // Tam Ekran (app/full_screen.cpp)
    void cxButton7Click();                // Hakkında
    void Timer2Timer();                   // the tick: status line, count down, close below zero
    void wbNavigateError();               // the busy message of a failed navigation (panel/panel_commands.cpp)
    void yukleClick();                    // the settings load (settings/settings_load.cpp)
    void proxyayarClick();                // the connection-server apply (panel/connection_proxy.cpp)
    void SetTaskBarVisible(bool visible); // shows or hides the desktop's taskbar (app/full_screen.cpp)

    QString statusText() const;

signals:
    // The window has been closed: the program ends.
    void closed();

protected:
    void FormShow() override; // at each showing: the settings load, then the full-screen toggle
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopPanel();

    shared::ClientState &m_state;
    Tayar &m_ayar;
    std::function<Thakk &()> m_hakk;

    // The controls, each named as designed (its object name too).
    QWidget *S;                // the command bar across the top
    QToolButton *gorus;        // GÖRÜŞMELER: the numbered panel through the connection server
    QToolButton *cxButton1;    // UZAKTAN DESTEK: starts the remote-support tool bin\uzak_destek.exe
    QToolButton *cxButton2;    // AYARLAR: the settings load, then the settings dialog
    QToolButton *cxButton3;    // BİZE ULAŞIN: the public web site, without the connection server
    QToolButton *cxButton5;    // ÇIKIŞ: closes the main window, which ends the client
    QLabel *cxLabel1;          // the caption over the corporate address box
    QToolButton *kurumsalbtn;  // Kurumsal Giriş Yap: the corporate address through the connection server
    QWidget *Panel1 = nullptr; // the logo panel at the right end of the command bar
    QLabel *cxImage1;          // the logo
    QToolButton *kucult;       // Tam Ekran: the full-screen toggle
    QToolButton *cxButton7;    // Hakkında: the About dialog
    QStatusBar *StatusBar1;    // the status line: panel address and remaining seconds
    QTimer *Timer2;            // the one-second tick of the session countdown
};
