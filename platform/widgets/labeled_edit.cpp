#include "platform/widgets/labeled_edit.h"

#include <QEvent>

namespace platform {

LabeledEdit::LabeledEdit(const QString &captionText, QWidget *parent)
    : QLineEdit(parent), m_caption(new QLabel(captionText, parent))
{
    m_caption->setBuddy(this);
}

void LabeledEdit::place(const QRect &geometry)
{
    setGeometry(geometry);
    m_caption->adjustSize();
    m_caption->move(geometry.left(), geometry.top() - m_caption->height() - 2);
}

void LabeledEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        m_caption->setEnabled(isEnabled());
    QLineEdit::changeEvent(event);
}

} // namespace platform
