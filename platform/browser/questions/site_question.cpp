/*
 * Builds a dialog that allows or refuses a site's request and hands it to Question, which shows it
 * and reports how it ended. The static ask() is the only way in, as the constructor is private. A
 * lambda turns the dialog's result into the three values the caller expects. Question deletes the
 * dialog once answered, so the returned pointer must not be used after that.
 */
#include "platform/browser/questions/site_question.h"

#include "platform/browser/questions/question.h"

#include "platform/startup/application.h"
#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::browser {

SiteQuestion::SiteQuestion(const QString &text, const QString &allowCaption, const QString &refuseCaption,
                           bool canRemember)
{
    setObjectName(QStringLiteral("siteQuestion"));
    setWindowTitle(applicationTitle());
    setAccessibleDescription(text);
    auto *layout = new QVBoxLayout(this);
    auto *message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("question"));
    // Markup inside the text is shown as typed instead of being rendered.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    layout->addWidget(message);
    if (canRemember) {
        m_remember = new QCheckBox(rememberCaption(), this);
        layout->addWidget(m_remember);
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *allow = buttons->addButton(allowCaption, QDialogButtonBox::AcceptRole);
    allow->setObjectName(QStringLiteral("allow"));
    QPushButton *refuse = buttons->addButton(refuseCaption, QDialogButtonBox::RejectRole);
    refuse->setObjectName(QStringLiteral("refuse"));
    // Return refuses: a key typed into the page when the question comes up grants nothing.
    refuse->setDefault(true);
    // The roles given above decide the signal: a click on allow emits accepted, one on refuse
    // emits rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The larger width wins: a title needing 300 still gives 380, one needing 450 gives 450.
    setMinimumWidth(std::max(widthForTitle(*this), 380));
}

SiteQuestion *SiteQuestion::ask(QWebEnginePage &page, const QString &text, const QString &allowCaption,
                                const QString &refuseCaption, bool canRemember, Answer answer)
{
    // Checked before anything is built. On null the callback is not called, so the caller has to
    // settle the site's request itself.
    QWidget *window = Question::windowOf(&page);
    if (!window || !window->isVisible())
        return nullptr;
    auto *question = new SiteQuestion(text, allowCaption, refuseCaption, canRemember);
    // byUser is tested before the check box because the dialog may already be going when the
    // question ends unanswered. Allow with the box ticked gives (true, true, true); an unanswered
    // end gives (false, false, false).
    Question::ask(question, &page, [question, answer = std::move(answer)](int result, bool byUser) {
        // Only the user's own answer is remembered; a question that ended unanswered asks again later.
        answer(result == QDialog::Accepted, byUser && question->m_remember && question->m_remember->isChecked(),
               byUser);
    });
    return question;
}

void SiteQuestion::withdraw()
{
    Question::withdraw(*this);
}

QString SiteQuestion::allowCaption()
{
    return QStringLiteral("İzin ver");
}

QString SiteQuestion::refuseCaption()
{
    return QStringLiteral("Engelle");
}

QString SiteQuestion::rememberCaption()
{
    return QStringLiteral("Bu site için yanıtımı hatırla");
}

} // namespace platform::browser
