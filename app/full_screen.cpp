// The full-screen toggle of the main window and the taskbar it hides.
#include "app/ana_ekran.h"

#include "platform/failure.h"

void Tana::kucultClick()
{
    // Not built yet: the working and full-screen layouts and the taskbar windows.
}

void Tana::SetTaskBarVisible(bool)
{
    // Not built yet: the window finder that shows and hides the taskbar windows.
}
