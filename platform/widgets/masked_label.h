#pragma once
// A label that holds a value and shows one "*" for each character of the trimmed value.
#include <QLabel>

namespace platform {

class MaskedLabel : public QLabel {
    Q_OBJECT
public:
    MaskedLabel(const QString &initialCaption, QWidget *parent);
    void setValue(const QString &value);
    QString value() const { return m_value; }

private:
    QString m_value;
};

} // namespace platform
