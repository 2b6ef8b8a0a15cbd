#include "message_box_recorder.h"

#include <QAbstractButton>
#include <QPushButton>

MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = platform::setMessageBoxSeam([this](QMessageBox &box) {
        ShownBox shown;
        shown.caption = box.windowTitle();
        shown.text = box.text();
        shown.icon = box.icon();
        for (QAbstractButton *button : box.buttons())
            shown.buttons << button->text().remove(QLatin1Char('&'));
        shown.okIsDefault =
            box.defaultButton() && static_cast<QAbstractButton *>(box.defaultButton()) == box.button(QMessageBox::Ok);
        shown.okIsEscape = box.escapeButton() && box.escapeButton() == box.button(QMessageBox::Ok);
        shown.applicationModal = box.windowModality() == Qt::ApplicationModal;
        m_boxes.push_back(shown);
        if (m_whileOpen)
            m_whileOpen(shown);
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    platform::setMessageBoxSeam(std::move(m_previous));
}

QStringList MessageBoxRecorder::texts() const
{
    QStringList out;
    for (const ShownBox &box : m_boxes)
        out << box.text;
    return out;
}
