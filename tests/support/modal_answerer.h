#pragma once
// Answers the modal dialogs a test expects, as a user would while they are open: every few
// milliseconds it looks for the active modal window of the given type and object name.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

template <class Dialog>
class ModalAnswerer {
public:
    ModalAnswerer(const QString &objectName, std::function<void(Dialog &)> answer)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, objectName, answer] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != objectName || dialog == m_last)
                return;
            m_last = dialog;
            ++m_answered;
            answer(*dialog);
        });
        m_timer.start();
    }

    int answered() const { return m_answered; }

private:
    QTimer m_timer;
    QPointer<Dialog> m_last;
    int m_answered = 0;
};
