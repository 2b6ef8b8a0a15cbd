#include "about/hakkinda_ekrani.h"

#include "panel/connection_proxy.h"
#include "platform/browser/proxy_settings_browser.h"
#include "platform/failure.h"
#include "platform/startup/application.h"
#include "platform/widgets/pictures.h"
#include "shared/client_state.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const QColor navy(0x00, 0x00, 0x80);
const QColor green(0x00, 0x80, 0x00);

QLabel *caption(const QString &text, const QPoint &at, int pixelHeight, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    label->move(at);
    label->adjustSize();
    return label;
}

QString externalAddressPage(const platform::Endpoints &endpoints)
{
    return QStringLiteral("http://") + endpoints.ipPageHost + QStringLiteral("/get_an_external_ip_address.php");
}

} // namespace

Thakk::Thakk(const shared::ClientState &state, const Tayar &ayar, QWidget *parent)
    : platform::Form(parent), m_state(state), m_ayar(ayar)
{
    setWindowTitle(QStringLiteral("Hakkında"));
    setFixedWindow(Qt::Dialog, {507, 298});
    QFont base = font();
    base.setPixelSize(11);
    setFont(base);

    cxImage1 = new QLabel(this);
    cxImage1->setGeometry(10, 3, 230, 80);
    cxImage1->setPixmap(
        platform::fittedPicture(QStringLiteral(":/icons/logo.png"), cxImage1->size(), devicePixelRatioF()));
    cxImage1->setAlignment(Qt::AlignCenter);
    cxImage1->setAttribute(Qt::WA_TranslucentBackground);
    cxImage1->setCursor(Qt::PointingHandCursor);
    cxImage1->setFocusPolicy(Qt::StrongFocus);
    cxImage1->setAccessibleName(platform::applicationTitle());

    Label1 = caption(QStringLiteral("TELVORIX MÜŞTERİ PANELİ"), {244, 8}, 16, navy, this);
    Label2 = caption(QStringLiteral("VERSİYON"), {245, 30}, 16, navy, this);
    Label3 = caption(QStringLiteral("1.20"), {345, 30}, 16, green, this);
    Label4 = caption(m_state.endpoints.webHost, {248, 56}, 16, navy, this);
    Label5 = caption(QStringLiteral("Kullandığınız Dış Ip Adresiniz"), {11, 94}, 13, QColor(), this);
    Label6 = caption(QStringLiteral("Telvorix Sunucu  Ip Adresiniz :"), {251, 94}, 13, QColor(), this);

    wb2 = new platform::browser::WebBrowser(this);
    wb2->setGeometry(9, 119, 223, 74);
    // No proxy values of its own: the defaults hold and nothing is applied when it is built.
    wb3 = new platform::browser::ProxySettingsBrowser(platform::browser::ProxySettingsGroup{}, this);
    wb3->setGeometry(248, 118, 219, 75);

    Label7 = caption(QStringLiteral("* Güvenlik amacı ile ip adresiniz kayıt altına alınmaktadır."), {6, 210}, 11, navy,
                     this);

    cxButton1 = new QPushButton(QStringLiteral("TAMAM"), this);
    cxButton1->setGeometry(4, 239, 499, 51);
    QFont buttonFont = cxButton1->font();
    buttonFont.setPixelSize(16);
    buttonFont.setBold(true);
    cxButton1->setFont(buttonFont);
    // Neither Enter nor Escape presses it.
    cxButton1->setAutoDefault(false);
    cxButton1->setDefault(false);
    platform::nameAsDesigned({{cxImage1, "cxImage1"},
                              {Label1, "Label1"},
                              {Label2, "Label2"},
                              {Label3, "Label3"},
                              {Label4, "Label4"},
                              {Label5, "Label5"},
                              {Label6, "Label6"},
                              {wb2, "wb2"},
                              {wb3, "wb3"},
                              {Label7, "Label7"},
                              {cxButton1, "cxButton1"}});
    platform::connectGuarded(cxButton1, &QPushButton::clicked, this, &Thakk::cxButton1Click);

    const QList<QWidget *> order = focusOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QList<QWidget *> Thakk::focusOrder() const
{
    return {cxImage1, cxButton1, wb3, wb2};
}

bool Thakk::focusNextPrevChild(bool next)
{
    // The engine makes each view's page widget only when it first loads, and that widget joins the
    // window's focus chain at its end; Tab and Shift+Tab go by the designed order all the same.
    const QList<QWidget *> order = focusOrder();
    const QWidget *focused = focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < order.size() && focused; ++i) {
        if (order[i] == focused || order[i]->isAncestorOf(focused))
            at = i;
    }
    if (at < 0)
        return platform::Form::focusNextPrevChild(next);
    const qsizetype to = (at + (next ? 1 : order.size() - 1)) % order.size();
    order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Thakk::showEvent(QShowEvent *event)
{
    // Centred on the screen at the first showing; later showings leave it where it was.
    if (!m_shownBefore) {
        m_shownBefore = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), frameGeometry().size());
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }
    platform::Form::showEvent(event);
}

void Thakk::FormShow()
{
    const QString page = externalAddressPage(m_state.endpoints);
    wb2->navigate(page);

    panel::applyConnectionServer(*wb3, m_ayar);
    wb3->navigate(page);
}

void Thakk::cxButton1Click()
{
    close();
}
