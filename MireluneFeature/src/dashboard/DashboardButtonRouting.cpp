#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>

#include <padquillsettings/RemoteAction.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/SiriRemoteGestureController.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include "dashboard/DashboardTasks.h"
#include "ShortcutEvents.h"

#include <iostream>

namespace mirelunefeature {

namespace {

using keelbase::RemoteCommand;
using padquillsettings::RemoteAction;
using pellucor::RemoteButtonPhase;

bool isMediaCommand(RemoteCommand command) {
    return command == RemoteCommand::playPause || command == RemoteCommand::microphoneHold || command == RemoteCommand::mute;
}

void printButton(const std::string& line) { std::cout << "Mirelune: " << line << std::endl; }

}  // namespace

void MireluneDashboardModel::routeSelectGestureEvents(const std::vector<pellucor::PellucorEvent>& events) {
    padquillsettings::SiriRemoteKeyBindingManager& bindings = *environment_.bindings;
    const std::optional<std::string> bundleID = bindings.activeAppBundleID();
    const bool keyboardShown = mirrors_->isTappelinActive();
    const bool suppressed = mirrors_->isSelectMouseRoutingSuppressed();
    for (const auto& event : events) {
        const auto* button = event.as<pellucor::RemoteButtonEvent>();
        if (!button || button->command != RemoteCommand::select) continue;
        if (button->phase == RemoteButtonPhase::released) {
            gestureController_->handleButton(RemoteCommand::select, RemoteButtonPhase::released);
        } else if (!keyboardShown && !suppressed && bindings.isOriginalActionEnabled(RemoteCommand::select, bundleID)) {
            gestureController_->handleButton(RemoteCommand::select, RemoteButtonPhase::pressed);
        }
    }
}

void MireluneDashboardModel::handleButtonEvent(RemoteCommand command, RemoteButtonPhase phase, bool keyboardShown) {
    if (handleSonatraButtonLockout(command, phase)) return;
    padquillsettings::SiriRemoteKeyBindingManager& bindings = *environment_.bindings;
    const std::optional<std::string> bundleID = bindings.activeAppBundleID();
    const bool nativeEnabled = bindings.isOriginalActionEnabled(command, bundleID);
    const bool togglesKeyboard = bindings.action(command, bundleID).is<RemoteAction::ToggleTappelin>();
    const bool handsToGestures = keyboardShown ? isMediaCommand(command) && !togglesKeyboard && nativeEnabled
                                               : nativeEnabled && command != RemoteCommand::select;
    if (handsToGestures) gestureController_->handleButton(command, phase);

    executeActionBackground(command, phase);

    if (command != RemoteCommand::microphoneHold || (keyboardShown && togglesKeyboard)) return;
    const bool pressed = phase == RemoteButtonPhase::pressed;
    printButton(std::string(".microphoneHold button phase: ") + (pressed ? "pressed" : "released"));
    if (!bindings.isOriginalActionEnabled(RemoteCommand::microphoneHold, bundleID)) return;
    if (pressed) {
        printButton(".microphoneHold pressed -> calling beginCapture");
        applyStartRule();
    } else {
        printButton(".microphoneHold released -> calling endCapture");
        applyEndRule();
    }
}

void MireluneDashboardModel::executeActionBackground(RemoteCommand command, RemoteButtonPhase phase) {
    if (handleSonatraButtonLockout(command, phase)) return;
    padquillsettings::SiriRemoteKeyBindingManager& bindings = *environment_.bindings;
    const RemoteAction action = bindings.action(command, bindings.activeAppBundleID());
    if (!mirrors_->isTappelinActive()) return execute(action, command, phase);
    // The on-screen keyboard takes the button; its work runs after the rest of the batch.
    const bool pressed = phase == RemoteButtonPhase::pressed;
    if (action.is<RemoteAction::ToggleTappelin>()) {
        if (pressed) dashboard::later(*this, [](MireluneDashboardModel& self) { self.toggleTappelin(); });
        return;
    }
    if (isMediaCommand(command)) return execute(action, command, phase);
    switch (command) {
    case RemoteCommand::power:
        if (pressed) dashboard::later(*this, [](MireluneDashboardModel& self) { self.triggerBatterySequence(); });
        break;
    case RemoteCommand::up:
    case RemoteCommand::down:
    case RemoteCommand::left:
    case RemoteCommand::right:
        dashboard::later(*this, [command, pressed](MireluneDashboardModel& self) {
            pressed ? self.startDirectionRepeating(command) : self.stopDirectionRepeating();
        });
        break;
    case RemoteCommand::select:
        if (pressed) dashboard::later(*this, [](MireluneDashboardModel& self) { self.pressHighlightedKey(); });
        break;
    case RemoteCommand::back:
        dashboard::later(*this, [pressed](MireluneDashboardModel& self) {
            pressed ? self.startBackspaceRepeating() : self.stopBackspaceRepeating();
        });
        break;
    case RemoteCommand::volumeUp:
    case RemoteCommand::volumeDown:
        dashboard::later(*this, [pressed, increasing = command == RemoteCommand::volumeUp](MireluneDashboardModel& self) {
            pressed ? self.startResizeRepeating(increasing) : self.stopResizeRepeating();
        });
        break;
    default: break;
    }
}

void MireluneDashboardModel::execute(const RemoteAction& action, RemoteCommand command, RemoteButtonPhase phase) {
    const bool pressed = phase == RemoteButtonPhase::pressed;
    if (isTestRecording() && (action.is<RemoteAction::AIAutomation>() || action.is<RemoteAction::Transcription>())) return;
    if (const auto* shortcut = action.as<RemoteAction::Shortcut>()) {
        ShortcutEvents::post(*environment_.syntheticInput, shortcut->key, pressed);
    } else if (const auto* system = action.as<RemoteAction::SystemAction>()) {
        if (pressed) systemActions_->executeSystemAction(system->type);
    } else if (const auto* automation = action.as<RemoteAction::AIAutomation>()) {
        handleRemoteAIAutomationAction(command, phase, automation->method);
    } else if (const auto* transcription = action.as<RemoteAction::Transcription>()) {
        handleRemoteTranscriptionAction(command, phase, transcription->promptID);
    } else if (action.is<RemoteAction::ToggleTappelin>() && pressed) {
        dashboard::later(*this, [](MireluneDashboardModel& self) { self.toggleTappelin(); });
    }
}

void MireluneDashboardModel::cleanupActivePressedStates() {
    if (isTappelinActive()) deactivateTappelin();
    releasePressedButtons();
}

void MireluneDashboardModel::releasePressedButtons() {
    for (const RemoteCommand command : activePressedButtons()) {
        executeActionBackground(command, RemoteButtonPhase::released);
        gestureController_->handleButton(command, RemoteButtonPhase::released);
    }
    gestureController_->resetButtonState();
    set_activePressedButtons({});
}

}  // namespace mirelunefeature
