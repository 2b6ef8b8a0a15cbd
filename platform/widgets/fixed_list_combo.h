#pragma once
// A drop-down list that holds only a text that is one of its items. A text set from code that
// matches none of them (letter case aside) is refused and the field keeps its text.
#include <QComboBox>

namespace platform {

class FixedListCombo : public QComboBox {
    Q_OBJECT
public:
    FixedListCombo(const QStringList &items, QWidget *parent);
    QString text() const { return currentText(); }
    void setText(const QString &text);
};

} // namespace platform
