#pragma once
// The settings dialog `ayar`. Its controls are the one place where the connection settings live
// while the client runs: the other windows read and write them here.
#include "platform/controls.h"
#include "platform/endpoints.h"
#include "platform/text_file.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;

class Tayar : public platform::Form {
    Q_OBJECT
public:
    // `path` is the main window's settings-file buffer, through which TAMAM saves.
    Tayar(const platform::Endpoints &endpoints, platform::TextBuffer &path, QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    platform::FixedListCombo *pbx;
    QLabel *Label1;
    QCheckBox *oto;
    QLabel *Label2;
    QLabel *autoserver;
    QLabel *Label3;
    QLabel *autoprport;
    QLabel *autouser;
    platform::MaskedLabel *autopass;
    QGroupBox *GroupBox2;
    platform::LabeledEdit *server;
    platform::LabeledEdit *prport;
    platform::LabeledEdit *user;
    platform::LabeledEdit *pass;
    QPushButton *tamam;
    QPushButton *cxButton2;
    QStatusBar *StatusBar1;

    void otoClick();
    void tamamClick();
    void cxButton2Click();

protected:
    void FormShow() override;
    bool event(QEvent *event) override;

private:
    void applyEnablingRule();

    platform::TextBuffer &m_path;
};
