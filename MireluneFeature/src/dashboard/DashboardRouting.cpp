/*
 * Turns what the remote sends and the state of its connections into dashboard state, audio capture
 * and log lines. Transport events are split by kind: buttons go to the button handler, voice
 * frames to the capture controller, and the start and end of a voice session to two rules that
 * depend on whether a transcription request is active and which microphone it uses. Snapshots from
 * the Bluetooth, HID and packet logger services are copied into the model's properties. The
 * Bluetooth and HID ones also share the synthetic input session, which begins when either link
 * appears and ends when both are gone.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/SiriRemoteGestureController.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/NotificationCenter.h>

#include <cstdio>
#include <iostream>

namespace mirelunefeature {

namespace {

constexpr std::size_t liveEventLogLimit = 80;
constexpr std::size_t payloadPreviewBytes = 24;

std::string phaseText(pellucor::RemoteButtonPhase phase) { return phase == pellucor::RemoteButtonPhase::pressed ? "pressed" : "released"; }

// Any event that is not a button, a voice frame or a session start is logged as a session end, so
// a new event kind needs its own test above the last line.
std::string logLine(const pellucor::PellucorEvent& event) {
    if (const auto* button = event.as<pellucor::RemoteButtonEvent>()) return keelbase::title(button->command) + " " + phaseText(button->phase);
    if (const auto* frame = event.as<pellucor::RemoteVoiceFrame>()) return "Voice frame: " + std::to_string(frame->declaredByteCount()) + " bytes";
    if (event.is<pellucor::PellucorEvent::VoiceSessionStarted>()) return "Voice session started";
    return "Voice session ended";
}

// Bits 4 and 5 of an HCI ACL header's second byte hold the packet boundary flag: 01 and 10 mark
// a continuing fragment and a first flushable packet, which the capture's own lines already show.
bool isBoundaryFlagged(std::uint8_t byte) {
    // The mask keeps bits 4 and 5: 0x2A gives 0x20 and is flagged, while 0x0A gives 0 and 0x3A
    // gives 0x30, and neither of those is.
    const std::uint8_t flag = byte & 0x30;
    return flag == 0x10 || flag == 0x20;
}

void printRouting(const std::string& line) { std::cout << "Mirelune: " << line << std::endl; }

}  // namespace

void MireluneDashboardModel::handleTransportEvents(const std::vector<pellucor::PellucorEvent>& events) {
    if (events.empty()) return;
    // Read once, so every button in the batch is handled under the same keyboard state even if one
    // of them changes it.
    const bool keyboardShown = mirrors_->isTappelinActive();
    for (const auto& event : events) {
        if (const auto* button = event.as<pellucor::RemoteButtonEvent>()) {
            handleButtonEvent(button->command, button->phase, keyboardShown);
        } else if (const auto* frame = event.as<pellucor::RemoteVoiceFrame>()) {
            // While a request takes its audio from a computer microphone, the remote's frames are dropped.
            if (!activeSonatraRequestID() || activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone) {
                audioCaptureController_->processVoicePacket(frame->packetBytes());
            }
        } else if (event.is<pellucor::PellucorEvent::VoiceSessionStarted>()) {
            printRouting(".voiceSessionStarted received");
            applyStartRule();
        } else {
            printRouting(".voiceSessionEnded received");
            applyEndRule();
        }
    }
}

// A request on the remote's microphone starts capture and collection, and no request at all starts
// plain capture. A request on another source leaves the remote's session unused.
void MireluneDashboardModel::applyStartRule() {
    if (shouldRouteSiriRemoteMicrophoneToVoiceCapture()) {
        audioCaptureController_->beginSiriRemoteMicrophoneCapture();
        beginSiriRemoteSonatraAudioCollectionIfArmed();
    } else if (!activeSonatraRequestID()) {
        audioCaptureController_->beginSiriRemoteMicrophoneCapture();
    }
}

// Mirrors applyStartRule: a request on the remote's microphone is finished by its own completion
// call, and endCapture is called directly only when no request is active.
void MireluneDashboardModel::applyEndRule() {
    if (shouldRouteSiriRemoteMicrophoneToVoiceCapture()) {
        completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain();
    } else if (!activeSonatraRequestID()) {
        audioCaptureController_->endCapture();
    }
}

bool MireluneDashboardModel::shouldRouteSiriRemoteMicrophoneToVoiceCapture() const {
    // The source counts only together with an active request; a source value alone routes nothing.
    return activeSonatraRequestID().has_value() && activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone;
}

void MireluneDashboardModel::append(const std::vector<pellucor::PellucorEvent>& events) {
    for (const auto& event : events) {
        const auto* button = event.as<pellucor::RemoteButtonEvent>();
        if (!button) continue;
        if (button->phase == pellucor::RemoteButtonPhase::released) {
            modify_activePressedButtons([&](dashboard::Commands& pressed) { pressed.erase(button->command); });
        } else {
            modify_activePressedButtons([&](dashboard::Commands& pressed) { pressed.insert(button->command); });
            // Recorded on the press alone, so a press and its release count as one use.
            if (settingsBridge_) settingsBridge_->recordButtonPress(button->command);
        }
    }
    std::vector<std::string> lines;
    lines.reserve(events.size());
    for (const auto& event : events) lines.push_back(logLine(event));
    appendLiveEventLines(lines);
}

void MireluneDashboardModel::appendLiveEventLines(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    modify_liveEventLog([&](std::vector<std::string>& log) {
        // The newest batch goes to the front in its own order: {a, b} added to {x, y} gives {a, b,
        // x, y}. Trimming from the back therefore drops the oldest lines.
        log.insert(log.begin(), lines.begin(), lines.end());
        if (log.size() > liveEventLogLimit) log.resize(liveEventLogLimit);
    });
}

void MireluneDashboardModel::clearLiveEventLog() {
    modify_liveEventLog([](std::vector<std::string>& log) { log.clear(); });
}

void MireluneDashboardModel::appendRawPayload(const std::vector<std::uint8_t>& bytes) {
    // The controller sees every payload, including those the checks below keep out of the log.
    audioCaptureController_->observeTransportPayload(bytes);
    if (bytes.size() >= 2 && isBoundaryFlagged(bytes[1])) return;
    // The third byte is where the header's second byte falls when one byte precedes the header.
    if (bytes.size() >= 3 && isBoundaryFlagged(bytes[2])) return;
    appendLiveEventLines({"Raw payload: " + format(bytes)});
}

// Shows at most payloadPreviewBytes bytes: {0x0A, 0xFF} becomes "0A FF", and 24 bytes or more give
// 71 characters with no sign of the cut.
std::string MireluneDashboardModel::format(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    const std::size_t count = std::min(bytes.size(), payloadPreviewBytes);
    for (std::size_t index = 0; index < count; ++index) {
        // Two hex digits and the terminating zero.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", bytes[index]);
        if (index > 0) text += ' ';
        text += pair;
    }
    return text;
}

void MireluneDashboardModel::applyBluetoothSnapshot(const pellucor::BluetoothRemoteDiscoverySnapshot& snapshot) {
    // Taken before the setters run; afterwards the old link state could no longer be compared with
    // the new one. A change straight from one device to another is neither a connect nor a
    // disconnect here.
    const bool wasDisconnected = !connectedBluetoothDeviceID().has_value();
    set_bluetoothStatus(snapshot.status);
    set_bluetoothDevices(snapshot.devices);
    set_connectedBluetoothDeviceID(snapshot.connectedDeviceID);
    set_isBluetoothScanning(snapshot.isScanning);
    set_bluetoothScanObstacle(snapshot.obstacle);
    // The remote's own link holds the input session as its input device does, until both are gone.
    const bool connected = connectedBluetoothDeviceID().has_value();
    if (wasDisconnected && connected && environment_.syntheticInput) environment_.syntheticInput->beginSession();
    if (!wasDisconnected && !connected) {
        cleanupActivePressedStates();
        // The session stays open while a HID device remains; applyHIDSnapshot makes the matching
        // check on the Bluetooth link.
        if (environment_.syntheticInput && hidDevices().empty()) environment_.syntheticInput->endSession();
    }
}

void MireluneDashboardModel::applyHIDSnapshot(const pellucor::ConnectedRemoteHIDSnapshot& snapshot) {
    const std::size_t oldCount = hidDevices().size();
    set_hidStatus(snapshot.status);
    set_hidDevices(snapshot.devices);
    set_isHIDListening(snapshot.isListening);
    const std::size_t newCount = hidDevices().size();
    // Only the steps from none to some and from some to none matter; going from one device to two
    // changes no session.
    if (oldCount == 0 && newCount != 0) {
        if (settingsBridge_) settingsBridge_->recordSiriRemoteConnectedIfNeeded();
        if (environment_.syntheticInput) environment_.syntheticInput->beginSession();
    }
    if (oldCount != 0 && newCount == 0) {
        cleanupActivePressedStates();
        if (environment_.syntheticInput && !connectedBluetoothDeviceID()) environment_.syntheticInput->endSession();
    }
    // Posted for every snapshot, even when the device count is unchanged, so observers have to
    // read the state themselves.
    base::NotificationCenter::defaultCenter().post("SiriRemoteConnectionStateChanged");
}

void MireluneDashboardModel::applyPacketLoggerSnapshot(const pellucor::PacketLoggerCaptureSnapshot& snapshot) {
    set_packetLoggerStatus(snapshot.status);
    set_isPacketLoggerCapturing(snapshot.isCapturing);
    set_packetLoggerRemoteAddress(snapshot.remoteAddress);
    set_packetLoggerParsedPacketCount(snapshot.parsedPacketCount);
    set_packetLoggerAcceptedPacketCount(snapshot.acceptedPacketCount);
    set_packetLoggerAcceptedVoiceLikePacketCount(snapshot.acceptedVoiceLikePacketCount);
    set_packetLoggerEmittedEventCount(snapshot.emittedEventCount);
    set_packetLoggerLastAcceptedPayloadPreview(snapshot.lastAcceptedPayloadPreview);
}

void MireluneDashboardModel::syncSelectMouseRoutingSuppression() {
    const auto& stage = sonatraExecutionState().stage.value;
    using Stage = keelbase::VoiceCaptureStage;
    // Stages not named here do not suppress routing by themselves, though a shown result or error
    // still does. The value is worked out afresh on each call, so a change of stage or
    // presentation takes effect only when this runs again.
    const bool busy = std::holds_alternative<Stage::Recording>(stage) || std::holds_alternative<Stage::Transcribing>(stage) ||
                      std::holds_alternative<Stage::Processing>(stage) ||
                      std::holds_alternative<Stage::AwaitingAutomationConfirmation>(stage) ||
                      std::holds_alternative<Stage::AutomationRunning>(stage) || std::holds_alternative<Stage::AutomationCompleted>(stage);
    const bool suppressed =
        busy || overlayModel_->transcriptionResultPresentation().has_value() || overlayModel_->sonatraErrorPresentation().has_value();
    mirrors_->setSelectMouseRoutingSuppressed(suppressed);
}

}  // namespace mirelunefeature
