/*
 * Builds and runs the box behind a page's alert, confirm and prompt. The three entry points differ
 * in the Kind they pass to run, which puts the dialog together, waits in askNow and returns
 * whether it was accepted. The counters m_asked and m_stopped come from PageQuestions, which
 * resets them when the page moves to another origin.
 */
#include "platform/browser/page_dialogs.h"

#include "platform/browser/page_question.h"
#include "platform/startup/application.h"
#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform::browser {
PageDialogs::PageDialogs(QWebEnginePage &page) : PageQuestions(page) {}

QString PageDialogs::stopCaption()
{
    return QStringLiteral("Bu sayfanın başka iletişim kutusu açmasını engelle");
}

void PageDialogs::alert(const QUrl &origin, const QString &text)
{
    run(Kind::Alert, origin, text, nullptr);
}

bool PageDialogs::confirm(const QUrl &origin, const QString &text)
{
    return run(Kind::Confirm, origin, text, nullptr);
}

bool PageDialogs::prompt(const QUrl &origin, const QString &text, QString &value)
{
    return run(Kind::Prompt, origin, text, &value);
}

// `value` is null except for a prompt, so it may be dereferenced just where the kind is Prompt or
// `edit` is set.
bool PageDialogs::run(Kind kind, const QUrl &origin, const QString &text, QString *value)
{
    QWidget *window = windowOf(&m_page);
    // False reads as "cancelled" for confirm and prompt, and alert ignores it. A page with no
    // visible window gets this answer too, as there is nothing to show the box over.
    if (m_stopped || !window || !window->isVisible())
        return false;

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("pageDialog"));
    dialog.setWindowTitle(applicationTitle());
    dialog.setWindowModality(Qt::NonModal);
    auto *layout = new QVBoxLayout(&dialog);
    auto *from = new QLabel(origin.host().isEmpty() ? originOf(origin) : origin.host(), &dialog);
    QFont bold = from->font();
    bold.setBold(true);
    from->setFont(bold);
    // The texts are shown literally; left to detect the format itself, a QLabel would render
    // markup found in the page's message.
    from->setTextFormat(Qt::PlainText);
    layout->addWidget(from);
    auto *message = new QLabel(text, &dialog);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message);
    QLineEdit *edit = nullptr;
    if (kind == Kind::Prompt) {
        edit = new QLineEdit(*value, &dialog);
        layout->addWidget(edit);
    }
    QCheckBox *stop = nullptr;
    // m_asked counts the earlier dialogs: at 0 the first one gets no check box, at 1 the second
    // one does.
    if (m_asked > 0) {
        stop = new QCheckBox(stopCaption(), &dialog);
        layout->addWidget(stop);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    if (kind != Kind::Alert)
        buttons->addButton(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(widthForTitle(dialog));
    // Counted before the wait, so a move to another origin while the box is open resets the count
    // to 0 and nothing is added to it afterwards.
    ++m_asked;

    // The dialog is the receiver, so the connection ends with it when run returns.
    connect(this, &PageDialogs::ended, &dialog, &QDialog::reject);
    askNow(dialog, window);

    // The check box counts whichever way the dialog ended, by Cancel as well as by Tamam.
    if (stop && stop->isChecked())
        m_stopped = true;
    const bool accepted = dialog.result() == QDialog::Accepted;
    // A rejected prompt leaves the caller's default text untouched.
    if (accepted && edit)
        *value = edit->text();
    return accepted;
}

} // namespace platform::browser
