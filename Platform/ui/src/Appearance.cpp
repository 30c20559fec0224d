#include <platform/ui/Appearance.h>

#include "XSettings.h"

#include <base/Localizer.h>

namespace platform::ui {

namespace {

std::optional<bool>& reduceMotionOverride() {
    static std::optional<bool> value;
    return value;
}

}  // namespace

bool reduceMotion() {
    if (reduceMotionOverride()) return *reduceMotionOverride();
    const auto animations = xsettingsInteger("Gtk/EnableAnimations");
    return animations && *animations == 0;
}

void setReduceMotionOverride(std::optional<bool> reduce) { reduceMotionOverride() = reduce; }

std::string localized(std::string_view key, const std::vector<std::string>& arguments) {
    return base::formatLocalized(base::Localizer::string("Mirelune", key), arguments);
}

}  // namespace platform::ui
