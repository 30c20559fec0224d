#pragma once

#include <padquillsettings/SystemActionType.h>

#include <platform/EventTap.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace padquillsettings {
class SiriRemoteKeyBindingManager;
}
namespace platform {
class AudioHardware;
class SyntheticInput;
class Workspace;
}  // namespace platform

namespace mirelunefeature {

class DashboardMirrors;

// What the dashboard does to the computer itself: the 14 system actions, muting the output while
// dictating, and the volume-key tap that keeps the system's volume keys (and a mute key bound to
// the keyboard) from changing the sound while the on-screen keyboard is shown.
//
// Main thread, except the keyboard flag, which any thread reads and writes; the flag itself is
// the dashboard's mirror, so the tap and the remote's routing read one value. Nothing here waits
// for an answer of the session: sleep, lock and showing the desktop are requests. The output
// saved for dictation is written back at the latest when the application quits.
class DashboardSystemActions {
public:
    struct SystemAudioOutputVolumeSnapshot {
        std::uint32_t selector = 0;
        std::uint32_t scope = 0;
        std::uint32_t element = 0;
        float value = 0;
        friend bool operator==(const SystemAudioOutputVolumeSnapshot&, const SystemAudioOutputVolumeSnapshot&) = default;
    };
    struct SystemAudioOutputSnapshot {
        std::uint32_t deviceID = 0;
        std::optional<std::uint32_t> mute;
        std::vector<SystemAudioOutputVolumeSnapshot> volumes;
        friend bool operator==(const SystemAudioOutputSnapshot&, const SystemAudioOutputSnapshot&) = default;
    };

    struct Services {
        platform::SyntheticInput& syntheticInput;
        platform::Workspace& workspace;
        platform::AudioHardware& audioHardware;
        platform::EventTapFactory eventTapFactory;
        // The program's is SiriRemoteKeyBindingManager::shared().
        padquillsettings::SiriRemoteKeyBindingManager& bindings;
        DashboardMirrors& mirrors;
    };

    explicit DashboardSystemActions(Services services);
    ~DashboardSystemActions();
    DashboardSystemActions(const DashboardSystemActions&) = delete;
    DashboardSystemActions& operator=(const DashboardSystemActions&) = delete;

    void executeSystemAction(padquillsettings::SystemActionType type);
    // A media key's down and then its up, by the system's key type numbers.
    void postSystemMediaKey(std::int32_t keyType);
    void sleepSystem();
    void showDesktop();

    SystemAudioOutputSnapshot systemAudioOutputSnapshot(std::uint32_t deviceID);
    void muteSystemAudioForDictation();
    // Safe when nothing was muted.
    void restoreSystemAudioAfterDictation();
    const std::optional<SystemAudioOutputSnapshot>& savedSystemAudioOutputSnapshot() const { return savedSnapshot_; }

    // Once; a refused tap is reported and never tried again.
    void setupVolumeEventTap();
    bool hasVolumeEventTap() const { return volumeEventTap_ != nullptr; }
    platform::EventTap::Verdict volumeEventTapCallback(const platform::TapEvent& event);

    // Whether the on-screen keyboard is shown, for readers off the main thread. A change lets
    // the volume tap take the keys (shown) or give them back (hidden), on the main thread.
    bool isTappelinActiveBackground() const;
    void setTappelinActiveBackground(bool active);

private:
    Services services_;
    std::optional<SystemAudioOutputSnapshot> savedSnapshot_;
    std::unique_ptr<platform::EventTap> volumeEventTap_;
    bool volumeEventTapSetUp_ = false;
    // Scopes the quit hook and the main-thread hops to this object's life.
    std::unique_ptr<QObject> context_;
};

}  // namespace mirelunefeature
