#pragma once
// The main window `ana`: the command bar, the embedded browser `wb` and the status line. It owns the
// panel address, the settings-file buffer and the session countdown that the other windows share.
#include "platform/controls.h"
#include "platform/endpoints.h"
#include "platform/hidden_button.h"
#include "platform/text_file.h"

class QLabel;
class QLineEdit;
class QStatusBar;
class QTimer;
class QToolButton;
class Tayar;
class Thakk;

namespace platform::browser {
class EmbeddedBrowser;
}

class Tana : public platform::Form {
    Q_OBJECT
public:
    explicit Tana(const platform::Endpoints &endpoints, QWidget *parent = nullptr);

    // The windows created after this one, reached by its commands.
    void attach(Tayar &settingsDialog, Thakk &aboutDialog);
    Tayar &ayar() const { return *m_ayar; }
    Thakk &hakk() const { return *m_hakk; }
    const platform::Endpoints &endpoints() const { return m_endpoints; }

    QWidget *S;  // the command bar across the top
    QToolButton *gorus;  // GÖRÜŞMELER: the numbered panel through the connection server
    QToolButton *cxButton1;  // UZAKTAN DESTEK: starts the remote-support tool bin\uzak_destek.exe
    QToolButton *cxButton2;  // AYARLAR: the settings load, then the settings dialog
    QToolButton *cxButton3;  // BİZE ULAŞIN: the public web site, without the connection server
    QToolButton *cxButton5;  // ÇIKIŞ: closes the main window, which ends the client
    QLabel *cxLabel1;  // the caption over the corporate address box
    QLineEdit *kurumsalbox;  // the corporate server's address, kept in bin\kurumsal.dat
    QToolButton *kurumsalbtn;  // Kurumsal Giriş Yap: the corporate address through the connection server
    QWidget *Panel1 = nullptr;  // the logo panel at the right end of the command bar
    QLabel *cxImage1;  // the logo
    QToolButton *kucult;  // Tam Ekran: the full-screen toggle
    QToolButton *cxButton7;  // Hakkında: the About dialog
    QLineEdit *PANELURL;  // hidden: the current panel address, shown in the status line
    platform::TextBuffer path{QStringLiteral("path")};  // hidden: the buffer of every settings-file read and write
    platform::browser::EmbeddedBrowser *wb;  // the main browser; its proxy settings group is the client's proxy
    QStatusBar *StatusBar1;  // the status line: panel address and remaining seconds
    QTimer *Timer2;  // the one-second tick of the session countdown
    platform::HiddenButton yukle{[this] { yukleClick(); }};  // hidden: the settings load, run by clicking it
    platform::HiddenButton proxyayar{[this] { proxyayarClick(); }};  // hidden: the connection-server apply

    // The session countdown in seconds.
    qint16 kalansure = 0;  // seconds left in the session; below zero the client closes

    void FormCreate();  // sets the countdown to 900
    void gorusClick();  // GÖRÜŞMELER (panel/panel_commands.cpp)
    void cxButton1Click();  // UZAKTAN DESTEK
    void cxButton2Click();  // AYARLAR
    void cxButton3Click();  // BİZE ULAŞIN (panel/panel_commands.cpp)
    void cxButton5Click();  // ÇIKIŞ, and the end of the countdown
    void kurumsalbtnClick();  // Kurumsal Giriş Yap (panel/panel_commands.cpp)
    void kucultClick();  // Tam Ekran (app/full_screen.cpp)
    void cxButton7Click();  // Hakkında
    void Timer2Timer();  // the tick: status line, count down, close below zero
    void wbNavigateError();  // the busy message of a failed navigation (panel/panel_commands.cpp)
    void yukleClick();  // the settings load (settings/settings_load.cpp)
    void proxyayarClick();  // the connection-server apply (panel/connection_proxy.cpp)
    void SetTaskBarVisible(bool visible);  // shows or hides the desktop's taskbar (app/full_screen.cpp)

    QString statusText() const;

signals:
    // The window has been closed: the program ends.
    void closed();

protected:
    void FormShow() override;  // at each showing: the settings load, then the full-screen toggle
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopPanel();

    const platform::Endpoints m_endpoints;
    Tayar *m_ayar = nullptr;
    Thakk *m_hakk = nullptr;
};
