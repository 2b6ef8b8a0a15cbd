#pragma once
// A single-line edit with its caption above it; disabling the edit greys the caption too.
#include <QLabel>
#include <QLineEdit>

namespace platform {

class LabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    LabeledEdit(const QString &caption, QWidget *parent);
    QLabel *caption() const { return m_caption; }
    // Places the edit at `geometry` and its caption right above it.
    void place(const QRect &geometry);

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_caption;
};

} // namespace platform
