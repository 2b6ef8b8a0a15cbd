/*
 * Shows a page's alert, confirm and prompt through one method, run(), which builds the dialog,
 * waits for it in Question::wait() and turns the result into a bool. The policy object counts the
 * dialogs asked and remembers whether the user stopped them; run() consults it before it shows
 * anything.
 */
#include "platform/browser/questions/page_dialogs.h"

#include "platform/browser/questions/question.h"
#include "platform/browser/questions/site_answers.h"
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

namespace platform::browser {
PageDialogs::PageDialogs(QWebEnginePage &page) : m_page(page), m_policy(*new AskingPolicy(page)) {}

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

bool PageDialogs::run(Kind kind, const QUrl &origin, const QString &text, QString *value)
{
    QWidget *window = Question::windowOf(&m_page);
    // Without a visible window, or once stopped, the answer is false at once: a confirm reads it
    // as cancelled, and a prompt's value is left as it came in.
    if (m_policy.stopped() || !window || !window->isVisible())
        return false;

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("pageDialog"));
    dialog.setWindowTitle(applicationTitle());
    auto *layout = new QVBoxLayout(&dialog);
    auto *from = new QLabel(origin.host().isEmpty() ? SiteAnswers::siteOf(origin) : origin.host(), &dialog);
    QFont bold = from->font();
    bold.setBold(true);
    from->setFont(bold);
    // The label would otherwise guess the format and could render markup in the text instead of
    // showing it.
    from->setTextFormat(Qt::PlainText);
    layout->addWidget(from);
    auto *message = new QLabel(text, &dialog);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message);
    dialog.setAccessibleDescription(text);
    QLineEdit *edit = nullptr;
    if (kind == Kind::Prompt) {
        // Only prompt() passes a value, so the pointer is read for this kind alone; the others
        // hand in null.
        edit = new QLineEdit(*value, &dialog);
        layout->addWidget(edit);
    }
    QCheckBox *stop = nullptr;
    // The count is read before asking() below adds this dialog. The first one finds 0 and has no
    // check box, the second finds 1 and has it.
    if (m_policy.asked() > 0) {
        stop = new QCheckBox(stopCaption(), &dialog);
        layout->addWidget(stop);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    if (kind != Kind::Alert)
        buttons->addButton(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(widthForTitle(dialog));
    // Counted before the wait, so a dialog requested while this one is open already finds it in
    // the count.
    m_policy.asking();

    Question::wait(dialog, &m_page);

    // Read after either button and after an end from outside, so a cancelled dialog can stop the
    // later ones too.
    if (stop && stop->isChecked())
        m_policy.stop();
    // The text goes back only on acceptance. An empty text that was accepted gives true with an
    // empty value, which differs from a cancelled prompt.
    const bool accepted = dialog.result() == QDialog::Accepted;
    if (accepted && edit)
        *value = edit->text();
    return accepted;
}

} // namespace platform::browser
