#include "platform/widgets/fixed_list_combo.h"

namespace platform {

FixedListCombo::FixedListCombo(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    addItems(items);
    setEditable(false);
    setCurrentIndex(-1);
}

void FixedListCombo::setText(const QString &text)
{
    const int index = findText(text, Qt::MatchFixedString);
    if (index >= 0)
        setCurrentIndex(index);
}

} // namespace platform
