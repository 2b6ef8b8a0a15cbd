/*
 * Implements the common form base, a few input and label widgets, and the loading of pictures for
 * the screen's scale. The first Form built is registered as the main window, and other forms name
 * it as their owner when they are shown.
 */
#include "platform/controls.h"

#include "platform/ansi_text.h"
#include "platform/failure.h"
#include "platform/window_owner.h"

#include <QFile>
#include <QShowEvent>

namespace platform {
namespace {
Form *&theMainWindow()
{
    static Form *instance = nullptr;
    return instance;
}
} // namespace

Form::Form(QWidget *parent) : QWidget(parent)
{
    // Later forms do not replace a registered main window. Once it is destroyed the next form
    // constructed takes its place; forms that already exist are not promoted.
    if (!theMainWindow())
        theMainWindow() = this;
}

Form::~Form()
{
    if (theMainWindow() == this)
        theMainWindow() = nullptr;
}

Form *Form::mainWindow()
{
    return theMainWindow();
}

void Form::showNonModal()
{
    // A dialog the user minimized is visible all the same: bringing it to the front restores it.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Form::setFixedWindow(Qt::WindowType type, const QSize &size)
{
    // setWindowFlags() hides a window that is already visible, so a form changed while shown needs
    // another show().
    setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(size);
}

void Form::showEvent(QShowEvent *event)
{
    // Set before the window is mapped, when the window manager reads it; without it the toolkit
    // names its hidden leader window, which the main window can then cover.
    if (Form *main = mainWindow(); main && main != this && !event->spontaneous())
        nameOwner(*this, *main);
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimizing;
    // FormShow() runs only for a show made by the program.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

LabeledEdit::LabeledEdit(const QString &captionText, QWidget *parent)
    : QLineEdit(parent), m_caption(new QLabel(captionText, parent))
{
    m_caption->setBuddy(this);
}

void LabeledEdit::place(const QRect &geometry)
{
    setGeometry(geometry);
    m_caption->adjustSize();
    // The caption's height is right only after adjustSize(). With the edit's top at 40 and a
    // caption 16 high, the caption's top is 40 - 16 - 2 = 22.
    m_caption->move(geometry.left(), geometry.top() - m_caption->height() - 2);
}

void LabeledEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        m_caption->setEnabled(isEnabled());
    QLineEdit::changeEvent(event);
}

MaskedLabel::MaskedLabel(const QString &initialCaption, QWidget *parent) : QLabel(initialCaption, parent)
{
    setTextFormat(Qt::PlainText);
}

void MaskedLabel::setValue(const QString &value)
{
    m_value = value;
    // The label shows one star per character of the trimmed text, so four characters give ****,
    // while m_value keeps the value as it was passed.
    setText(QString(trim(value).size(), QLatin1Char('*')));
}

FixedListCombo::FixedListCombo(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    addItems(items);
    setEditable(false);
    // Adding items to an empty combo selects the first one; -1 leaves it without a choice until
    // one is made.
    setCurrentIndex(-1);
}

void FixedListCombo::setText(const QString &text)
{
    // MatchFixedString ignores case. A text that is not in the list leaves the current choice as
    // it was.
    const int index = findText(text, Qt::MatchFixedString);
    if (index >= 0)
        setCurrentIndex(index);
}

} // namespace platform

namespace platform {

namespace {
QString forRatio(const QString &path, qreal ratio)
{
    QString twice = path;
    twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    return ratio > 1 && QFile::exists(twice) ? twice : path;
}
} // namespace

QIcon buttonIcon(const QString &path, qreal ratio)
{
    return QIcon(forRatio(path, ratio));
}

QPixmap fittedPicture(const QString &path, const QSize &size, qreal ratio)
{
    QPixmap picture(forRatio(path, ratio));
    // At ratio 2 a size of 100x50 allows 200x100 pixels, and setting the ratio afterwards brings
    // the picture back to at most 100x50 in layout units. Other proportions leave one side
    // shorter.
    picture = picture.scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace platform
