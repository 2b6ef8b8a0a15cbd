#pragma once
// The right end of the main window's top panel at the window's width. From the designed width
// (1126) up it is as designed: the logo panel `Panel1`, 333 wide, right-aligned, the logo at its
// full size. A narrower window keeps every command and the corporate login in their designed
// places and takes the room from the logo panel: the logo gives way first (drawn smaller, then not
// at all), "Tam Ekran" and "Hakkında" stay whole at the right edge.
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

// The logo panel and what it holds: the logo and the two buttons at its right edge.
struct LogoPanel {
    QWidget *Panel1;
    QLabel *cxImage1;
    QToolButton *kucult;
    QToolButton *cxButton7;
};

// The layout of the top panel `S`: the commands' part, then the logo panel, which follows the
// panel's width.
QHBoxLayout *makeTopPanelRow(QWidget &S, const LogoPanel &logoPanel);
