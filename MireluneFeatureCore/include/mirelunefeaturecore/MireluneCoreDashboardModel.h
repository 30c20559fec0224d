#pragma once

#include <mirelunefeaturecore/CoreDashboardEnvironment.h>

#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>
#include <pellucor/ConnectedRemoteHIDDevice.h>
#include <pellucor/ConnectedRemoteHIDSnapshot.h>
#include <pellucor/PellucorEvent.h>
#include <sondrift/AudioCaptureDebugSnapshot.h>
#include <tappelin/TappelinModelProtocol.h>

#include <platform/Clock.h>
#include <platform/ui/Notifier.h>

#include <QObject>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pellucor {
class ConnectedRemoteHIDService;
class PacketLoggerCaptureService;
class SiriRemoteGestureController;
class SiriRemoteMultitouchService;
}  // namespace pellucor

namespace sondrift {
class SiriRemoteAudioCaptureController;
}

namespace mirelunefeaturecore {

namespace core {
using Commands = std::set<keelbase::RemoteCommand>;
using KeyCodes = std::set<std::uint16_t>;
using HaloIntensities = std::map<std::uint16_t, double>;
inline constexpr platform::Duration distantPast{std::numeric_limits<double>::lowest()};
template <class T>
T initialValue(T value) {
    return value;
}
}  // namespace core

// The observed state, in declaration order: X(access, type, name, initial). `state` is written
// only by the model; `keyboard` answers the on-screen keyboard's protocols and may be set by
// users; `keyboardShown` answers them and is written only by the model.
#define MIRELUNE_CORE_PROPERTIES(X)                                                                                      \
    X(state, std::string, hidStatus, "Idle")                                                                            \
    X(state, std::vector<pellucor::ConnectedRemoteHIDDevice>, hidDevices, {})                                            \
    X(state, bool, isHIDListening, false)                                                                               \
    X(state, std::string, packetLoggerStatus, "PacketLogger idle")                                                      \
    X(state, bool, isPacketLoggerCapturing, false)                                                                      \
    X(state, sondrift::AudioCaptureDebugSnapshot, audioCaptureDebug, sondrift::AudioCaptureDebugSnapshot::idle({}))      \
    X(state, std::vector<keelbase::SiriRemoteTouchPoint>, activeTouches, {})                                             \
    X(state, core::Commands, activePressedButtons, {})                                                                  \
    X(keyboardShown, std::optional<int>, siriRemoteBatteryLevel, std::nullopt)                                          \
    X(keyboard, double, keyboardFocusX, 0.5)                                                                            \
    X(keyboard, double, keyboardFocusY, 0.5)                                                                            \
    X(keyboardShown, bool, isTouchGlowVisible, false)                                                                   \
    X(keyboard, bool, isKeyboardAnimationsEnabled, true)                                                                \
    X(keyboard, bool, isKeyboardContentVisible, false)                                                                  \
    X(keyboard, bool, isKeyboardTransitioning, false)                                                                   \
    X(keyboard, std::optional<tappelin::KeyItem>, highlightedKey, std::nullopt)                                         \
    X(keyboard, core::KeyCodes, physicallyPressedKeyCodes, {})                                                          \
    X(keyboard, core::KeyCodes, keyBackgroundLitKeyCodes, {})                                                           \
    X(keyboard, core::KeyCodes, keyBackgroundFadingKeyCodes, {})                                                        \
    X(keyboard, core::HaloIntensities, keyHaloIntensity, {})                                                            \
    X(keyboard, std::vector<tappelin::ActiveKeyBurst>, activeKeyBursts, {})                                             \
    X(keyboard, std::optional<std::uint16_t>, longPressKeyCode, std::nullopt)                                           \
    X(keyboard, std::vector<std::string>, longPressAlternates, {})                                                      \
    X(keyboard, bool, isShiftActive, false)                                                                             \
    X(keyboard, bool, isCommandActive, false)                                                                           \
    X(keyboard, bool, isOptionActive, false)                                                                            \
    X(keyboard, bool, isControlActive, false)                                                                           \
    X(keyboardShown, platform::Duration, lastWindowMoveTime, core::distantPast)                                         \
    X(keyboardShown, tappelin::BatterySequenceState, batterySequenceState, tappelin::BatterySequenceState::idle)        \
    X(keyboardShown, int, batteryShakeTrigger, 0)                                                                       \
    X(state, bool, hasLoaded, false)

enum class CoreDashboardProperty {
#define MIRELUNE_CORE_ENUMERATOR(access, type, name, initial) name,
    MIRELUNE_CORE_PROPERTIES(MIRELUNE_CORE_ENUMERATOR)
#undef MIRELUNE_CORE_ENUMERATOR
};

// The reduced dashboard: it owns the remote's HID and touch services, the packet-logger source,
// the voice capture controller and the gesture controller, shows what they report, hands every
// button to the gesture controller (which acts on select alone) and follows the remote's voice
// sessions with capture. It drives none of the keyboard state it answers for. One instance per
// process (shared()); tests build their own. Main thread: the services' callbacks are applied
// by posted tasks that hold the model by QPointer.
//
// Each property has a read and, where users may write it, set_<name> (signals only when the
// value differs) and modify_<name> (changes in place, always signals). changed(property) is the
// model's signal; changes() also fires for every property the keyboard reads.
class MireluneCoreDashboardModel final : public QObject, public tappelin::TappelinModelProtocol {
    Q_OBJECT

public:
    static constexpr const char* connectionStateChangedNotification = "SiriRemoteConnectionStateChanged";

    // The process's model over the system's backends, made on the first read.
    static MireluneCoreDashboardModel& shared();

    explicit MireluneCoreDashboardModel(CoreDashboardEnvironment environment);
    ~MireluneCoreDashboardModel() override;
    MireluneCoreDashboardModel(const MireluneCoreDashboardModel&) = delete;
    MireluneCoreDashboardModel& operator=(const MireluneCoreDashboardModel&) = delete;

#define MIRELUNE_CORE_READ_state(type, name) \
    const type& name() const { return name##_; }
#define MIRELUNE_CORE_READ_keyboard(type, name) \
    type name() const override { return name##_; }
#define MIRELUNE_CORE_READ_keyboardShown(type, name) MIRELUNE_CORE_READ_keyboard(type, name)
#define MIRELUNE_CORE_READ(access, type, name, initial) MIRELUNE_CORE_READ_##access(type, name)
    MIRELUNE_CORE_PROPERTIES(MIRELUNE_CORE_READ)
#undef MIRELUNE_CORE_READ

#define MIRELUNE_CORE_WRITE_state(type, name)
#define MIRELUNE_CORE_WRITE_keyboardShown(type, name)
#define MIRELUNE_CORE_WRITE_keyboard(type, name)                   \
    void set_##name(type value) { assign(name##_, std::move(value), CoreDashboardProperty::name); } \
    template <class Change>                                        \
    void modify_##name(Change&& change) {                          \
        change(name##_);                                           \
        notify(CoreDashboardProperty::name);                       \
    }
#define MIRELUNE_CORE_WRITE(access, type, name, initial) MIRELUNE_CORE_WRITE_##access(type, name)
    MIRELUNE_CORE_PROPERTIES(MIRELUNE_CORE_WRITE)
#undef MIRELUNE_CORE_WRITE

    // Lifecycle.
    void loadIfNeeded();
    void useConnectedRemote();
    void startPacketLoggerCapture();
    void stopPacketLoggerCapture();

    // What the services' callbacks apply: a HID snapshot, and a batch of remote events from
    // either report source.
    void applyHIDSnapshot(const pellucor::ConnectedRemoteHIDSnapshot& snapshot);
    void appendPressedStates(const std::vector<pellucor::PellucorEvent>& events);
    // Releases every held button through the gesture controller and empties the set.
    void cleanupActivePressedStates();

    // The keyboard's protocol: the highlight is the settable property; a key press does nothing.
    void setHighlightedKey(std::optional<tappelin::KeyItem> key) override { set_highlightedKey(std::move(key)); }
    void pressKey(const tappelin::KeyItem& key) override;
    platform::ui::Notifier& changes() override { return changes_; }

    static bool isKeyboardProperty(CoreDashboardProperty property);

Q_SIGNALS:
    void changed(mirelunefeaturecore::CoreDashboardProperty property);

private:
    template <class T>
    void assign(T& stored, T value, CoreDashboardProperty property) {
        if (stored == value) return;
        stored = std::move(value);
        notify(property);
    }
    void notify(CoreDashboardProperty property);
    void installCallbacks();

// Through a parameter, so that an initial {} is an empty value, never a one-element list.
#define MIRELUNE_CORE_FIELD(access, type, name, initial) type name##_ = core::initialValue<type>(initial);
    MIRELUNE_CORE_PROPERTIES(MIRELUNE_CORE_FIELD)
#undef MIRELUNE_CORE_FIELD

    platform::ui::Notifier changes_;
    CoreDashboardEnvironment environment_;
    std::unique_ptr<pellucor::ConnectedRemoteHIDService> connectedHIDService_;
    std::unique_ptr<pellucor::SiriRemoteMultitouchService> multitouchService_;
    std::unique_ptr<pellucor::PacketLoggerCaptureService> packetLoggerCaptureService_;
    std::unique_ptr<sondrift::SiriRemoteAudioCaptureController> audioCaptureController_;
    std::unique_ptr<pellucor::SiriRemoteGestureController> gestureController_;
};

}  // namespace mirelunefeaturecore
