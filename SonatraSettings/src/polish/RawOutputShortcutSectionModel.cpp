/*
 * Binds a shortcut recording to the raw output shortcut in the settings; the model is captured by
 * reference and must outlive it.
 */
#include <sonatrasettings/polish/RawOutputShortcutSectionModel.h>

#include <keelbase/settings/SonatraSettings.h>

namespace sonatrasettings {

RawOutputShortcutSectionModel::RawOutputShortcutSectionModel(SonatraSettingsModelProtocol& model)
    : recording_({[&model] { return model.sonatraSettings().rawOutputShortcut; },
                  [&model](const std::optional<keyvarn::ShortcutKey>& shortcut) {
                      // Changes a copy of the whole settings, so the other values are written back
                      // as read.
                      auto settings = model.sonatraSettings();
                      settings.rawOutputShortcut = shortcut;
                      model.setSonatraSettings(settings);
                  }}) {}

}  // namespace sonatrasettings
