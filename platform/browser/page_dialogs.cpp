#include "platform/browser/page_dialogs.h"

#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/window_owner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform::browser {
namespace {

QString originOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}

// A window deleted when closed (a page's window of its own) is not closed under its page's open
// dialog: the dialog ends first, then the window closes. Other windows close at once; the main
// window's closing ends the client, and with it the dialog's loop.
class CloseAfterDialog : public QObject {
public:
    CloseAfterDialog(QWidget &window, QDialog &dialog) : m_window(&window), m_dialog(dialog)
    {
        if (window.testAttribute(Qt::WA_DeleteOnClose))
            window.installEventFilter(this);
    }
    ~CloseAfterDialog() override
    {
        if (m_window && m_closeAsked)
            QMetaObject::invokeMethod(m_window, &QWidget::close, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        m_closeAsked = true;
        m_dialog.reject();
        return true;
    }

private:
    QPointer<QWidget> m_window;
    QDialog &m_dialog;
    bool m_closeAsked = false;
};

} // namespace

PageDialogs::PageDialogs(QWebEnginePage &page) : m_page(page)
{
    connect(&page, &QWebEnginePage::loadStarted, this, &PageDialogs::ended);
    connect(&page, &QWebEnginePage::renderProcessTerminated, this, &PageDialogs::ended);
    connect(&page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (originOf(url) == m_origin)
            return;
        m_origin = originOf(url);
        m_shown = 0;
        m_stopped = false;
    });
}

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
    QWebEngineView *view = QWebEngineView::forPage(&m_page);
    QWidget *window = view ? view->window() : nullptr;
    if (m_stopped || !window || !window->isVisible())
        return false;

    QDialog dialog;
    dialog.setWindowTitle(applicationTitle());
    dialog.setWindowModality(Qt::NonModal);
    auto *layout = new QVBoxLayout(&dialog);
    auto *from = new QLabel(origin.host().isEmpty() ? originOf(origin) : origin.host(), &dialog);
    QFont bold = from->font();
    bold.setBold(true);
    from->setFont(bold);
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
    if (m_shown > 0) {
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
    ++m_shown;

    nameOwner(dialog, *window);
    const CloseAfterDialog closing(*window, dialog);
    QEventLoop loop;
    connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(this, &PageDialogs::ended, &dialog, &QDialog::reject);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // Returns at the answer, or at once when the application has been told to end.
    loop.exec();

    if (stop && stop->isChecked())
        m_stopped = true;
    const bool accepted = dialog.result() == QDialog::Accepted;
    if (accepted && edit)
        *value = edit->text();
    return accepted;
}

} // namespace platform::browser
