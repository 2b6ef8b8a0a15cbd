#pragma once
// Answers every message box the code under test shows, and records what it showed.
#include "platform/widgets/message_box.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
    bool okIsDefault = false;
    bool okIsEscape = false;
    bool applicationModal = false;
};

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    // Runs while a box is "open", as the user would act while it is shown.
    void whileOpen(std::function<void(const ShownBox &)> action) { m_whileOpen = std::move(action); }

    const std::vector<ShownBox> &boxes() const { return m_boxes; }
    QStringList texts() const;
    void clear() { m_boxes.clear(); }

private:
    std::vector<ShownBox> m_boxes;
    std::function<void(const ShownBox &)> m_whileOpen;
    platform::MessageBoxSeam m_previous;
};
