#include "app/top_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int designedPanelWidth = 333;
constexpr int commandsWidth = 1126 - designedPanelWidth;   // the commands and the corporate login
constexpr int buttonsFromRight = designedPanelWidth - 218; // "Tam Ekran" and "Hakkında", 110 wide
constexpr int narrowestPanelWidth = buttonsFromRight + 5;
constexpr QRect designedLogo{7, 2, 204, 79};
constexpr double smallestLogo = 0.4; // of its designed size; smaller, it is not drawn

// The top panel's row: the commands' part, stretching, and the logo panel, fitted to the row's width
// before the row is laid out.
class TopPanelRow : public QHBoxLayout {
public:
    TopPanelRow(QWidget &S, const LogoPanel &logoPanel) : QHBoxLayout(&S), m_panel(logoPanel) {}

    void setGeometry(const QRect &rect) override
    {
        fit(rect.width());
        QHBoxLayout::setGeometry(rect);
    }

private:
    void fit(int width)
    {
        const int panelWidth = std::clamp(width - commandsWidth, narrowestPanelWidth, designedPanelWidth);
        m_panel.Panel1->setFixedWidth(panelWidth);
        const int buttons = panelWidth - buttonsFromRight;
        m_panel.kucult->move(buttons, m_panel.kucult->y());
        m_panel.cxButton7->move(buttons, m_panel.cxButton7->y());

        const double scale = std::min(1.0, double(buttons - 2 * designedLogo.x()) / designedLogo.width());
        m_panel.cxImage1->setVisible(scale >= smallestLogo);
        m_panel.cxImage1->setScaledContents(scale < 1.0);
        if (scale >= 1.0) {
            m_panel.cxImage1->setGeometry(designedLogo);
            return;
        }
        // The picture alone, smaller, kept in the middle of the logo's designed height.
        const QSize picture = (QSizeF(m_panel.cxImage1->pixmap().deviceIndependentSize()) * scale).toSize();
        m_panel.cxImage1->setGeometry(
            QRect(QPoint(designedLogo.x(), designedLogo.center().y() - picture.height() / 2), picture));
    }

    const LogoPanel m_panel;
};

} // namespace

QHBoxLayout *makeTopPanelRow(QWidget &S, const LogoPanel &logoPanel)
{
    return new TopPanelRow(S, logoPanel);
}
