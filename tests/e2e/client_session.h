#pragma once
// One run of the real client as a customer starts it: its working directory with bin/ and the settings
// files, the demo's stand-in of the service (tools/demo/standin.py) as every peer, and the executable
// on a desktop of its own. The peers' logs are what the test checks at the other end.
#include "desktop.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

// Where the designed controls of the main window lie, in its client area.
namespace designed {
inline constexpr QPoint gorus{57, 44};        // GÖRÜŞMELER: 4, 5, 106 × 78
inline constexpr QPoint cxButton1{174, 43};   // UZAKTAN DESTEK: 115, 4, 118 × 79
inline constexpr QPoint cxButton2{276, 43};   // AYARLAR: 240, 4, 72 × 79
inline constexpr QPoint cxButton3{362, 43};   // BİZE ULAŞIN: 319, 4, 87 × 79
inline constexpr QPoint cxButton5{440, 43};   // ÇIKIŞ: 409, 4, 63 × 79
inline constexpr QPoint kurumsalbox{629, 35}; // 479, 23, width 300
inline constexpr QPoint kurumsalbtn{697, 67}; // 616, 51, 163 × 32
// Panel1 is aligned to the right edge, 333 wide: Hakkında at 218, 44, 110 × 36 within it.
inline QPoint cxButton7(int windowWidth)
{
    return {windowWidth - 333 + 273, 62};
}
inline constexpr int statusBarHeight = 19;
// The settings dialog: TAMAM at 7, 221, 146 × 66; the server number at 8, 17 in GroupBox1 at 5, 4.
inline constexpr QPoint tamam{80, 254};
inline constexpr QPoint pbx{40, 36};
inline constexpr QPoint oto{20, 77}; // the check box at 8, 69, 329 × 17
} // namespace designed

// The screen a client session runs on: its size in the screen's pixels and the scale the user chose
// (QT_SCALE_FACTOR).
struct SessionScreen {
    QSize size{1280, 1024};
    double scale = 1;
};

class ClientSession {
public:
    struct Request {
        QString peer; // config, upstream (behind tinyproxy), panel (HTTPS behind the tunnel), web (direct)
        QString client;
        QString method;
        QString target;
        QString host;
        QString via;
        int status = 0;
    };

    // The seven settings files and their bytes; the demo's: server 1 chosen, automatic mode.
    static QMap<QString, QByteArray> demoSettings();

    using Screen = SessionScreen;
    // `environment` is added to the client's environment, after the session's own variables.
    explicit ClientSession(const QMap<QString, QByteArray> &settingsFiles = demoSettings(), const Screen &screen = {},
                           const QMap<QString, QString> &environment = {});
    // A new user's first start, through the launcher as the menu entry runs it: no bin/ yet and an
    // administrator's folder with no defaults, so the launcher makes bin/ in the user's data folder.
    struct NewUser {};
    explicit ClientSession(NewUser, const Screen &screen = {});
    ~ClientSession();
    ClientSession(const ClientSession &) = delete;
    ClientSession &operator=(const ClientSession &) = delete;

    Desktop &desktop() { return m_desktop; }
    QByteArray settingsFile(const QString &name) const;

    // The main window as the user sees it: mapped and window-sized; 0 when it did not appear in time.
    // Message boxes of the client carry the same title; they are smaller.
    Desktop::WindowId waitForMainWindow(int timeoutMs = 60000) const;

    // A message box of the client (the application's title, box-sized) answered with its default
    // button, OK, once it has appeared; false when none appeared in time or it stayed.
    bool answerBox(int timeoutMs);
    // AYARLAR pressed on the main window, and each box its load shows answered, until the settings
    // dialog is shown: the dialog, or 0 when it did not appear in time. `boxes` counts the answers.
    Desktop::WindowId openSettings(int *boxes = nullptr);
    // The server number `number` picked in the settings dialog's list.
    void chooseServer(Desktop::WindowId ayar, const QString &number);
    // Whether GÖRÜŞMELER's page on the panel host (panel1.telvorix.test) is asked for through the
    // connection server, a tunnel through tinyproxy, in time.
    bool panelAskedThroughConnectionServer(const QString &host, int timeoutMs) const;

    std::vector<Request> requests() const;
    std::vector<Request> requests(const QString &peer) const;
    // tinyproxy's request lines, in order: "GET http://host/ HTTP/1.1", "CONNECT host:443 HTTP/1.1".
    QList<QByteArray> proxyRequestLines() const;
    bool waitFor(const std::function<bool()> &condition, int timeoutMs) const;

    // The client's exit code once it has ended; -1 when it did not end in time or crashed.
    int waitForExit(int timeoutMs);
    QByteArray clientErrors() const;

private:
    // The stand-in started, then `program` in `workDir` with the session's environment.
    void start(const QString &program, const QString &workDir, const Screen &screen,
               const QMap<QString, QString> &environment);

    Desktop m_desktop;
    QTemporaryDir m_dir;
    QString m_work; // the client's working directory, whose bin/ holds the settings files
    QProcess m_standin;
    QProcess m_client;
};
