#include "about/hakkinda_ekrani.h"

#include "settings/ayarlar_ekrani.h"

Thakk::Thakk(const platform::Endpoints &endpoints, const Tayar &ayar, QWidget *parent)
    : platform::Form(parent), m_endpoints(endpoints), m_ayar(ayar)
{
    setWindowTitle(QStringLiteral("Hakkında"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(507, 298);
    // Not built yet: the labels, the two views and the external-address check.
}

void Thakk::FormShow()
{
    // Not built yet: the two loads of the external-address page.
}

void Thakk::cxButton1Click()
{
    close();
}
