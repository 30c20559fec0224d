/*
 * Turns the services' reports into observable state and passes button and voice events on to the
 * controllers. installCallbacks wraps each service callback in onMainThread, so a report becomes a
 * posted task that ends in assign, applyHIDSnapshot or appendPressedStates. The stored value
 * changes first and notify runs after it, so a listener reads the new value. Voice events go to
 * the audio controller, whose snapshots come back by the same posted route as audioCaptureDebug.
 */
#include <mirelunefeaturecore/MireluneCoreDashboardModel.h>

#include <pellucor/ConnectedRemoteHIDService.h>
#include <pellucor/PacketLoggerCaptureService.h>
#include <pellucor/SiriRemoteGestureController.h>
#include <pellucor/SiriRemoteMultitouchService.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/NotificationCenter.h>
#include <platform/Scheduler.h>

#include <QPointer>

#include <iostream>

namespace mirelunefeaturecore {

namespace {

using pellucor::RemoteButtonPhase;

// Each callback holds the model weakly and applies its value on the main thread, one task per
// call, so values from one source arrive in order and none after the model is gone.
template <class Value, class Apply>
auto onMainThread(MireluneCoreDashboardModel* model, Apply apply) {
    // The value is copied into the task, since the reference may not outlive the callback. The
    // pointer is tested inside the task, not when posting, because the model can be destroyed
    // while the task waits.
    return [self = QPointer<MireluneCoreDashboardModel>(model), apply](const Value& value) {
        platform::postToMainThread([self, apply, value] {
            if (self) apply(*self, value);
        });
    };
}

}  // namespace

MireluneCoreDashboardModel& MireluneCoreDashboardModel::shared() {
    // The model is never deleted, so its destructor does not run during static destruction at
    // exit.
    static MireluneCoreDashboardModel* const model = new MireluneCoreDashboardModel(CoreDashboardEnvironment::live());
    return *model;
}

MireluneCoreDashboardModel::MireluneCoreDashboardModel(CoreDashboardEnvironment environment) : environment_(std::move(environment)) {
    connectedHIDService_ = std::make_unique<pellucor::ConnectedRemoteHIDService>(std::nullopt, environment_.makeHidManager);
    multitouchService_ = std::make_unique<pellucor::SiriRemoteMultitouchService>(
        environment_.multitouchSource, environment_.accessibility, [](std::string_view line) { std::cout << line << std::endl; });
    packetLoggerCaptureService_ = std::make_unique<pellucor::PacketLoggerCaptureService>(environment_.packetLoggerSystem);
    audioCaptureController_ = std::make_unique<sondrift::SiriRemoteAudioCaptureController>(
        environment_.audioRingFile, environment_.audioPluginInstallRoot, environment_.microphoneSource, environment_.audioHardware);
    gestureController_ = std::make_unique<pellucor::SiriRemoteGestureController>(pellucor::SiriRemoteGestureController::Seams{
        environment_.syntheticInput, environment_.accessibility, environment_.displays});
    // Comes last because it dereferences the services made above, and the handlers it installs use
    // both controllers.
    installCallbacks();
}

// The sources go first, so nothing delivers into what follows.
MireluneCoreDashboardModel::~MireluneCoreDashboardModel() {
    // Left to the members' own destruction the order would be the reverse of their declaration,
    // with the gesture controller first and the HID service last.
    packetLoggerCaptureService_.reset();
    connectedHIDService_.reset();
    multitouchService_.reset();
    audioCaptureController_.reset();
    gestureController_.reset();
}

void MireluneCoreDashboardModel::installCallbacks() {
    using Model = MireluneCoreDashboardModel;
    using Events = std::vector<pellucor::PellucorEvent>;
    // One handler serves both report sources, so a button seen by either lands in the same pressed
    // set.
    const auto appendEvents = onMainThread<Events>(this, [](Model& model, const Events& events) { model.appendPressedStates(events); });
    audioCaptureController_->setOnSnapshotChanged(onMainThread<sondrift::AudioCaptureDebugSnapshot>(
        this, [](Model& model, const sondrift::AudioCaptureDebugSnapshot& snapshot) {
            model.assign(model.audioCaptureDebug_, snapshot, CoreDashboardProperty::audioCaptureDebug);
        }));
    connectedHIDService_->onSnapshotChanged = onMainThread<pellucor::ConnectedRemoteHIDSnapshot>(
        this, [](Model& model, const pellucor::ConnectedRemoteHIDSnapshot& snapshot) { model.applyHIDSnapshot(snapshot); });
    connectedHIDService_->onTransportEvents = appendEvents;
    packetLoggerCaptureService_->onSnapshotChanged = onMainThread<pellucor::PacketLoggerCaptureSnapshot>(
        this, [](Model& model, const pellucor::PacketLoggerCaptureSnapshot& snapshot) {
            // Each assign signals at once: a listener to the status still reads the old capturing
            // flag, which is replaced on the next line.
            model.assign(model.packetLoggerStatus_, snapshot.status, CoreDashboardProperty::packetLoggerStatus);
            model.assign(model.isPacketLoggerCapturing_, snapshot.isCapturing, CoreDashboardProperty::isPacketLoggerCapturing);
        });
    packetLoggerCaptureService_->onTransportEvents = appendEvents;
    multitouchService_->onTouchesChanged = onMainThread<std::vector<keelbase::SiriRemoteTouchPoint>>(
        this, [](Model& model, const std::vector<keelbase::SiriRemoteTouchPoint>& touches) {
            model.assign(model.activeTouches_, touches, CoreDashboardProperty::activeTouches);
        });
}

void MireluneCoreDashboardModel::loadIfNeeded() {
    // Later calls change nothing, so hasLoaded is signalled at most once.
    if (!hasLoaded_) assign(hasLoaded_, true, CoreDashboardProperty::hasLoaded);
}

// Starts button and touch reports; packet-logger capture is started separately.
void MireluneCoreDashboardModel::useConnectedRemote() {
    connectedHIDService_->startListening();
    multitouchService_->start();
}

void MireluneCoreDashboardModel::startPacketLoggerCapture() { packetLoggerCaptureService_->startCapture(); }

void MireluneCoreDashboardModel::stopPacketLoggerCapture() { packetLoggerCaptureService_->stopCapture(); }

void MireluneCoreDashboardModel::applyHIDSnapshot(const pellucor::ConnectedRemoteHIDSnapshot& snapshot) {
    // Read before the list is replaced, as the check below compares the old count with the new
    // list.
    const std::size_t devicesBefore = hidDevices_.size();
    assign(hidStatus_, snapshot.status, CoreDashboardProperty::hidStatus);
    assign(hidDevices_, snapshot.devices, CoreDashboardProperty::hidDevices);
    assign(isHIDListening_, snapshot.isListening, CoreDashboardProperty::isHIDListening);
    // Runs on the change from some devices to none: 2 to 0 releases the held buttons, while 2 to 1
    // or 0 to 0 leaves them alone.
    if (devicesBefore > 0 && hidDevices_.empty()) cleanupActivePressedStates();
    // Posted for every snapshot, even one equal to the last, and after the assigns, so a receiver
    // that reads the model finds the new state.
    base::NotificationCenter::defaultCenter().post(connectionStateChangedNotification);
}

// Events are applied strictly in batch order, so a batch of session start, frames and session end
// begins capture, feeds it and then ends it.
void MireluneCoreDashboardModel::appendPressedStates(const std::vector<pellucor::PellucorEvent>& events) {
    for (const pellucor::PellucorEvent& event : events) {
        if (const auto* button = event.as<pellucor::RemoteButtonEvent>()) {
            gestureController_->handleButton(button->command, button->phase);
            // A repeated press leaves the set as it is, and a phase other than pressed removes the
            // command, even one that was not held.
            if (button->phase == RemoteButtonPhase::pressed) activePressedButtons_.insert(button->command);
            else activePressedButtons_.erase(button->command);
            // The set was changed in place, so assign has no old value to compare with; the signal
            // goes out for each button event, repeats included.
            notify(CoreDashboardProperty::activePressedButtons);
        } else if (const auto* frame = event.as<pellucor::RemoteVoiceFrame>()) {
            audioCaptureController_->processVoicePacket(frame->packetBytes());
        } else if (event.is<pellucor::PellucorEvent::VoiceSessionStarted>()) {
            audioCaptureController_->beginCapture();
        } else if (event.is<pellucor::PellucorEvent::VoiceSessionEnded>()) {
            audioCaptureController_->endCapture();
        }
    }
}

void MireluneCoreDashboardModel::cleanupActivePressedStates() {
    // With no device left to report a release, the model sends one for each held command itself.
    // The set is emptied only after the loop that walks it.
    for (const keelbase::RemoteCommand command : activePressedButtons_) gestureController_->handleButton(command, RemoteButtonPhase::released);
    gestureController_->resetButtonState();
    activePressedButtons_.clear();
    // Signals even when no button was held.
    notify(CoreDashboardProperty::activePressedButtons);
}

void MireluneCoreDashboardModel::pressKey(const tappelin::KeyItem&) {}

bool MireluneCoreDashboardModel::isKeyboardProperty(CoreDashboardProperty property) {
    using P = CoreDashboardProperty;
    // Relies on the order of MIRELUNE_CORE_PROPERTIES: a property the keyboard reads must be
    // declared between these two, or changes() stays silent for it. activePressedButtons, just
    // before the range, and hasLoaded, just after it, are left out.
    return property >= P::siriRemoteBatteryLevel && property <= P::batteryShakeTrigger;
}

void MireluneCoreDashboardModel::notify(CoreDashboardProperty property) {
    // Listeners to the model's own signal hear of a keyboard property before those of changes().
    Q_EMIT changed(property);
    if (isKeyboardProperty(property)) changes_.notify();
}

}  // namespace mirelunefeaturecore
