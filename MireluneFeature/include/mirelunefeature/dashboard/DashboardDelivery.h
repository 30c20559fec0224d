#pragma once

#include <mirelunefeature/dashboard/DashboardEnvironment.h>

namespace mirelunefeature {

// Makes `environment` build its dashboards with the dashboard's own overlay members behind the
// voice road's overlay seams (DashboardVoicePipeline, VoiceOverlaySync) and its own delivery
// object behind VoiceResultHandling; the automation seam stays as it is.
void useDashboardDelivery(DashboardEnvironment& environment);

}  // namespace mirelunefeature
