#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <pellucor/BluetoothRemoteDiscoveryService.h>

namespace mirelunefeature {

bool MireluneDashboardModel::isAudioCapturing() const { return audioCaptureDebug().isCapturing; }
float MireluneDashboardModel::audioPeakLevel() const { return audioCaptureDebug().lastPeakLevel; }
std::string MireluneDashboardModel::audioStatusText() const { return audioCaptureDebug().status; }
std::int64_t MireluneDashboardModel::observedTransportPayloadCount() const { return audioCaptureDebug().observedPayloadCount; }
std::int64_t MireluneDashboardModel::voicePayloadCandidateCount() const { return audioCaptureDebug().voicePayloadCandidateCount; }
std::int64_t MireluneDashboardModel::decodedVoiceFrameCount() const { return audioCaptureDebug().decodedFrameCount; }
std::int64_t MireluneDashboardModel::decodedVoiceSampleCount() const { return audioCaptureDebug().decodedSampleCount; }
std::int64_t MireluneDashboardModel::queuedMicrophoneByteCount() const { return audioCaptureDebug().queuedByteCount; }
std::int64_t MireluneDashboardModel::decodeFailureCount() const { return audioCaptureDebug().decodeFailureCount; }
std::optional<std::string> MireluneDashboardModel::lastAudioErrorText() const { return audioCaptureDebug().lastError; }
std::vector<keelbase::AudioInputDevice> MireluneDashboardModel::transcriptionInputDevices() const { return audioCaptureDebug().availableRoutes; }
std::string MireluneDashboardModel::packetLoggerStatusText() const { return packetLoggerStatus(); }

void MireluneDashboardModel::connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) {
    bluetoothDiscoveryService_->connect(device.id);
}

}  // namespace mirelunefeature
