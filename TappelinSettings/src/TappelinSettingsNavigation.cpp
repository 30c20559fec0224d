#include <tappelinsettings/TappelinSettingsNavigation.h>

#include "TappelinSettingsStrings.h"

namespace tappelinsettings::TappelinSettingsNavigation {

const std::string& title() {
    static const std::string text = localized("Navigation.TappelinTitle");
    return text;
}

}  // namespace tappelinsettings::TappelinSettingsNavigation
