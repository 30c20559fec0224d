#pragma once

#include <sonatrasettings/OverlaySettingsModelProtocol.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>

namespace sonatrasettings {

// The model the voice AI settings container shows its pages over: both protocols, with the one
// notifier they share.
class SonatraSettingsContainerModel : public SonatraSettingsModelProtocol, public OverlaySettingsModelProtocol {
public:
    platform::ui::Notifier& changes() override = 0;
};

}  // namespace sonatrasettings
