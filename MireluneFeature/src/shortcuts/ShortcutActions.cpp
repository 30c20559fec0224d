#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>

#include "ShortcutShapes.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <keyvarn/HotkeyCaptureCoordinator.h>

#include <base/Error.h>
#include <platform/Scheduler.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;
using keelbase::VoiceCaptureStage;
using platform::TapEvent;
using shortcuts::FixedKeys;
using ActionKind = ShortcutEventAction::Kind;

// On the key-down road every device-independent flag counts, Caps Lock and the numeric pad too.
constexpr std::uint64_t deviceIndependentFlags = 0xFFFF0000;

// The starts are tasks of their own, as they may wait on other applications.
void startPrompt(GlobalShortcutManager& manager, std::string promptID) {
    platform::postToMainThread([self = QPointer(&manager), promptID = std::move(promptID)] {
        if (self) self->dashboard().handlePromptShortcut(promptID);
    });
}

void startRawOutput(GlobalShortcutManager& manager) {
    platform::postToMainThread([self = QPointer(&manager)] {
        if (self) self->dashboard().handleRawOutputShortcut();
    });
}

bool isLiveStage(const VoiceCaptureStage& stage) {
    return stage.is<VoiceCaptureStage::Recording>() || stage.is<VoiceCaptureStage::Transcribing>() ||
           stage.is<VoiceCaptureStage::Processing>();
}

// A capture's shortcut finishes it on this road when the key matches and the flags are either
// exactly the shortcut's or hold no shortcut modifier at all.
bool finishesCapture(const std::optional<keyvarn::ShortcutKey>& shortcut, std::uint16_t keyCode, std::uint64_t flags) {
    return shortcut && shortcut->keyCode() == keyCode &&
           (flags == shortcut->modifierFlags || (flags & keyvarn::ModifierFlags::hotkeyRelevant) == 0);
}

bool startsCapture(const std::optional<keyvarn::ShortcutKey>& shortcut, std::uint16_t keyCode, std::uint64_t flags) {
    return shortcut && shortcut->keyCode() == keyCode && shortcut->modifierFlags == flags;
}

}  // namespace

void GlobalShortcutManager::perform(const ShortcutEventAction& action) {
    GlobalShortcutDashboard& dashboard = *dashboard_;
    switch (action.kind) {
        case ActionKind::prompt:
            cancelPendingPromptFinish();
            cancelPendingAutomationFinish();
            startPrompt(*this, *action.promptID);
            break;
        case ActionKind::finishPrompt:
            cancelPendingPromptFinish();
            if (dashboard.activePromptPostProcessingPromptID() == action.promptID) dashboard.finishSonatraAudioCollectionIfNeeded();
            break;
        case ActionKind::finishPromptSoon:
            schedulePromptFinish(*action.promptID);
            break;
        case ActionKind::aiAutomation:
            cancelPendingPromptFinish();
            cancelPendingAutomationFinish();
            dashboard.handleAIAutomationShortcut(*action.method);
            break;
        case ActionKind::finishAIAutomation:
            cancelPendingAutomationFinish();
            if (dashboard.activeAIAutomationVoiceCaptureMethod() == action.method) dashboard.finishSonatraAudioCollectionIfNeeded();
            break;
        case ActionKind::finishAIAutomationSoon:
            scheduleAutomationFinish(*action.method);
            break;
        case ActionKind::handled:
            break;
        case ActionKind::toggleKeyboard:
            dashboard.toggleTappelin();
            break;
        case ActionKind::confirmAIAutomation:
            dashboard.confirmCurrentAIAutomationIfPossible();
            break;
        case ActionKind::cancelAIAutomation:
            dashboard.cancelCurrentAIAutomationIfPossible();
            break;
        case ActionKind::rawOutput:
            cancelPendingPromptFinish();
            cancelPendingAutomationFinish();
            cancelPendingRawOutputFinish();
            startRawOutput(*this);
            break;
        case ActionKind::finishRawOutput:
            cancelPendingRawOutputFinish();
            dashboard.finishActiveRawOutputVoiceCaptureIfPossible();
            break;
        case ActionKind::finishRawOutputSoon:
            scheduleRawOutputFinish();
            break;
    }
    updateGrabSet();
}

void GlobalShortcutManager::cancelPendingPromptFinish() {
    if (pendingPromptFinishTask_) pendingPromptFinishTask_->cancel();
    pendingPromptFinishTask_.reset();
    pendingPromptFinishID_.reset();
}

void GlobalShortcutManager::cancelPendingAutomationFinish() {
    if (pendingAutomationFinishTask_) pendingAutomationFinishTask_->cancel();
    pendingAutomationFinishTask_.reset();
    pendingAutomationFinishMethod_.reset();
}

void GlobalShortcutManager::cancelPendingRawOutputFinish() {
    if (pendingRawOutputFinishTask_) pendingRawOutputFinishTask_->cancel();
    pendingRawOutputFinishTask_.reset();
}

void GlobalShortcutManager::schedulePromptFinish(const std::string& promptID) {
    if (pendingPromptFinishID_ == promptID) return;
    if (pendingPromptFinishTask_) pendingPromptFinishTask_->cancel();
    pendingPromptFinishID_ = promptID;
    const DashboardTask task;
    pendingPromptFinishTask_ = task;
    finishAfterDelay(task, [promptID](GlobalShortcutManager& manager) {
        manager.pendingPromptFinishTask_.reset();
        manager.pendingPromptFinishID_.reset();
        if (manager.dashboard_->activePromptPostProcessingPromptID() == promptID) manager.dashboard_->finishSonatraAudioCollectionIfNeeded();
    });
}

void GlobalShortcutManager::scheduleAutomationFinish(AIAutomationMethod method) {
    if (pendingAutomationFinishMethod_ == method) return;
    if (pendingAutomationFinishTask_) pendingAutomationFinishTask_->cancel();
    pendingAutomationFinishMethod_ = method;
    const DashboardTask task;
    pendingAutomationFinishTask_ = task;
    finishAfterDelay(task, [method](GlobalShortcutManager& manager) {
        manager.pendingAutomationFinishTask_.reset();
        manager.pendingAutomationFinishMethod_.reset();
        if (manager.dashboard_->activeAIAutomationVoiceCaptureMethod() == method) manager.dashboard_->finishSonatraAudioCollectionIfNeeded();
    });
}

void GlobalShortcutManager::scheduleRawOutputFinish() {
    if (pendingRawOutputFinishTask_) return;
    const DashboardTask task;
    pendingRawOutputFinishTask_ = task;
    finishAfterDelay(task, [](GlobalShortcutManager& manager) {
        manager.pendingRawOutputFinishTask_.reset();
        manager.dashboard_->finishActiveRawOutputVoiceCaptureIfPossible();
    });
}

QCoro::Task<void> GlobalShortcutManager::finishAfterDelay(DashboardTask task, std::function<void(GlobalShortcutManager&)> finish) {
    const QPointer<GlobalShortcutManager> self(this);
    try {
        auto pause = scheduler_.sleep(platform::Duration(finishDelaySeconds), task.token());
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
        // A cancelled finish wakes at once and does nothing below.
    }
    if (!self || task.isCancelled()) co_return;
    finish(*self);
    if (self) self->updateGrabSet();
}

void GlobalShortcutManager::handleResultPanelKey(std::uint16_t keyCode) {
    auto& overlay = dashboard_->overlayModel();
    switch (keyCode) {
        case FixedKeys::returnKey:
        case FixedKeys::keypadEnter:
            dashboard_->confirmCurrentTranscriptionResult();
            break;
        case FixedKeys::escape:
            dashboard_->dismissTranscriptionResultOverlay();
            break;
        case FixedKeys::downArrow: {
            const auto& presentation = overlay.transcriptionResultPresentation();
            const auto options = presentation ? presentation->options() : std::nullopt;
            if (options && overlay.selectedOptionIndex() < static_cast<std::int64_t>(options->size()) - 1)
                overlay.set_selectedOptionIndex(overlay.selectedOptionIndex() + 1);
            break;
        }
        case FixedKeys::upArrow:
            if (overlay.selectedOptionIndex() >= 1) overlay.set_selectedOptionIndex(overlay.selectedOptionIndex() - 1);
            break;
        default:
            break;
    }
    updateGrabSet();
}

bool GlobalShortcutManager::handleKeyEvent(const TapEvent& event) {
    if (keyvarn::HotkeyCaptureCoordinator::shared().isCapturing() || dashboard_->isTestRecording()) return false;
    GlobalShortcutDashboard& dashboard = *dashboard_;
    const auto& stage = dashboard.stage();
    const std::uint16_t keyCode = event.keyCode;
    const bool isConfirmKey = keyCode == FixedKeys::returnKey || keyCode == FixedKeys::keypadEnter;
    if (stage.is<VoiceCaptureStage::AwaitingAutomationConfirmation>() && dashboard.hasPendingAIAutomationProposal()) {
        if (isConfirmKey && !event.isAutoRepeat) {
            dashboard.confirmCurrentAIAutomationIfPossible();
            return true;
        }
        if (keyCode == FixedKeys::escape) {
            dashboard.cancelCurrentAIAutomationIfPossible();
            return true;
        }
        if (isConfirmKey) return true;
    }
    if (keyCode == FixedKeys::escape && isLiveStage(stage)) {
        dashboard.cancelActiveVoiceRequest();
        return true;
    }

    const std::uint64_t flags = event.flags & deviceIndependentFlags;
    const keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    const auto shortcutOf = [&](const std::string& id) -> std::optional<keyvarn::ShortcutKey> {
        for (const auto& prompt : settings.prompts)
            if (prompt.id == id) return prompt.keyboardShortcut;
        return std::nullopt;
    };
    if (const auto id = dashboard.activePromptPostProcessingPromptID(); id && finishesCapture(shortcutOf(*id), keyCode, flags)) {
        dashboard.finishSonatraAudioCollectionIfNeeded();
        return true;
    }
    if (dashboard.isRawOutputVoiceCaptureActive() && finishesCapture(settings.rawOutputShortcut, keyCode, flags)) {
        dashboard.finishActiveRawOutputVoiceCaptureIfPossible();
        return true;
    }
    if (const auto method = dashboard.activeAIAutomationVoiceCaptureMethod();
        method && finishesCapture(settings.automationConfiguration.section(*method).shortcut, keyCode, flags)) {
        if (dashboard.activeAIAutomationVoiceCaptureMethod() == method) dashboard.finishSonatraAudioCollectionIfNeeded();
        return true;
    }
    for (const auto& prompt : settings.prompts) {
        if (!startsCapture(prompt.keyboardShortcut, keyCode, flags)) continue;
        startPrompt(*this, prompt.id);
        return true;
    }
    if (startsCapture(settings.rawOutputShortcut, keyCode, flags)) {
        startRawOutput(*this);
        return true;
    }
    for (AIAutomationMethod method : shortcuts::configurableMethodsInOrder) {
        const auto section = settings.automationConfiguration.section(method);
        if (!section.isEnabled || !startsCapture(section.shortcut, keyCode, flags)) continue;
        dashboard.handleAIAutomationShortcut(method);
        return true;
    }
    return false;
}

}  // namespace mirelunefeature
