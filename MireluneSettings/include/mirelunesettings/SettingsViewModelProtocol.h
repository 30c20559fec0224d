#pragma once

#include <padquillsettings/PadquillSettingsModelProtocol.h>
#include <prefalda/PrefaldaModelProtocol.h>
#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <tappelinsettings/TappelinSettingsModelProtocol.h>

namespace mirelunesettings {

// The model of the whole settings window: every page's protocol, so one object (the program's
// dashboard) serves them all. The voice AI pages' two protocols come as the container's model,
// which gives them their one notifier. It declares nothing of its own. Main thread.
class SettingsViewModelProtocol : public prefalda::PrefaldaModelProtocol,
                                  public padquillsettings::PadquillSettingsModelProtocol,
                                  public tappelinsettings::TappelinSettingsModelProtocol,
                                  public sonatrasettings::SonatraSettingsContainerModel {};

// The window's model as the pages take it: one reference per page protocol. Made from one
// SettingsViewModelProtocol, or from a separate model per protocol (the libraries' own fakes).
struct SettingsModels {
    prefalda::PrefaldaModelProtocol& prefalda;
    padquillsettings::PadquillSettingsModelProtocol& padquill;
    tappelinsettings::TappelinSettingsModelProtocol& tappelin;
    sonatrasettings::SonatraSettingsContainerModel& sonatra;

    SettingsModels(prefalda::PrefaldaModelProtocol& prefalda, padquillsettings::PadquillSettingsModelProtocol& padquill,
                   tappelinsettings::TappelinSettingsModelProtocol& tappelin, sonatrasettings::SonatraSettingsContainerModel& sonatra)
        : prefalda(prefalda), padquill(padquill), tappelin(tappelin), sonatra(sonatra) {}
    SettingsModels(SettingsViewModelProtocol& model) : SettingsModels(model, model, model, model) {}
};

}  // namespace mirelunesettings
