#include "app/top_panel.h"

#include "app/ana_ekran.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int designedPanelWidth = 333;
constexpr int commandsWidth = 1126 - designedPanelWidth; // the commands and the corporate login
constexpr int buttonsFromRight = designedPanelWidth - 218; // "Tam Ekran" and "Hakkında", 110 wide
constexpr int narrowestPanelWidth = buttonsFromRight + 5;
constexpr QRect designedLogo{7, 2, 204, 79};
constexpr double smallestLogo = 0.4; // of its designed size; smaller, it is not drawn

// The top panel's row: the commands' part, stretching, and the logo panel, fitted to the row's width
// before the row is laid out.
class TopPanelRow : public QHBoxLayout {
public:
    explicit TopPanelRow(Tana &ana) : QHBoxLayout(ana.S), m_ana(ana) {}

    void setGeometry(const QRect &rect) override
    {
        if (m_ana.Panel1)
            fit(rect.width());
        QHBoxLayout::setGeometry(rect);
    }

private:
    void fit(int width)
    {
        const int panelWidth = std::clamp(width - commandsWidth, narrowestPanelWidth, designedPanelWidth);
        m_ana.Panel1->setFixedWidth(panelWidth);
        const int buttons = panelWidth - buttonsFromRight;
        m_ana.kucult->move(buttons, m_ana.kucult->y());
        m_ana.cxButton7->move(buttons, m_ana.cxButton7->y());

        const double scale = std::min(1.0, double(buttons - 2 * designedLogo.x()) / designedLogo.width());
        m_ana.cxImage1->setVisible(scale >= smallestLogo);
        m_ana.cxImage1->setScaledContents(scale < 1.0);
        if (scale >= 1.0) {
            m_ana.cxImage1->setGeometry(designedLogo);
            return;
        }
        // The picture alone, smaller, kept in the middle of the logo's designed height.
        const QSize picture = (QSizeF(m_ana.cxImage1->pixmap().deviceIndependentSize()) * scale).toSize();
        m_ana.cxImage1->setGeometry(QRect(QPoint(designedLogo.x(), designedLogo.center().y() - picture.height() / 2), picture));
    }

    Tana &m_ana;
};

} // namespace

QHBoxLayout *makeTopPanelRow(Tana &ana)
{
    return new TopPanelRow(ana);
}
