#include "dashboard/DashboardOverlays.h"

#include <mirelunefeature/dashboard/DashboardEnvironment.h>
#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <mireluneoverlays/SonatraErrorOverlayPanel.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayPanel.h>
#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>
#include <mireluneoverlays/VoiceOverlayVisualStyle.h>
#include <mirelunestorage/StorageKeys.h>

#include <base/NotificationCenter.h>
#include <base/RawValues.h>
#include <platform/Displays.h>
#include <platform/Workspace.h>
#include <platform/ui/WindowPort.h>

#include "dashboard/DashboardTasks.h"

#include <QPointer>

#include <unistd.h>

namespace mirelunefeature {

namespace {

using platform::ui::Screen;

// A fading bubble is kept a little past its fade, which ends with it ordering itself out.
constexpr platform::Duration siriTextFadeAllowance{0.25};

}  // namespace

DashboardOverlays::Seams DashboardOverlays::seamsOf(const DashboardEnvironment& environment) {
    return Seams{environment.defaults,           environment.scheduler,         environment.workspace,
                 environment.displays,           environment.keyWindowFrame,    environment.makeOverlayPanelWindow,
                 environment.overlayPasteboard,  environment.playOverlaySound};
}

DashboardOverlays::DashboardOverlays(MireluneDashboardModel& dashboard, mireluneoverlays::VoiceCaptureOverlayModel& model, Seams seams)
    : dashboard_(dashboard), model_(model), seams_(std::move(seams)), sharedModel_(&model_, [](auto*) {}) {}

DashboardOverlays::~DashboardOverlays() {
    if (seams_.workspace)
        for (const auto token : workspaceNotificationTokens_) seams_.workspace->notificationCenter().removeObserver(token);
}

void DashboardOverlays::installObservers() {
    const QPointer<MireluneDashboardModel> self(&dashboard_);
    if (seams_.displays) {
        seams_.displays->addChangeObserver([self] {
            if (self) self->updateOverlayPanels();
        });
    }
    if (seams_.workspace) {
        workspaceNotificationTokens_.push_back(seams_.workspace->notificationCenter().addObserver(
            platform::Workspace::didActivateApplicationNotification,
            [self](const base::Notification&) {
                if (self && !self->overlayOnAllScreens()) self->updateOverlayPanels();
            },
            base::NotificationCenter::Delivery::mainThread));
    }
}

void DashboardOverlays::overlayStyleChanged(const std::string& style) {
    using mirelunestorage::StorageKeys;
    StorageKeys.overlayStyle.write(style, *seams_.defaults);
    // Only the siri look is placed by the user; any other style forgets where it was put.
    if (base::fromRawValue<mireluneoverlays::VoiceOverlayVisualStyle>(style) != mireluneoverlays::VoiceOverlayVisualStyle::siri) {
        StorageKeys.siriOverlayOriginX.write(std::nullopt, *seams_.defaults);
        StorageKeys.siriOverlayOriginY.write(std::nullopt, *seams_.defaults);
    }
    updateOverlayPanels();
}

void DashboardOverlays::overlaySoundEffectsChanged(bool enabled) {
    mirelunestorage::StorageKeys.overlaySoundEffectsEnabled.write(enabled, *seams_.defaults);
}

void DashboardOverlays::updateOverlayPanels() {
    OverlayDebugLog([&] {
        return std::string("updateOverlayPanels: shouldShowSonatra=") + overlayTraceFlag(shouldShowSonatraStatusOverlay()) +
               " transcriptionResult=" + overlayTraceFlag(dashboard_.transcriptionResultPresentation().has_value()) +
               " sonatraError=" + overlayTraceFlag(dashboard_.sonatraErrorPresentation().has_value());
    });
    DashboardVoicePipeline* const pipeline = dashboard_.voicePipeline();
    if (!pipeline) return;
    pipeline->populateOverlayModel();
    if (shouldShowSonatraStatusOverlay()) pipeline->syncVoiceCaptureOverlay(3.0);
    if (dashboard_.transcriptionResultPresentation()) pipeline->syncTranscriptionResultOverlay();
    if (dashboard_.sonatraErrorPresentation()) pipeline->syncSonatraErrorOverlay();
}

void DashboardOverlays::hideVoiceCaptureOverlayPanels(bool animated) {
    using mireluneoverlays::VoiceOverlayVisualStyle;
    const bool siriStyle =
        base::fromRawValue<VoiceOverlayVisualStyle>(dashboard_.overlayStyle()).value_or(VoiceOverlayVisualStyle::siri) ==
        VoiceOverlayVisualStyle::siri;
    if (animated && siriStyle) {
        hideSiriTextOverlayPanelsWithAnimation();
        dashboard_.set_voiceCaptureOverlayInputSource(std::nullopt);
        return;
    }
    for (const auto& [screen, capture] : dashboard_.voiceCaptureOverlayPanels()) capture.window->orderOut();
    for (const auto& [screen, bubble] : dashboard_.voiceCaptureSiriTextOverlayPanels()) bubble.panel->hideImmediately();
    dashboard_.set_voiceCaptureSiriTextOverlayPanels({});
    dashboard_.set_voiceCaptureOverlayInputSource(std::nullopt);
}

void DashboardOverlays::hideSiriTextOverlayPanelsWithAnimation() {
    const auto bubbles = dashboard_.voiceCaptureSiriTextOverlayPanels();
    dashboard_.set_voiceCaptureSiriTextOverlayPanels({});
    for (const auto& [screen, bubble] : bubbles) fadeOutSiriTextOverlayPanel(bubble);
}

void DashboardOverlays::fadeOutSiriTextOverlayPanel(const dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>& bubble) {
    bubble.panel->hideWithAnimation();
    fadingSiriTextOverlayPanels_.push_back(bubble);
    // The step runs only while the dashboard, and so this object, lives.
    dashboard::startDelayed(dashboard_, *seams_.scheduler, siriTextFadeAllowance, [this, panel = bubble.panel](MireluneDashboardModel&) {
        std::erase_if(fadingSiriTextOverlayPanels_, [&](const auto& kept) { return kept.panel == panel; });
    });
}

void DashboardOverlays::dismissTranscriptionResultOverlay() {
    dashboard_.setSelectedOptionIndex(0);
    dashboard_.setTranscriptionResultPresentation(std::nullopt);
    dashboard_.syncSelectMouseRoutingSuppression();
    dashboard_.setVoiceCaptureTextInjectionTarget(std::nullopt);
    if (DashboardVoicePipeline* const pipeline = dashboard_.voicePipeline()) pipeline->syncTranscriptionResultOverlay();
}

void DashboardOverlays::presentSonatraErrorDetails() {
    const auto& panels = dashboard_.sonatraErrorPanels();
    if (panels.empty()) return;
    auto chosen = panels.begin();
    if (const auto screen = OverlayScreenTargeting::focusedScreen(overlayScreenSources()))
        if (const auto found = panels.find(screen->id); found != panels.end()) chosen = found;
    chosen->second.window->orderFrontRegardless();
    chosen->second.panel->presentDetails();
}

bool DashboardOverlays::shouldShowSonatraStatusOverlay() const {
    if (dashboard_.isTestRecording()) return false;
    if (!dashboard_.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>()) return true;
    return dashboard_.sonatraAutomationResultSummary().has_value();
}

OverlayScreenSources DashboardOverlays::overlayScreenSources() const {
    OverlayScreenSources sources;
    sources.screens = [this] { return dashboard_.currentScreens(); };
    sources.mainScreen = [this]() -> std::optional<Screen> {
        const auto screens = dashboard_.currentScreens();
        if (screens.empty()) return std::nullopt;
        return screens.front();
    };
    sources.keyWindowScreen = [this]() -> std::optional<Screen> {
        const auto frame = seams_.keyWindowFrame ? seams_.keyWindowFrame() : std::nullopt;
        const auto screens = dashboard_.currentScreens();
        if (!frame || screens.empty()) return std::nullopt;
        const platform::Point centre{frame->minX() + frame->size.width / 2,
                                     screens.front().frame.size.height - (frame->minY() + frame->size.height / 2)};
        return platform::ui::screenContaining(centre, screens);
    };
    sources.mouseLocation = [this] { return dashboard_.pointerLocationOnScreens(dashboard_.currentScreens()); };
    sources.windowList = [this]() -> std::optional<std::vector<platform::OnScreenWindow>> {
        if (!seams_.workspace) return std::nullopt;
        return seams_.workspace->onScreenWindows();
    };
    sources.ownProcessIdentifier = seams_.workspace ? seams_.workspace->ownProcessIdentifier() : ::getpid();
    return sources;
}

std::vector<Screen> DashboardOverlays::overlayTargetScreens() const {
    return OverlayScreenTargeting::overlayTargetScreens(dashboard_.overlayOnAllScreens(), overlayScreenSources());
}

}  // namespace mirelunefeature
