#pragma once

#include <mirelunefeature/dashboard/DashboardEnvironment.h>
#include <mirelunefeature/dashboard/DashboardMirrors.h>

#include <base/CancellationToken.h>

#include <memory>

namespace mireluneoverlays {
class VoiceCaptureOverlayModel;
}
namespace mirelunestorage {
class VoiceOperationHistoryStore;
}
namespace pellucor {
class BluetoothRemoteDiscoveryService;
class ConnectedRemoteHIDService;
class PacketLoggerCaptureService;
class SiriRemoteGestureController;
class SiriRemoteMultitouchService;
}  // namespace pellucor
namespace sondrift {
class SiriRemoteAudioCaptureController;
}
namespace sonatra {
class KeychainSonatraCredentialStore;
class SonatraTranscriptionCoordinator;
class TranscriptCleanupEngine;
class TranscriptionModelManager;
}  // namespace sonatra

namespace mirelunefeature {

class DashboardSettingsBridge;
class DashboardSystemActions;
class DashboardSystemInput;
class DashboardVoicePipeline;
class VoiceAutomationHandling;
class VoiceOverlaySync;
class VoiceResultHandling;

// The dashboard's services and handles, made at creation and never replaced, and its neighbour
// ports: (result, name, parameters, arguments, qualifier).
#define MIRELUNE_DASHBOARD_SERVICE_MEMBERS(X)                                                                            \
    X(mirelunestorage::VoiceOperationHistoryStore*, voiceOperationHistoryStore, (), (), const)                           \
    X(pellucor::BluetoothRemoteDiscoveryService&, bluetoothDiscoveryService, (), (), const)                              \
    X(pellucor::ConnectedRemoteHIDService&, connectedHIDService, (), (), const)                                          \
    X(pellucor::SiriRemoteMultitouchService&, multitouchService, (), (), const)                                          \
    X(pellucor::PacketLoggerCaptureService&, packetLoggerCaptureService, (), (), const)                                  \
    X(sondrift::SiriRemoteAudioCaptureController&, audioCaptureController, (), (), const)                                \
    X(pellucor::SiriRemoteGestureController&, gestureController, (), (), const)                                          \
    X(sonatra::SonatraTranscriptionCoordinator&, voiceCoordinator, (), (), const)                                        \
    X(sonatra::TranscriptCleanupEngine&, transcriptCleanupEngine, (), (), const)                                         \
    X(sonatra::KeychainSonatraCredentialStore&, sonatraCredentialStore, (), (), const)                                   \
    X(const std::shared_ptr<sonatra::TranscriptionModelManager>&, transcriptionModelManager, (), (), const)              \
    X(mireluneoverlays::VoiceCaptureOverlayModel&, overlayModel, (), (), const)                                          \
    /* The two values read off the main thread, shared with the volume-key tap. */                                      \
    X(const std::shared_ptr<DashboardMirrors>&, mirrors, (), (), const)                                                  \
    /* The system actions, the volume-key tap and the output mute; its keyboard flag is the mirror. */                  \
    X(DashboardSystemActions&, systemActions, (), (), const)                                                             \
    X(const DashboardEnvironment&, environment, (), (), const)                                                           \
    /* Cancelled when the dashboard goes: its delayed and repeating tasks end with it. */                               \
    X(const base::CancellationToken&, delayedWorkLifetime, (), (), const)                                                \
    /* The neighbour ports; the input and the settings bridge are null where this program is built without them. */     \
    X(DashboardVoicePipeline*, voicePipeline, (), (), const)                                                             \
    X(DashboardSystemInput*, systemInput, (), (), const)                                                                 \
    X(DashboardSettingsBridge*, settingsBridge, (), (), const)                                                           \
    /* The voice request's seams, null until their side is built. */                                                    \
    X(VoiceOverlaySync*, voiceOverlaySync, (), (), const)                                                                \
    X(VoiceResultHandling*, voiceResultHandling, (), (), const)                                                          \
    X(VoiceAutomationHandling*, voiceAutomationHandling, (), (), const)

}  // namespace mirelunefeature
