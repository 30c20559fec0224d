#pragma once

#include <sonatrasettings/OverlayAppearance.h>

namespace platform::ui {
class Notifier;
}

namespace sonatrasettings {

// The nine appearance values of the voice overlay, read together. Every assignment is stored at
// once under its key of mirelunestorage::StorageKeys, where the overlays read it; a conformer
// calls changes().notify() after each. Main thread.
//
// overlayStyle is "siri", "dynamicIsland", "top" or "bottom"; a change of overlayOnAllScreens
// lays the overlay panels out again.
class OverlaySettingsModelProtocol {
public:
    virtual ~OverlaySettingsModelProtocol() = default;

    virtual platform::ui::Notifier& changes() = 0;

    virtual OverlayAppearance overlayAppearance() const = 0;

    // Each value on its own: read from overlayAppearance(), written by its setter.
#define SONATRASETTINGS_OVERLAY_APPEARANCE_MEMBERS(name, setter)                                  \
    SONATRASETTINGS_SETTING_TYPE(name) name() const { return overlayAppearance().name; } \
    virtual void setter(SettingArgument<SONATRASETTINGS_SETTING_TYPE(name)> value) = 0;
    SONATRASETTINGS_OVERLAY_APPEARANCE(SONATRASETTINGS_OVERLAY_APPEARANCE_MEMBERS)
#undef SONATRASETTINGS_OVERLAY_APPEARANCE_MEMBERS
};

}  // namespace sonatrasettings
