#include "platform/widgets/masked_label.h"

#include "platform/files/ansi_text.h"

namespace platform {

MaskedLabel::MaskedLabel(const QString &initialCaption, QWidget *parent) : QLabel(initialCaption, parent)
{
    setTextFormat(Qt::PlainText);
}

void MaskedLabel::setValue(const QString &value)
{
    m_value = value;
    setText(QString(trim(value).size(), QLatin1Char('*')));
}

} // namespace platform
