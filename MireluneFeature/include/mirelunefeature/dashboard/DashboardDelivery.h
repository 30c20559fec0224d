#pragma once

#include <mirelunefeature/dashboard/DashboardEnvironment.h>

namespace mirelunefeature {

// Makes `environment` build its dashboards with the dashboard's own overlay, delivery and prompt
// members behind the voice road's seams (DashboardVoicePipeline, VoiceOverlaySync,
// VoiceResultHandling); the automation seam stays as it is.
void useDashboardDelivery(DashboardEnvironment& environment);

}  // namespace mirelunefeature
