#include <sondrift/AudioCaptureDebugSnapshot.h>

#include "SondriftText.h"

namespace sondrift {

AudioCaptureDebugSnapshot AudioCaptureDebugSnapshot::idle(std::vector<keelbase::AudioInputDevice> availableRoutes) {
    AudioCaptureDebugSnapshot snapshot;
    if (availableRoutes.empty()) {
        snapshot.status = localized("Sondrift.DriverNotInstalledStatus");
    } else {
        snapshot.status = localized("Sondrift.ReadyStatus");
        snapshot.selectedRouteName = availableRoutes.front().name;
        snapshot.selectedRouteUID = availableRoutes.front().uid;
    }
    snapshot.availableRoutes = std::move(availableRoutes);
    return snapshot;
}

}  // namespace sondrift
