/*
 * Shows a small frame over a view with its zoom level and three buttons, and hides it by a timer.
 * The frame is a child of the view and is found again by its object name, so show() reuses it. The
 * buttons call stepZoom and setZoom, which lead back to show() and so update the label. An event
 * filter on the view keeps the frame in its corner.
 */
#include "platform/browser/page_tools/zoom_indicator.h"

#include "platform/browser/page_tools/zoom.h"
#include "platform/failure.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <cmath>

namespace platform::browser {
namespace {

constexpr int shownMs = 2500;

QToolButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    // Without a focus policy, a click on a button leaves the keyboard focus on the page.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

QString zoomText(double factor)
{
    // Rounds to whole percent: 1/3 gives 33.33 and reads "%33".
    return QStringLiteral("%") + QString::number(std::lround(factor * 100));
}

void ZoomIndicator::show(QWebEngineView &view)
{
    auto *indicator = view.findChild<ZoomIndicator *>(QStringLiteral("zoomIndicator"), Qt::FindDirectChildrenOnly);
    if (!indicator)
        indicator = new ZoomIndicator(view);
    // refresh() comes before place(), because the text can change the frame's width and the
    // position is worked out from that width.
    indicator->refresh();
    indicator->place();
    // The qualification is needed: the static show() of this class hides the one inherited from
    // QWidget.
    indicator->QWidget::show();
    indicator->raise();
    indicator->m_hide->start();
}

ZoomIndicator::ZoomIndicator(QWebEngineView &view)
    : QFrame(&view), m_view(view), m_level(new QLabel(this)), m_hide(new QTimer(this))
{
    // Must stay the name that show() searches for; otherwise each call would make another frame.
    setObjectName(QStringLiteral("zoomIndicator"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    m_level->setObjectName(QStringLiteral("zoomLevel"));
    // Reserves room for more digits than the top level "%500" has, so the buttons stay put when
    // "%90" becomes "%100".
    m_level->setMinimumWidth(m_level->fontMetrics().horizontalAdvance(QStringLiteral("%5000")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(m_level);
    QToolButton *out = button(QStringLiteral("−"), "zoomOut", this);
    QToolButton *in = button(QStringLiteral("+"), "zoomIn", this);
    QToolButton *reset = button(QStringLiteral("Sıfırla"), "zoomReset", this);
    out->setAccessibleName(QStringLiteral("Uzaklaştır"));
    in->setAccessibleName(QStringLiteral("Yakınlaştır"));
    layout->addWidget(out);
    layout->addWidget(in);
    layout->addWidget(reset);
    platform::connectGuarded(out, &QToolButton::clicked, this, [this] { stepZoom(m_view, -1); });
    platform::connectGuarded(in, &QToolButton::clicked, this, [this] { stepZoom(m_view, +1); });
    platform::connectGuarded(reset, &QToolButton::clicked, this, [this] { setZoom(m_view, 1.0); });
    m_hide->setSingleShot(true);
    m_hide->setInterval(shownMs);
    connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
    view.installEventFilter(this);
}

void ZoomIndicator::refresh()
{
    m_level->setText(zoomText(m_view.zoomFactor()));
    adjustSize();
}

void ZoomIndicator::place()
{
    // Keeps 8 pixels from the right and top edges: a view 800 wide and a frame 200 wide give x =
    // 592. In a view too narrow for that, x stays at 0.
    move(std::max(0, m_view.width() - width() - 8), 8);
}

bool ZoomIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_view && event->type() == QEvent::Resize)
        place();
    // The base class returns false, so the view still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void ZoomIndicator::enterEvent(QEnterEvent *event)
{
    m_hide->stop();
    QFrame::enterEvent(event);
}

void ZoomIndicator::leaveEvent(QEvent *event)
{
    m_hide->start();
    QFrame::leaveEvent(event);
}

} // namespace platform::browser
