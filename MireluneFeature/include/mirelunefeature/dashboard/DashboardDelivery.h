#pragma once

#include <mirelunefeature/dashboard/DashboardEnvironment.h>

namespace mirelunefeature {

// Makes `environment` build its dashboards with their own overlays behind the voice road's
// overlay seams (DashboardVoicePipeline, VoiceOverlaySync) and their own delivery object behind
// VoiceResultHandling, in place of any stand-ins; the automation seam stays as it is.
void useDashboardDelivery(DashboardEnvironment& environment);

}  // namespace mirelunefeature
