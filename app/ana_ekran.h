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

    QWidget *S;
    QToolButton *gorus;
    QToolButton *cxButton1;
    QToolButton *cxButton2;
    QToolButton *cxButton3;
    QToolButton *cxButton5;
    QLabel *cxLabel1;
    QLineEdit *kurumsalbox;
    QToolButton *kurumsalbtn;
    QWidget *Panel1;
    QLabel *cxImage1;
    QToolButton *kucult;
    QToolButton *cxButton7;
    QLineEdit *PANELURL;
    platform::TextBuffer path{QStringLiteral("path")};
    platform::browser::EmbeddedBrowser *wb;
    QStatusBar *StatusBar1;
    QTimer *Timer2;
    platform::HiddenButton yukle{[this] { yukleClick(); }};
    platform::HiddenButton proxyayar{[this] { proxyayarClick(); }};

    // The session countdown in seconds.
    qint16 kalansure = 0;

    void FormCreate();
    void gorusClick();
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton5Click();
    void kurumsalbtnClick();
    void kucultClick();
    void cxButton7Click();
    void Timer2Timer();
    void wbNavigateError();
    void yukleClick();
    void proxyayarClick();
    void SetTaskBarVisible(bool visible);

    QString statusText() const;

signals:
    // The window has been closed: the program ends.
    void closed();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopPanel();

    const platform::Endpoints m_endpoints;
    Tayar *m_ayar = nullptr;
    Thakk *m_hakk = nullptr;
};
