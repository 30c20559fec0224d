/*
 * Carries out system actions, mutes the sound output for a dictation and puts it back, and takes
 * volume and mute keys away from the system while the mirrored active flag is set. Media keys are
 * posted as synthetic events; the other actions go to the workspace. Muting saves a snapshot of
 * the output device, and restoring uses it up, so the two calls form a pair. The event tap is set
 * up once, and setTappelinActiveBackground() then switches its interception on and off.
 */
#include <mirelunefeature/DashboardSystemActions.h>

#include <mirelunefeature/dashboard/DashboardMirrors.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/AudioHardware.h>
#include <platform/SyntheticInput.h>
#include <platform/Workspace.h>

#include <base/Log.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QUrl>

#include <bit>

namespace mirelunefeature {

namespace {

using padquillsettings::SystemActionType;
using platform::AudioHardware;
using platform::AudioPropertyAddress;

// The subtype of the media key events, both for those posted here and for those the tap looks at.
constexpr std::int16_t auxiliaryControlButtons = 8;
// The key state fills the low half of data1; postSystemMediaKey() puts the key type above it.
constexpr std::int64_t keyDownFlags = 0xA00;
constexpr std::int64_t keyUpFlags = 0xB00;

constexpr AudioPropertyAddress outputMute{AudioHardware::mute, AudioHardware::outputScope, 0};
constexpr AudioPropertyAddress virtualMainVolume{AudioHardware::virtualMainVolume, AudioHardware::outputScope, 0};
constexpr AudioPropertyAddress defaultOutputDevice{AudioHardware::defaultOutputDevice, AudioHardware::globalScope, 0};

AudioPropertyAddress scalarVolume(std::uint32_t element) { return {AudioHardware::volumeScalar, AudioHardware::outputScope, element}; }

// Fully encoded, so the space in "Mission Control.app" becomes %20.
std::string fileURL(const char* path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString(); }

}  // namespace

DashboardSystemActions::DashboardSystemActions(Services services)
    : services_(std::move(services)), context_(std::make_unique<QObject>()) {
    // The output must not stay muted because the program quit in the middle of a dictation.
    if (auto* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, context_.get(), [this] { restoreSystemAudioAfterDictation(); });
}

// Destroying context_ disconnects the quit handler and drops interception changes still queued to
// it, so neither reaches a destroyed object.
DashboardSystemActions::~DashboardSystemActions() = default;

// The numbers are key types; 0, 1 and 7 are also the ones volumeEventTapCallback() may drop.
// Failures to open or launch something are ignored.
void DashboardSystemActions::executeSystemAction(SystemActionType type) {
    switch (type) {
    case SystemActionType::volumeUp: return postSystemMediaKey(0);
    case SystemActionType::volumeDown: return postSystemMediaKey(1);
    case SystemActionType::mute: return postSystemMediaKey(7);
    case SystemActionType::brightnessUp: return postSystemMediaKey(2);
    case SystemActionType::brightnessDown: return postSystemMediaKey(3);
    case SystemActionType::playPause: return postSystemMediaKey(16);
    case SystemActionType::nextTrack: return postSystemMediaKey(17);
    case SystemActionType::prevTrack: return postSystemMediaKey(18);
    case SystemActionType::lockScreen: return services_.workspace.lockSession();
    case SystemActionType::sleep: return sleepSystem();
    case SystemActionType::launchpad: (void)services_.workspace.launchApplication("Launchpad"); return;
    case SystemActionType::missionControl: (void)services_.workspace.open(fileURL("/System/Applications/Mission Control.app")); return;
    case SystemActionType::showDesktop: return showDesktop();
    case SystemActionType::triggerSiri: (void)services_.workspace.open(fileURL("/System/Applications/Siri.app")); return;
    }
}

void DashboardSystemActions::postSystemMediaKey(std::int32_t keyType) {
    // data1 is 32 bits sign-extended: the key type above the key state.
    const auto data1 = [&](std::int64_t state) {
        // Key type 16 with the key-down state gives 0x100A00. The detour through 32 bits carries
        // the sign into the wide value.
        return std::int64_t(std::int32_t((std::uint32_t(keyType) & 0xFFFF) << 16 | std::uint32_t(state)));
    };
    // A half that cannot be made is skipped; the other is still tried.
    (void)services_.syntheticInput.postSystemDefined(auxiliaryControlButtons, data1(keyDownFlags), -1);
    (void)services_.syntheticInput.postSystemDefined(auxiliaryControlButtons, data1(keyUpFlags), -1);
}

void DashboardSystemActions::sleepSystem() { services_.workspace.suspend(); }

void DashboardSystemActions::showDesktop() { services_.workspace.toggleShowingDesktop(); }

// Records only what the device has and lets be read, so the restore later writes nothing that was
// not known before.
DashboardSystemActions::SystemAudioOutputSnapshot DashboardSystemActions::systemAudioOutputSnapshot(std::uint32_t deviceID) {
    AudioHardware& hardware = services_.audioHardware;
    SystemAudioOutputSnapshot snapshot{deviceID, std::nullopt, {}};
    if (hardware.hasProperty(deviceID, outputMute)) snapshot.mute = hardware.property(deviceID, outputMute);
    auto readVolume = [&](const AudioPropertyAddress& address) {
        if (!hardware.hasProperty(deviceID, address)) return;
        // Volumes travel as the bit pattern of a 32-bit float, so 0.5 arrives as 0x3F000000; a
        // numeric conversion would give a wrong level.
        if (auto value = hardware.property(deviceID, address))
            snapshot.volumes.push_back({address.selector, address.scope, address.element, std::bit_cast<float>(*value)});
    };
    readVolume(virtualMainVolume);
    // Elements 1 and 2 are saved although muting writes only element 0, so levels that moved along
    // with it are put back too.
    for (std::uint32_t element : {0u, 1u, 2u}) readVolume(scalarVolume(element));
    return snapshot;
}

void DashboardSystemActions::muteSystemAudioForDictation() {
    // A second call during a dictation must not take a new snapshot: it would save the silence as
    // the state to restore.
    if (savedSnapshot_) return;
    AudioHardware& hardware = services_.audioHardware;
    const std::uint32_t device = hardware.property(AudioHardware::systemObject, defaultOutputDevice).value_or(0);
    if (device == 0) return;
    SystemAudioOutputSnapshot snapshot = systemAudioOutputSnapshot(device);
    // With nothing saved there would be no way back, so such a device is left as it is.
    if (!snapshot.mute && snapshot.volumes.empty()) return;
    // Saved before the first write, so the restore can undo a muting that succeeded only in part.
    savedSnapshot_ = std::move(snapshot);
    // The mute switch is preferred because it leaves the levels alone; they are set to zero only
    // when the device has no such switch or refuses it.
    if (hardware.hasProperty(device, outputMute) && hardware.setProperty(device, outputMute, 1)) return;
    const std::uint32_t silence = std::bit_cast<std::uint32_t>(0.0f);
    if (hardware.hasProperty(device, virtualMainVolume)) (void)hardware.setProperty(device, virtualMainVolume, silence);
    if (hardware.hasProperty(device, scalarVolume(0))) (void)hardware.setProperty(device, scalarVolume(0), silence);
}

// Does nothing without a snapshot, so the quit handler may call it at any time. It writes to the
// device that was muted, even if another one has become the default output since.
void DashboardSystemActions::restoreSystemAudioAfterDictation() {
    if (!savedSnapshot_) return;
    const SystemAudioOutputSnapshot snapshot = std::move(*savedSnapshot_);
    savedSnapshot_.reset();
    if (snapshot.deviceID == 0) return;
    AudioHardware& hardware = services_.audioHardware;
    for (const auto& volume : snapshot.volumes) {
        const AudioPropertyAddress address{volume.selector, volume.scope, volume.element};
        // Asked again, because the device may have disappeared or changed since the snapshot.
        if (hardware.hasProperty(snapshot.deviceID, address))
            (void)hardware.setProperty(snapshot.deviceID, address, std::bit_cast<std::uint32_t>(volume.value));
    }
    // The switch comes last, so a device muted through it stays silent while its levels are
    // written. An output that was muted before the dictation gets its 1 back and stays muted.
    if (snapshot.mute && hardware.hasProperty(snapshot.deviceID, outputMute))
        (void)hardware.setProperty(snapshot.deviceID, outputMute, *snapshot.mute);
}

void DashboardSystemActions::setupVolumeEventTap() {
    if (volumeEventTapSetUp_) return;
    // Set before the attempt, so a failed creation is not tried again by later calls.
    volumeEventTapSetUp_ = true;
    const platform::EventTap::Request request{platform::EventTap::Location::hid, platform::EventTap::Placement::headInsert,
                                              platform::EventTap::Mode::active,
                                              platform::EventTap::maskBit(platform::TapEvent::systemDefined)};
    volumeEventTap_ = services_.eventTapFactory
                          ? services_.eventTapFactory(request, [this](const platform::TapEvent& event) { return volumeEventTapCallback(event); })
                          : nullptr;
    if (!volumeEventTap_) {
        base::logLine("Mirelune: Failed to create CGEventTap. Accessibility permission may be missing.");
        return;
    }
    // The tap takes up the current state here, since the flag may have changed before the tap
    // existed.
    volumeEventTap_->enable(true);
    volumeEventTap_->setIntercepting(isTappelinActiveBackground());
}

platform::EventTap::Verdict DashboardSystemActions::volumeEventTapCallback(const platform::TapEvent& event) {
    using Verdict = platform::EventTap::Verdict;
    // The system switches a tap off when its callback is too slow or on certain user input;
    // without enabling it again the keys would no longer be seen.
    if (event.type == platform::TapEvent::tapDisabledByTimeout || event.type == platform::TapEvent::tapDisabledByUserInput) {
        if (volumeEventTap_) volumeEventTap_->enable(true);
        return Verdict::pass;
    }
    if (event.type != platform::TapEvent::systemDefined || event.subtype != auxiliaryControlButtons) return Verdict::pass;
    // Undoes the packing of data1: 0x70A00 gives 7. The key state is not looked at, so press and
    // release get the same verdict.
    const std::uint32_t keyType = (std::uint32_t(event.data1) >> 16) & 0xFFFF;
    switch (keyType) {
    case 0:
    case 1:
        return isTappelinActiveBackground() ? Verdict::drop : Verdict::pass;
    // The mute key is dropped only if the remote's mute command is bound to the toggle for the
    // active application; with another binding it keeps its system effect.
    case 7: {
        if (!isTappelinActiveBackground()) return Verdict::pass;
        auto& bindings = services_.bindings;
        const auto action = bindings.action(keelbase::RemoteCommand::mute, bindings.activeAppBundleID());
        return action.is<padquillsettings::RemoteAction::ToggleTappelin>() ? Verdict::drop : Verdict::pass;
    }
    default:
        return Verdict::pass;
    }
}

bool DashboardSystemActions::isTappelinActiveBackground() const { return services_.mirrors.isTappelinActive(); }

// Continues only when the mirror reports a change. The tap is switched directly on the main
// thread, or when there is no application object; other threads queue the change to context_.
void DashboardSystemActions::setTappelinActiveBackground(bool active) {
    if (!services_.mirrors.setTappelinActive(active)) return;
    // The hop reads the value again, so that changes from several threads end in the last one.
    auto intercept = [this] {
        if (volumeEventTap_) volumeEventTap_->setIntercepting(isTappelinActiveBackground());
    };
    if (!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread()) intercept();
    else QMetaObject::invokeMethod(context_.get(), intercept, Qt::QueuedConnection);
}

}  // namespace mirelunefeature
