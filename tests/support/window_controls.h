#pragma once
// The windows' controls as tests and tools reach them: each found by the name its design gives it
// (its object name), since the windows keep their controls to themselves. A control that is not
// there ends the run.
#include "about/hakkinda_ekrani.h"
#include "app/ana_ekran.h"
#include "platform/browser/proxy_settings_browser.h"
#include "platform/widgets/fixed_list_combo.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/masked_label.h"
#include "settings/ayarlar_ekrani.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace controls {

template <class Control>
Control *named(const QObject &window, const char *name)
{
    auto *control = window.findChild<Control *>(QLatin1String(name));
    if (!control)
        qFatal("%s has no %s named %s", window.metaObject()->className(), Control::staticMetaObject.className(), name);
    return control;
}

#define TELVORIX_CONTROL(Window, Type, name)                                                                           \
    inline Type *name(const Window &window)                                                                            \
    {                                                                                                                  \
        return named<Type>(window, #name);                                                                             \
    }

TELVORIX_CONTROL(Tana, QWidget, S)
TELVORIX_CONTROL(Tana, QToolButton, gorus)
TELVORIX_CONTROL(Tana, QToolButton, cxButton1)
TELVORIX_CONTROL(Tana, QToolButton, cxButton2)
TELVORIX_CONTROL(Tana, QToolButton, cxButton3)
TELVORIX_CONTROL(Tana, QToolButton, cxButton5)
TELVORIX_CONTROL(Tana, QLabel, cxLabel1)
TELVORIX_CONTROL(Tana, QToolButton, kurumsalbtn)
TELVORIX_CONTROL(Tana, QWidget, Panel1)
TELVORIX_CONTROL(Tana, QLabel, cxImage1)
TELVORIX_CONTROL(Tana, QToolButton, kucult)
TELVORIX_CONTROL(Tana, QToolButton, cxButton7)
TELVORIX_CONTROL(Tana, QStatusBar, StatusBar1)
TELVORIX_CONTROL(Tana, QTimer, Timer2)

TELVORIX_CONTROL(Tayar, QGroupBox, GroupBox1)
TELVORIX_CONTROL(Tayar, platform::FixedListCombo, pbx)
TELVORIX_CONTROL(Tayar, QLabel, Label1)
TELVORIX_CONTROL(Tayar, QCheckBox, oto)
TELVORIX_CONTROL(Tayar, QLabel, Label2)
TELVORIX_CONTROL(Tayar, QLabel, autoserver)
TELVORIX_CONTROL(Tayar, QLabel, Label3)
TELVORIX_CONTROL(Tayar, QLabel, autoprport)
TELVORIX_CONTROL(Tayar, QLabel, autouser)
TELVORIX_CONTROL(Tayar, platform::MaskedLabel, autopass)
TELVORIX_CONTROL(Tayar, QGroupBox, GroupBox2)
TELVORIX_CONTROL(Tayar, platform::LabeledEdit, server)
TELVORIX_CONTROL(Tayar, platform::LabeledEdit, prport)
TELVORIX_CONTROL(Tayar, platform::LabeledEdit, user)
TELVORIX_CONTROL(Tayar, platform::LabeledEdit, pass)
TELVORIX_CONTROL(Tayar, QPushButton, tamam)
TELVORIX_CONTROL(Tayar, QPushButton, cxButton2)
TELVORIX_CONTROL(Tayar, QStatusBar, StatusBar1)

TELVORIX_CONTROL(Thakk, QLabel, cxImage1)
TELVORIX_CONTROL(Thakk, QLabel, Label1)
TELVORIX_CONTROL(Thakk, QLabel, Label2)
TELVORIX_CONTROL(Thakk, QLabel, Label3)
TELVORIX_CONTROL(Thakk, QLabel, Label4)
TELVORIX_CONTROL(Thakk, QLabel, Label5)
TELVORIX_CONTROL(Thakk, QLabel, Label6)
TELVORIX_CONTROL(Thakk, platform::browser::WebBrowser, wb2)
TELVORIX_CONTROL(Thakk, platform::browser::ProxySettingsBrowser, wb3)
TELVORIX_CONTROL(Thakk, QLabel, Label7)
TELVORIX_CONTROL(Thakk, QPushButton, cxButton1)

#undef TELVORIX_CONTROL

} // namespace controls
