/*
 * Builds the dialog at fixed pixel positions and turns its controls into stored settings. The
 * automatic check box is the switch: one rule, run at each showing and at each change of the box,
 * opens or locks the typed address and port, and chosenConnectionServer() picks its pair of
 * controls by the same flag. Saving checks the server number first, then writes one file after
 * another and closes. The settings load also fills these controls and presses TAMAM from outside,
 * so the slots run without a user's click too.
 */
#include "settings/ayarlar_ekrani.h"

#include "platform/failure.h"
#include "platform/files/ansi_text.h"
#include "platform/widgets/fixed_list_combo.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/masked_label.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/pictures.h"
#include "settings/settings_files.h"
#include "shared/client_state.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

QFont pixelFont(const QFont &base, int pixels, bool bold)
{
    QFont font = base;
    // Sizes in pixels do not follow the screen's DPI as point sizes do, so the text keeps its
    // proportion to the fixed geometry.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPushButton *pictureButton(const QString &caption, const QString &icon, const QRect &geometry, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setIcon(platform::buttonIcon(icon, button->devicePixelRatioF()));
    button->setIconSize(QSize(48, 48));
    button->setGeometry(geometry);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    // Enter and Escape press neither button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

Tayar::Tayar(shared::ClientState &state, QWidget *parent) : platform::Form(parent), m_state(state)
{
    setWindowTitle(QStringLiteral("Ayarlar"));
    setFixedWindow(Qt::Dialog, {514, 319});
    move(529, 318);
    QFont base = font();
    base.setPixelSize(11);
    // Child widgets inherit the form's font, so 11 pixels holds for every control that is not
    // given a size of its own below.
    setFont(base);

    GroupBox1 = new QGroupBox(QStringLiteral("Telvorix Sunucusu Seçiniz"), this);
    GroupBox1->setGeometry(5, 4, 492, 53);
    pbx = new platform::FixedListCombo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                        QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
                                       GroupBox1);
    pbx->setMaxVisibleItems(20);
    QFont verdana = pixelFont(base, 19, true);
    // The second family stands in where the first is not installed.
    verdana.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    pbx->setFont(verdana);
    pbx->setFrame(false);
    pbx->setStyleSheet(QStringLiteral("QComboBox { background: aqua; }"));
    pbx->setGeometry(8, 17, 68, 30);
    Label1 = new QLabel(QStringLiteral("Örnek : Bağlantı adresiniz  %1 ise  1 seçmelisiniz")
                            .arg(m_state.endpoints.serviceHost(QStringLiteral("1"))),
                        GroupBox1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->move(84, 25);

    oto = new QCheckBox(QStringLiteral("Bağlantı Sunucusunu Otomatik Al (Önerilir)"), this);
    oto->setFont(pixelFont(base, 15, true));
    // The designed width is too narrow for the caption in this system's fonts: never clip it.
    oto->setGeometry(8, 69, qMax(329, oto->sizeHint().width()), 17);
    // Ticked before the signal is connected below, so no slot runs on a half-built dialog. The
    // first settings load finds this flag set and therefore tries the retrieval.
    oto->setChecked(true);

    Label2 = new QLabel(QStringLiteral("Ip Adresi :"), this);
    Label2->setFont(pixelFont(base, 13, true));
    Label2->move(9, 94);
    autoserver = new QLabel(QStringLiteral("0.0.0.0"), this);
    // The address arrives over the network; as plain text it is shown literally, even if it
    // contains markup.
    autoserver->setTextFormat(Qt::PlainText);
    // Values start clear of their captions, whose bold fonts here are wider than designed.
    autoserver->setGeometry(qMax(83, Label2->x() + Label2->sizeHint().width() + 4), 96, 132, 14);
    // A retrieved value keeps its line breaks: one line high, the label shows its first line whole.
    autoserver->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3 = new QLabel(QStringLiteral("Port :"), this);
    Label3->setFont(pixelFont(base, 13, true));
    Label3->move(225, 94);
    autoprport = new QLabel(QStringLiteral("0000"), this);
    autoprport->setTextFormat(Qt::PlainText);
    // The caption's font must be set before its width is asked for. A caption 50 pixels wide moves
    // the value to 225 + 50 + 4 = 279, while one of 36 or less leaves it at 265.
    autoprport->move(qMax(265, Label3->x() + Label3->sizeHint().width() + 4), 96);
    autouser = new QLabel(QStringLiteral("---------"), this);
    autouser->setTextFormat(Qt::PlainText);
    autouser->setGeometry(342, 88, 75, 14);
    autouser->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    autopass = new platform::MaskedLabel(QStringLiteral("000000000000"), this);
    // The designed width is too narrow for the initial caption in this system's fonts: never clip it.
    autopass->setGeometry(343, 104, qMax(72, autopass->sizeHint().width()), 14);

    GroupBox2 = new QGroupBox(QStringLiteral("Bağlantı Sunucusu"), this);
    GroupBox2->setGeometry(6, 123, 491, 75);
    const QFont bold = pixelFont(base, 11, true);
    auto labeledEdit = [&](const QString &caption, const QRect &geometry, const QString &text) {
        auto *edit = new platform::LabeledEdit(caption, GroupBox2);
        edit->caption()->setFont(bold);
        edit->setFont(bold);
        edit->setText(text);
        edit->place(geometry);
        // All four edits start locked, and applyEnablingRule() opens only the address and the
        // port. The settings load can still fill the others, since setText() works on a disabled
        // edit.
        edit->setEnabled(false);
        return edit;
    };
    server = labeledEdit(QStringLiteral("IP Adresi"), QRect(10, 37, 142, 21), QString());
    // The load leaves an edit alone when its file is empty, so 8888 stays as the port until
    // another has been saved.
    prport = labeledEdit(QStringLiteral("Port"), QRect(162, 36, 56, 21), QStringLiteral("8888"));
    user = labeledEdit(QStringLiteral("ProxyUser"), QRect(226, 36, 103, 21), QString());
    pass = labeledEdit(QStringLiteral("Parola"), QRect(338, 36, 119, 21), QString());
    pass->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk.
    pass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    tamam = pictureButton(QStringLiteral("TAMAM"), QStringLiteral(":/icons/tamam.png"), QRect(7, 221, 146, 66), this);
    cxButton2 =
        pictureButton(QStringLiteral("İPTAL"), QStringLiteral(":/icons/iptal.png"), QRect(171, 221, 140, 66), this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    // Rests on the form's bottom edge: 300 + 19 gives the fixed height of 319.
    StatusBar1->setGeometry(0, 300, 514, 19);

    platform::nameAsDesigned({{GroupBox1, "GroupBox1"},
                              {pbx, "pbx"},
                              {Label1, "Label1"},
                              {oto, "oto"},
                              {Label2, "Label2"},
                              {autoserver, "autoserver"},
                              {Label3, "Label3"},
                              {autoprport, "autoprport"},
                              {autouser, "autouser"},
                              {autopass, "autopass"},
                              {GroupBox2, "GroupBox2"},
                              {server, "server"},
                              {prport, "prport"},
                              {user, "user"},
                              {pass, "pass"},
                              {tamam, "tamam"},
                              {cxButton2, "cxButton2"},
                              {StatusBar1, "StatusBar1"}});

    // Unlike clicked, toggled also fires when the settings load changes the box by setChecked(),
    // so the typed fields follow the loaded mode. It stays silent when the state does not change.
    platform::connectGuarded(oto, &QCheckBox::toggled, this, &Tayar::otoClick);
    platform::connectGuarded(tamam, &QPushButton::clicked, this, &Tayar::tamamClick);
    platform::connectGuarded(cxButton2, &QPushButton::clicked, this, &Tayar::cxButton2Click);
}

Tayar::ConnectionServer Tayar::chosenConnectionServer() const
{
    using platform::trim;
    if (oto->isChecked())
        return {trim(autoserver->text()), trim(autoprport->text())};
    return {trim(server->text()), trim(prport->text())};
}

QString Tayar::serverNumber() const
{
    return pbx->text();
}

void Tayar::applyEnablingRule()
{
    const bool manual = !oto->isChecked();
    server->setEnabled(manual);
    prport->setEnabled(manual);
}

void Tayar::FormShow()
{
    applyEnablingRule();
}

bool Tayar::event(QEvent *event)
{
    // The retrieved port's label fits its caption, as the address's fixed-width label does not:
    // at each showing, and whenever a load changes it while the dialog is open (a visible child's
    // new text asks its window for a new layout).
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
        autoprport->adjustSize();
    return platform::Form::event(event);
}

void Tayar::otoClick()
{
    applyEnablingRule();
}

void Tayar::tamamClick()
{
    using platform::trim;
    const QString number = trim(pbx->text());
    // Checked before the first write: without a number no file changes and the dialog stays open.
    if (number.isEmpty()) {
        platform::showMessage(QStringLiteral("Sunucunuzu Seçiniz!"));
        return;
    }
    settings::write(m_state.path, settings::pbx, number);
    // An empty field is skipped, so its file keeps the value saved earlier. The same holds for the
    // port, user and password below.
    if (const QString v = trim(server->text()); !v.isEmpty())
        settings::write(m_state.path, settings::server, v);
    if (const QString v = trim(prport->text()); !v.isEmpty())
        settings::write(m_state.path, settings::prport, v);
    if (const QString v = trim(user->text()); !v.isEmpty())
        settings::write(m_state.path, settings::user, v);
    if (const QString v = trim(pass->text()); !v.isEmpty())
        settings::writePassword(m_state.path, v);
    // The mode is written in both states and comes last. If a write above throws, the files before
    // it are already replaced, the saved mode stays as it was and the dialog is not closed.
    settings::write(m_state.path, settings::oto, oto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    close();
}

void Tayar::cxButton2Click()
{
    close();
}
