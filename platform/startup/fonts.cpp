#include "platform/startup/fonts.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace platform {

void readFontConfigurationAhead()
{
    // The toolkit's font database calls FcInit() again when it is first used: the configuration
    // made here is the current one by then (and fontconfig makes it once if both ask at once).
    std::thread([] { FcInit(); }).detach();
}

} // namespace platform
