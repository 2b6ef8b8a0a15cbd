// The main window on the screens customers have, with the real executable: a 1024 × 768 screen,
// 1280 × 1024 at scale 1.5 (853 wide), 1920 × 1080 at scale 2 (960) and 2560 × 1440 at 2 (1280).
// Its frame covers the work area, no column of the desktop left beside it; the pictures of the top
// panel are on the screen where their controls must be, drawn for the screen's scale; the corporate
// login and "Hakkında" work where the design puts them.
#include "client_session.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

QList<int> numbers(const QByteArray &text)
{
    QList<int> found;
    static const QRegularExpression number(QStringLiteral("\\b\\d+\\b"));
    const QString afterEquals = QString::fromLatin1(text.mid(text.indexOf('=') + 1));
    for (auto it = number.globalMatch(afterEquals); it.hasNext();)
        found << it.next().captured().toInt();
    return found;
}

QString picture(const QString &name)
{
    return QStringLiteral(TELVORIX_SOURCE_DIR "/dist/icons/") + name;
}

// The picture as it must appear at `scale`, `size` pixels at scale 1: from the twice-as-large
// version above scale 1, or, to tell blur, from the 1x one enlarged.
QImage expected(const QString &name, QSize size, double scale, bool fromTwice)
{
    QImage source(picture(fromTwice ? name + QStringLiteral("@2x.png") : name + QStringLiteral(".png")));
    return source.convertToFormat(QImage::Format_ARGB32)
        .scaled(QSize(qRound(size.width() * scale), qRound(size.height() * scale)), Qt::KeepAspectRatio,
                Qt::SmoothTransformation);
}

// The smallest mean difference per channel between the picture's opaque pixels and the screen's
// pixels of `area` (RGB bytes), over every place of the picture inside the area.
double bestMatch(const QByteArray &screen, QSize area, const QImage &image)
{
    double best = std::numeric_limits<double>::max();
    for (int oy = 0; oy + image.height() <= area.height(); ++oy)
        for (int ox = 0; ox + image.width() <= area.width(); ++ox) {
            qint64 sum = 0;
            qint64 count = 0;
            for (int y = 0; y < image.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                const char *row = screen.constData() + (qint64(oy + y) * area.width() + ox) * 3;
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(line[x]) != 255)
                        continue;
                    const auto *p = reinterpret_cast<const uchar *>(row + x * 3);
                    sum += qAbs(p[0] - qRed(line[x])) + qAbs(p[1] - qGreen(line[x])) + qAbs(p[2] - qBlue(line[x]));
                    count += 3;
                }
            }
            if (count)
                best = std::min(best, double(sum) / count);
        }
    return best;
}

} // namespace

class TestE2eScreens : public QObject {
    Q_OBJECT

private slots:
    void mainWindowOnEachScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("scale");
        QTest::newRow("1024x768") << QSize(1024, 768) << 1.0;
        QTest::newRow("1280x1024 at 1.5") << QSize(1280, 1024) << 1.5;
        QTest::newRow("1920x1080 at 2") << QSize(1920, 1080) << 2.0;
        QTest::newRow("2560x1440 at 2") << QSize(2560, 1440) << 2.0;
    }
    void mainWindowOnEachScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(double, scale);
        ClientSession session(ClientSession::demoSettings(), {screen, scale});
        Desktop &desktop = session.desktop();
        QVERIFY2(session.waitForMainWindow(), session.clientErrors().right(2000).constData());
        // The start-up's layout change may give the window a new native window: look it up afresh.
        QTest::qSleep(1000);
        const auto ana = [&] { return session.waitForMainWindow(10000); };

        // The window's client area is the work area less the frame the window manager announces, to
        // the screen's pixel at scale 1, and within one of them where the scaled pixels fall between.
        const QList<int> area =
            numbers(desktop.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
        QVERIFY(area.size() >= 4);
        const QRect workArea(area[0], area[1], area[2], area[3]);
        QList<int> extents;
        QVERIFY(session.waitFor(
            [&] {
                extents = numbers(desktop.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(ana()),
                                                                        QStringLiteral("_NET_FRAME_EXTENTS")}));
                return extents.size() == 4;
            },
            10000));
        const QRect covered = workArea.marginsRemoved(QMargins(extents[0], extents[2], extents[1], extents[3]));
        const int slack = int(std::ceil(scale)) - 1;
        QRect window;
        QVERIFY2(session.waitFor(
                     [&] {
                         window = desktop.geometry(ana());
                         return window.contains(covered)
                                && covered.marginsAdded(QMargins(slack, slack, slack, slack)).contains(window);
                     },
                     10000),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4")
                                .arg(window.x())
                                .arg(window.y())
                                .arg(window.width())
                                .arg(window.height())));
        // Nothing of the desktop's black beside it.
        for (const int x : {workArea.left(), workArea.right()})
            QVERIFY2(desktop.pixel(QPoint(x, workArea.center().y())) != 0, qPrintable(QString::number(x)));

        // The pictures where their controls are, as sharp as the screen's scale allows.
        const int width = qRound(window.width() / scale); // in the client's pixels
        const auto onScreen = [&](const QRect &r) {
            return QRect(window.x() + qRound(r.x() * scale), window.y() + qRound(r.y() * scale),
                         qRound(r.width() * scale), qRound(r.height() * scale));
        };
        struct Shown {
            const char *control;
            QString picture;
            QSize size;
            QRect place; // the control's, in the client's pixels
        };
        QList<Shown> shown{{"gorus", QStringLiteral("gorusmeler"), {48, 48}, {4, 5, 106, 78}},
                           {"kurumsalbtn", QStringLiteral("kurumsal"), {32, 32}, {616, 51, 163, 32}},
                           {"kucult", QStringLiteral("tam_ekran"), {32, 32}, {width - 115, 4, 110, 36}},
                           {"cxButton7", QStringLiteral("hakkinda"), {32, 32}, {width - 115, 44, 110, 36}}};
        if (width >= 1126)
            shown.append({"cxImage1", QStringLiteral("logo"), {204, 71}, {width - 333 + 7, 2, 204, 79}});
        for (const Shown &s : shown) {
            const QRect place = onScreen(s.place);
            QVERIFY2(QRect(QPoint(0, 0), screen).contains(place) && window.contains(place), s.control);
            const QByteArray pixels = desktop.grab(place);
            QCOMPARE(pixels.size(), qsizetype(place.width()) * place.height() * 3);
            // A button lower than its picture and its frame (the 32-pixel ones) draws the picture a
            // little smaller.
            const auto match = [&](bool fromTwice) {
                double best = std::numeric_limits<double>::max();
                for (int smaller = 0; smaller <= (s.size.height() == 32 ? 8 : 0); ++smaller)
                    best = std::min(best,
                                    bestMatch(pixels, place.size(),
                                              expected(s.picture, s.size - QSize(smaller, smaller), scale, fromTwice)));
                return best;
            };
            const double drawn = match(scale > 1);
            QVERIFY2(drawn < 8, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(s.control)).arg(drawn)));
            if (scale > 1) {
                const double enlarged = match(false);
                QVERIFY2(drawn * 2 < enlarged, qPrintable(QStringLiteral("%1: %2 against %3 enlarged")
                                                              .arg(QLatin1String(s.control))
                                                              .arg(drawn)
                                                              .arg(enlarged)));
            }
            qInfo("%s: %.2f", s.control, drawn);
        }

        // The corporate login where the design has it, and "Hakkında" at the right edge.
        const auto at = [&](QPoint p) { return QPoint(qRound(p.x() * scale), qRound(p.y() * scale)); };
        desktop.click(ana(), at(designed::kurumsalbox));
        desktop.type(QStringLiteral("kurumsal.telvorix.test"));
        desktop.click(ana(), at(designed::kurumsalbtn));
        QVERIFY2(
            session.waitFor(
                [&] { return session.proxyRequestLines().contains("GET http://kurumsal.telvorix.test/ HTTP/1.1"); },
                20000),
            session.proxyRequestLines().join('\n').constData());
        desktop.click(ana(), at(designed::cxButton7(width)));
        QVERIFY(desktop.waitForWindow(QStringLiteral("^Hakkında$"), {}, 15000));
    }
};

QTEST_GUILESS_MAIN(TestE2eScreens)
#include "tst_e2e_screens.moc"
