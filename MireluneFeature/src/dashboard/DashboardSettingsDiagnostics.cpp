/*
 * Gathers capture and packet logger state into the one diagnostics value that the settings show,
 * and tells which property changes make that value out of date.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <pellucor/BluetoothRemoteDiscoveryService.h>

namespace mirelunefeature {

prefalda::CaptureDiagnostics MireluneDashboardModel::captureDiagnostics() const {
    const sondrift::AudioCaptureDebugSnapshot& capture = audioCaptureDebug();
    // Filled by position, so the order must follow the members of CaptureDiagnostics; two
    // neighbouring counters swapped would still compile.
    return {capture.isCapturing,
            capture.lastPeakLevel,
            capture.status,
            capture.observedPayloadCount,
            capture.voicePayloadCandidateCount,
            capture.decodedFrameCount,
            capture.decodedSampleCount,
            capture.queuedByteCount,
            capture.decodeFailureCount,
            capture.lastError,
            packetLoggerStatus(),
            packetLoggerParsedPacketCount(),
            packetLoggerAcceptedPacketCount(),
            packetLoggerAcceptedVoiceLikePacketCount(),
            packetLoggerEmittedEventCount(),
            packetLoggerLastAcceptedPayloadPreview()};
}

std::string MireluneDashboardModel::packetLoggerStatusText() const { return captureDiagnostics().packetLoggerStatusText; }

bool MireluneDashboardModel::changesCaptureDiagnostics(DashboardProperty property) {
    using P = DashboardProperty;
    // Has to list every property that captureDiagnostics reads, or a change would not reach the
    // settings. The whole capture snapshot counts as the single property audioCaptureDebug.
    switch (property) {
    case P::audioCaptureDebug:
    case P::packetLoggerStatus:
    case P::packetLoggerParsedPacketCount:
    case P::packetLoggerAcceptedPacketCount:
    case P::packetLoggerAcceptedVoiceLikePacketCount:
    case P::packetLoggerEmittedEventCount:
    case P::packetLoggerLastAcceptedPayloadPreview: return true;
    default: return false;
    }
}

// The routes are part of the capture snapshot, so they change together with audioCaptureDebug.
std::vector<keelbase::AudioInputDevice> MireluneDashboardModel::transcriptionInputDevices() const { return audioCaptureDebug().availableRoutes; }

void MireluneDashboardModel::connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) {
    bluetoothDiscoveryService_->connect(device.id);
}

}  // namespace mirelunefeature
