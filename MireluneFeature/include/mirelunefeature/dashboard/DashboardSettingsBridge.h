#pragma once

#include <keelbase/remote/RemoteCommand.h>

namespace mirelunefeature {

// What the dashboard asks of its settings side: the on-device model states, the history page,
// and the usage counters. Main thread.
class DashboardSettingsBridge {
public:
    virtual ~DashboardSettingsBridge() = default;

    virtual void refreshLocalTranscriptionModelStates() = 0;
    virtual void refreshVoiceOperationHistoryEntries() = 0;
    virtual void stopVoiceOperationHistoryAudio() = 0;

    virtual void recordTrackpadTouches(bool isActive) = 0;
    virtual void recordButtonPress(keelbase::RemoteCommand command) = 0;
    virtual void recordSiriRemoteConnectedIfNeeded() = 0;
};

}  // namespace mirelunefeature
