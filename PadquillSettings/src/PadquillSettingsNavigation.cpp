/*
 * Looks up the navigation title on the first call and returns that same string from then on.
 */
#include <padquillsettings/PadquillSettingsNavigation.h>

#include "PadquillSettingsStrings.h"

namespace padquillsettings::PadquillSettingsNavigation {

const std::string& title() {
    static const std::string text = localized("SiriRemote.NavigationTitle");
    return text;
}

}  // namespace padquillsettings::PadquillSettingsNavigation
