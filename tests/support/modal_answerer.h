#pragma once
// Answers the dialogs a test expects, as a user would while they are open: every few milliseconds
// it looks for a shown window of the given type and object name, modal or not (the questions of a
// page's window are not modal).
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
            Dialog *dialog = shown(objectName);
            if (!dialog || dialog == m_last)
                return;
            m_last = dialog;
            ++m_answered;
            answer(*dialog);
        });
        m_timer.start();
    }

    int answered() const { return m_answered; }

private:
    static Dialog *shown(const QString &objectName)
    {
        if (auto *modal = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            modal && modal->objectName() == objectName)
            return modal;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows)
            if (auto *dialog = qobject_cast<Dialog *>(window);
                dialog && dialog->objectName() == objectName && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    QTimer m_timer;
    QPointer<Dialog> m_last;
    int m_answered = 0;
};
