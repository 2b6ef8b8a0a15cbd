#include "app/ana_ekran.h"

#include "about/hakkinda_ekrani.h"
#include "app/top_panel.h"
#include "panel/connection_proxy.h"
#include "panel/panel_commands.h"
#include "platform/browser/browser.h"
#include "platform/failure.h"
#include "platform/shell.h"
#include "platform/work_area.h"
#include "settings/ayarlar_ekrani.h"
#include "settings/settings_load.h"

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

Tana::Tana(const platform::Endpoints &endpoints, QWidget *parent) : platform::Form(parent), m_endpoints(endpoints)
{
    setWindowTitle(QStringLiteral("Telvorix Müşteri Paneli"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/telvorix.png")));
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
    stored.Address = m_endpoints.defaultProxyHost;
    stored.Port = m_endpoints.defaultProxyPort;
    stored.AutoLoadProxy = true;
    wb = new platform::browser::EmbeddedBrowser(stored, this);
    layout->addWidget(wb, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(19);
    StatusBar1->showMessage(QStringLiteral("Telvorix 2014"));
    layout->addWidget(StatusBar1);

    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { platform::guarded([this] { Timer2Timer(); }); });
    Timer2->start();

    connect(wb, &platform::browser::EmbeddedBrowser::navigateError, this,
            [this] { platform::guarded([this] { wbNavigateError(); }); });

    // Designed maximized; both layouts keep the frame on the work area with one fixed size.
    platform::keepOnWorkArea(*this);
    setWindowState(Qt::WindowMaximized);
    FormCreate();
}

void Tana::buildTopPanel()
{
    S = new QWidget(this);
    S->setObjectName(QStringLiteral("S"));
    S->setFixedHeight(90);
    QHBoxLayout *row = makeTopPanelRow(*this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *commands = new QWidget(S);
    row->addWidget(commands, 1);
    gorus = commandButton(commands, QStringLiteral("GÖRÜŞMELER"), QStringLiteral(":/icons/gorusmeler.png"), 48, {4, 5, 106, 78});
    cxButton1 = commandButton(commands, QStringLiteral("UZAKTAN DESTEK"), QStringLiteral(":/icons/uzak_destek.png"), 48, {115, 4, 118, 79});
    cxButton2 = commandButton(commands, QStringLiteral("AYARLAR"), QStringLiteral(":/icons/ayarlar.png"), 48, {240, 4, 72, 79});
    cxButton3 = commandButton(commands, QStringLiteral("BİZE ULAŞIN"), QStringLiteral(":/icons/bize_ulasin.png"), 48, {319, 4, 87, 79});
    cxButton5 = commandButton(commands, QStringLiteral("ÇIKIŞ"), QStringLiteral(":/icons/cikis.png"), 48, {409, 4, 63, 79});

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

    kurumsalbox = new QLineEdit(commands);
    QFont boxFont = kurumsalbox->font();
    boxFont.setPointSize(10);
    boxFont.setBold(true);
    kurumsalbox->setFont(boxFont);
    kurumsalbox->setGeometry(479, 23, 300, 24);

    kurumsalbtn = commandButton(commands, QStringLiteral("Kurumsal Giriş Yap"), QStringLiteral(":/icons/kurumsal.png"), 32, {616, 51, 163, 32});

    PANELURL = new QLineEdit(commands);
    PANELURL->hide();

    Panel1 = new QWidget(S);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    row->addWidget(Panel1);
    cxImage1 = new QLabel(Panel1);
    cxImage1->setPixmap(platform::fittedPicture(QStringLiteral(":/icons/logo.png"), {204, 71}, devicePixelRatioF()));
    cxImage1->setGeometry(7, 2, 204, 79);
    kucult = commandButton(Panel1, QStringLiteral("Tam Ekran"), QStringLiteral(":/icons/tam_ekran.png"), 32, {218, 4, 110, 36});
    cxButton7 = commandButton(Panel1, QStringLiteral("Hakkında"), QStringLiteral(":/icons/hakkinda.png"), 32, {218, 44, 110, 36});

    const auto bind = [this](QToolButton *button, void (Tana::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(gorus, &Tana::gorusClick);
    bind(cxButton1, &Tana::cxButton1Click);
    bind(cxButton2, &Tana::cxButton2Click);
    bind(cxButton3, &Tana::cxButton3Click);
    bind(cxButton5, &Tana::cxButton5Click);
    bind(kurumsalbtn, &Tana::kurumsalbtnClick);
    bind(kucult, &Tana::kucultClick);
    bind(cxButton7, &Tana::cxButton7Click);
}

void Tana::attach(Tayar &settingsDialog, Thakk &aboutDialog)
{
    m_ayar = &settingsDialog;
    m_hakk = &aboutDialog;
}

void Tana::FormCreate()
{
    kalansure = 900;
}

void Tana::FormShow()
{
    yukle.click();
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
    StatusBar1->showMessage(QStringLiteral("Sunucu: ") + PANELURL->text()
                            + QStringLiteral("/ ********  Kalan Oturum Süreniz: ") + QString::number(kalansure)
                            + QStringLiteral(" Saniye *********** (Telvorix Müşteri Paneli © 2014) "));
    --kalansure;
    if (kalansure < 0)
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
    m_hakk->showNonModal();
}

void Tana::cxButton2Click()
{
    yukle.click();
    m_ayar->showNonModal();
}

void Tana::yukleClick()
{
    settings::yukleClick(*this, *m_ayar);
}

void Tana::proxyayarClick()
{
    panel::proxyayarClick(*this, *m_ayar);
}

void Tana::gorusClick()
{
    panel::gorusClick(*this, *m_ayar);
}

void Tana::kurumsalbtnClick()
{
    panel::kurumsalbtnClick(*this);
}

void Tana::cxButton3Click()
{
    panel::cxButton3Click(*this);
}

void Tana::wbNavigateError()
{
    panel::wbNavigateError();
}
