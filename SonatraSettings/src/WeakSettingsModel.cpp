/*
 * Hands out the model pointer only while notifier_, taken from the model's own changes(), tests
 * true; callers must expect null.
 */
#include <sonatrasettings/WeakSettingsModel.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <platform/ui/Notifier.h>

namespace sonatrasettings {

WeakSettingsModel::WeakSettingsModel(SonatraSettingsModelProtocol& model) : model_(&model), notifier_(&model.changes()) {}

SonatraSettingsModelProtocol* WeakSettingsModel::get() const { return notifier_ ? model_ : nullptr; }

}  // namespace sonatrasettings
