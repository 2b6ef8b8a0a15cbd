#include "app/ana_ekran.h"

#include "about/hakkinda_ekrani.h"
#include "app/top_panel.h"
#include "panel/connection_proxy.h"
#include "panel/panel_commands.h"
#include "platform/browser/proxy_settings_browser.h"
#include "platform/desktop/shell.h"
#include "platform/desktop/work_area.h"
#include "platform/failure.h"
#include "platform/startup/application.h"
#include "platform/widgets/pictures.h"
#include "settings/ayarlar_ekrani.h"
#include "settings/settings_load.h"
#include "shared/client_state.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *commandButton(QWidget *parent, const QString &caption, const QString &icon, int iconSize,
                           const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setIcon(platform::buttonIcon(icon, button->devicePixelRatioF()));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolButtonStyle(iconSize == 48 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(false);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    button->setGeometry(geometry);
    return button;
}

} // namespace

Tana::Tana(shared::ClientState &state, Tayar &ayar, std::function<Thakk &()> hakk, QWidget *parent)
    : platform::Form(parent), m_state(state), m_ayar(ayar), m_hakk(std::move(hakk))
{
    setWindowTitle(QStringLiteral("Telvorix Müşteri Paneli"));
    setWindowIcon(platform::windowIcon(QStringLiteral(":/icons/telvorix.png")));
    setFixedWindow(Qt::Window, {1126, 690});
    QFont windowFont = font();
    windowFont.setPointSize(8);
    setFont(windowFont);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buildTopPanel();
    layout->addWidget(S);

    // The browser applies its stored proxy, the default connection server, as soon as it is built.
    platform::browser::ProxySettingsGroup stored;
    stored.Address = m_state.endpoints.defaultProxyHost;
    stored.Port = m_state.endpoints.defaultProxyPort;
    stored.AutoLoadProxy = true;
    m_state.wb = new platform::browser::ProxySettingsBrowser(stored, this);
    layout->addWidget(m_state.wb, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(19);
    StatusBar1->showMessage(QStringLiteral("Telvorix 2014"));
    layout->addWidget(StatusBar1);

    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    platform::connectGuarded(Timer2, &QTimer::timeout, this, &Tana::Timer2Timer);
    Timer2->start();

    platform::connectGuarded(m_state.wb, &platform::browser::ProxySettingsBrowser::navigateError, this,
                             &Tana::wbNavigateError);

    // What a screen reader says: the corporate box by its caption, the logo by the product's name,
    // and the status line by what it shows.
    m_state.kurumsalbox->setAccessibleName(cxLabel1->text());
    cxLabel1->setBuddy(m_state.kurumsalbox);
    cxImage1->setAccessibleName(platform::applicationTitle());
    StatusBar1->setAccessibleName(StatusBar1->currentMessage());
    platform::connectGuarded(StatusBar1, &QStatusBar::messageChanged, StatusBar1,
                             [this] { StatusBar1->setAccessibleName(StatusBar1->currentMessage()); });

    platform::nameAsDesigned({{S, "S"},
                              {gorus, "gorus"},
                              {cxButton1, "cxButton1"},
                              {cxButton2, "cxButton2"},
                              {cxButton3, "cxButton3"},
                              {cxButton5, "cxButton5"},
                              {cxLabel1, "cxLabel1"},
                              {m_state.kurumsalbox, "kurumsalbox"},
                              {kurumsalbtn, "kurumsalbtn"},
                              {Panel1, "Panel1"},
                              {cxImage1, "cxImage1"},
                              {kucult, "kucult"},
                              {cxButton7, "cxButton7"},
                              {m_state.wb, "wb"},
                              {StatusBar1, "StatusBar1"},
                              {Timer2, "Timer2"}});

    // Designed maximized; both layouts keep the frame on the work area with one fixed size.
    platform::keepOnWorkArea(*this);
    setWindowState(Qt::WindowMaximized);
    FormCreate();
}

void Tana::buildTopPanel()
{
    S = new QWidget(this);
    S->setFixedHeight(90);

    auto *commands = new QWidget(S);
    gorus = commandButton(commands, QStringLiteral("GÖRÜŞMELER"), QStringLiteral(":/icons/gorusmeler.png"), 48,
                          {4, 5, 106, 78});
    cxButton1 = commandButton(commands, QStringLiteral("UZAKTAN DESTEK"), QStringLiteral(":/icons/uzak_destek.png"), 48,
                              {115, 4, 118, 79});
    cxButton2 =
        commandButton(commands, QStringLiteral("AYARLAR"), QStringLiteral(":/icons/ayarlar.png"), 48, {240, 4, 72, 79});
    cxButton3 = commandButton(commands, QStringLiteral("BİZE ULAŞIN"), QStringLiteral(":/icons/bize_ulasin.png"), 48,
                              {319, 4, 87, 79});
    cxButton5 =
        commandButton(commands, QStringLiteral("ÇIKIŞ"), QStringLiteral(":/icons/cikis.png"), 48, {409, 4, 63, 79});

    // The caption spans the address box below it, as designed; fonts wider than the design's are
    // narrowed to keep it clear of the logo panel.
    cxLabel1 = new QLabel(QStringLiteral("Kurumsal Sunucunuz Varsa Lütfen Adresinizi Giriniz"), commands);
    QFont labelFont = cxLabel1->font();
    labelFont.setPointSizeF(10);
    const int labelWidth = 310;
    if (QFontMetrics(labelFont).horizontalAdvance(cxLabel1->text()) > labelWidth)
        labelFont.setStretch(QFont::SemiCondensed);
    while (QFontMetrics(labelFont).horizontalAdvance(cxLabel1->text()) > labelWidth && labelFont.pointSizeF() > 7)
        labelFont.setPointSizeF(labelFont.pointSizeF() - 0.25);
    cxLabel1->setFont(labelFont);
    cxLabel1->setGeometry(478, 4, labelWidth, QFontMetrics(labelFont).height() + 2);

    auto *kurumsalbox = new QLineEdit(commands);
    QFont boxFont = kurumsalbox->font();
    boxFont.setPointSize(10);
    boxFont.setBold(true);
    kurumsalbox->setFont(boxFont);
    kurumsalbox->setGeometry(479, 23, 300, 24);
    m_state.kurumsalbox = kurumsalbox;

    kurumsalbtn = commandButton(commands, QStringLiteral("Kurumsal Giriş Yap"), QStringLiteral(":/icons/kurumsal.png"),
                                32, {616, 51, 163, 32});

    Panel1 = new QWidget(S);
    cxImage1 = new QLabel(Panel1);
    cxImage1->setPixmap(platform::fittedPicture(QStringLiteral(":/icons/logo.png"), {204, 71}, devicePixelRatioF()));
    cxImage1->setGeometry(7, 2, 204, 79);
    kucult = commandButton(Panel1, QStringLiteral("Tam Ekran"), QStringLiteral(":/icons/tam_ekran.png"), 32,
                           {218, 4, 110, 36});
    cxButton7 = commandButton(Panel1, QStringLiteral("Hakkında"), QStringLiteral(":/icons/hakkinda.png"), 32,
                              {218, 44, 110, 36});

    QHBoxLayout *row = makeTopPanelRow(*S, {Panel1, cxImage1, kucult, cxButton7});
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(commands, 1);
    row->addWidget(Panel1);

    platform::connectGuarded(gorus, &QToolButton::clicked, this, &Tana::gorusClick);
    platform::connectGuarded(cxButton1, &QToolButton::clicked, this, &Tana::cxButton1Click);
    platform::connectGuarded(cxButton2, &QToolButton::clicked, this, &Tana::cxButton2Click);
    platform::connectGuarded(cxButton3, &QToolButton::clicked, this, &Tana::cxButton3Click);
    platform::connectGuarded(cxButton5, &QToolButton::clicked, this, &Tana::cxButton5Click);
    platform::connectGuarded(kurumsalbtn, &QToolButton::clicked, this, &Tana::kurumsalbtnClick);
    platform::connectGuarded(kucult, &QToolButton::clicked, this, &Tana::kucultClick);
    platform::connectGuarded(cxButton7, &QToolButton::clicked, this, &Tana::cxButton7Click);
}

void Tana::FormCreate()
{
    m_state.kalansure = 900;
}

void Tana::FormShow()
{
    m_state.yukle.click();
    kucultClick();
}

void Tana::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}

QString Tana::statusText() const
{
    return StatusBar1->currentMessage();
}

void Tana::Timer2Timer()
{
    StatusBar1->showMessage(QStringLiteral("Sunucu: ") + m_state.PANELURL
                            + QStringLiteral("/ ********  Kalan Oturum Süreniz: ") + QString::number(m_state.kalansure)
                            + QStringLiteral(" Saniye *********** (Telvorix Müşteri Paneli © 2014) "));
    --m_state.kalansure;
    if (m_state.kalansure < 0)
        cxButton5Click();
}

void Tana::cxButton5Click()
{
    close();
}

void Tana::cxButton1Click()
{
    platform::shellOpen(QStringLiteral("bin\\uzak_destek.exe"));
}

void Tana::cxButton7Click()
{
    m_hakk().showNonModal();
}

void Tana::cxButton2Click()
{
    m_state.yukle.click();
    m_ayar.showNonModal();
}

void Tana::yukleClick()
{
    settings::yukleClick(m_state, m_ayar);
}

void Tana::proxyayarClick()
{
    panel::proxyayarClick(m_state, m_ayar);
}

void Tana::gorusClick()
{
    panel::gorusClick(m_state, m_ayar);
}

void Tana::kurumsalbtnClick()
{
    panel::kurumsalbtnClick(m_state);
}

void Tana::cxButton3Click()
{
    panel::cxButton3Click(m_state);
}

void Tana::wbNavigateError()
{
    panel::wbNavigateError();
}
