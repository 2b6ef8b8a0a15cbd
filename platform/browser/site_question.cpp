/*
 * Asks the user to allow or refuse a request in a non-modal dialog that belongs to the page's
 * window, and calls back once. Every way out leads through answer(): the buttons and the close box
 * by way of done(), end() and the destructor directly. Whichever comes first takes the callback
 * out of m_answer, and the later ones find it empty and do nothing.
 */
#include "platform/browser/site_question.h"

#include "platform/desktop/window_owner.h"
#include "platform/startup/application.h"
#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::browser {

SiteQuestion::SiteQuestion(QWidget &window, const QString &text, const QString &allowCaption,
                           const QString &refuseCaption, bool canRemember, Answer answer)
    : QDialog(&window), m_answer(std::move(answer))
{
    setObjectName(QStringLiteral("siteQuestion"));
    // The dialog deletes itself when closed, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(applicationTitle());
    setWindowModality(Qt::NonModal);
    auto *layout = new QVBoxLayout(this);
    auto *message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("question"));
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
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(std::max(widthForTitle(*this), 380));
}

SiteQuestion::~SiteQuestion()
{
    // Matters when the parent window is destroyed with the question still open; after a button or
    // end() the callback is already spent.
    answer(false, false);
}

void SiteQuestion::ask()
{
    // The parent is never null here, since the constructor takes the window by reference.
    nameOwner(*this, *parentWidget());
    show();
    raise();
    activateWindow();
}

void SiteQuestion::end()
{
    // Must come before close(), which on a visible dialog goes through reject() to done() and
    // would report the refusal as the user's own.
    answer(false, false);
    close();
}

void SiteQuestion::done(int result)
{
    // Buttons, Esc and the close box all arrive here, so each counts as the user's answer, and
    // anything but Accepted is a refusal.
    answer(result == QDialog::Accepted, true);
    QDialog::done(result);
}

void SiteQuestion::answer(bool allowed, bool byUser)
{
    if (!m_answer)
        return;
    // m_answer is emptied before the call, so a callback that calls end() cannot be run a second
    // time. The local copy keeps what the callback captured alive until it returns.
    const Answer answer = std::exchange(m_answer, nullptr);
    // Only the user's own answer is remembered; a question that ended unanswered asks again later.
    answer(allowed, byUser && m_remember && m_remember->isChecked(), byUser);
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
