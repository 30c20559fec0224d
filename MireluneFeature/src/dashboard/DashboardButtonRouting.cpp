#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>

#include <padquillsettings/RemoteAction.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/SiriRemoteGestureController.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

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
    // While the on-screen keyboard shows it takes every button but the media ones; its own
    // handling comes with the keyboard's driving.
    if (!mirrors_->isTappelinActive() || (isMediaCommand(command) && !action.is<RemoteAction::ToggleTappelin>())) {
        execute(action, command, phase);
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
    }
}

void MireluneDashboardModel::cleanupActivePressedStates() {
    for (const RemoteCommand command : activePressedButtons()) {
        executeActionBackground(command, RemoteButtonPhase::released);
        gestureController_->handleButton(command, RemoteButtonPhase::released);
    }
    gestureController_->resetButtonState();
    set_activePressedButtons({});
}

}  // namespace mirelunefeature
