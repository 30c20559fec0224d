#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>
#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <mireluneoverlays/SonatraErrorOverlayPanel.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayPanel.h>
#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>
#include <mireluneoverlays/VoiceOverlayVisualStyle.h>

#include <platform/Workspace.h>
#include <platform/ui/WindowPort.h>

#include "dashboard/DashboardTasks.h"

#include <unistd.h>

namespace mirelunefeature {

namespace {

using platform::ui::Screen;

// A fading bubble is kept a little past its fade, which ends with it ordering itself out.
constexpr platform::Duration siriTextFadeAllowance{0.25};

}  // namespace

void MireluneDashboardModel::updateOverlayPanels() {
    OverlayDebugLog([&] {
        return std::string("updateOverlayPanels: shouldShowSonatra=") + overlayTraceFlag(shouldShowSonatraStatusOverlay()) +
               " transcriptionResult=" + overlayTraceFlag(transcriptionResultPresentation().has_value()) +
               " sonatraError=" + overlayTraceFlag(sonatraErrorPresentation().has_value());
    });
    if (!voicePipeline_) return;
    voicePipeline_->populateOverlayModel();
    if (shouldShowSonatraStatusOverlay()) voicePipeline_->syncVoiceCaptureOverlay(3.0);
    if (transcriptionResultPresentation()) voicePipeline_->syncTranscriptionResultOverlay();
    if (sonatraErrorPresentation()) voicePipeline_->syncSonatraErrorOverlay();
}

void MireluneDashboardModel::hideVoiceCaptureOverlayPanels(bool animated) {
    using mireluneoverlays::VoiceOverlayVisualStyle;
    const bool siriStyle = base::fromRawValue<VoiceOverlayVisualStyle>(overlayStyle()).value_or(VoiceOverlayVisualStyle::siri) ==
                           VoiceOverlayVisualStyle::siri;
    if (animated && siriStyle) {
        hideSiriTextOverlayPanelsWithAnimation();
        set_voiceCaptureOverlayInputSource(std::nullopt);
        return;
    }
    for (const auto& [screen, capture] : voiceCaptureOverlayPanels()) capture.window->orderOut();
    for (const auto& [screen, bubble] : voiceCaptureSiriTextOverlayPanels()) bubble.panel->hideImmediately();
    set_voiceCaptureSiriTextOverlayPanels({});
    set_voiceCaptureOverlayInputSource(std::nullopt);
}

void MireluneDashboardModel::hideSiriTextOverlayPanelsWithAnimation() {
    const auto bubbles = voiceCaptureSiriTextOverlayPanels();
    set_voiceCaptureSiriTextOverlayPanels({});
    for (const auto& [screen, bubble] : bubbles) fadeOutSiriTextOverlayPanel(bubble);
}

void MireluneDashboardModel::fadeOutSiriTextOverlayPanel(const dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>& bubble) {
    bubble.panel->hideWithAnimation();
    fadingSiriTextOverlayPanels_.push_back(bubble);
    dashboard::startDelayed(*this, scheduler_, siriTextFadeAllowance, [panel = bubble.panel](MireluneDashboardModel& self) {
        auto& fading = self.fadingSiriTextOverlayPanels_;
        std::erase_if(fading, [&](const auto& kept) { return kept.panel == panel; });
    });
}

void MireluneDashboardModel::dismissTranscriptionResultOverlay() {
    setSelectedOptionIndex(0);
    setTranscriptionResultPresentation(std::nullopt);
    syncSelectMouseRoutingSuppression();
    setVoiceCaptureTextInjectionTarget(std::nullopt);
    if (voicePipeline_) voicePipeline_->syncTranscriptionResultOverlay();
}

void MireluneDashboardModel::presentSonatraErrorDetails() {
    const auto& panels = sonatraErrorPanels();
    if (panels.empty()) return;
    auto chosen = panels.begin();
    if (const auto screen = OverlayScreenTargeting::focusedScreen(overlayScreenSources()))
        if (const auto found = panels.find(screen->id); found != panels.end()) chosen = found;
    chosen->second.window->orderFrontRegardless();
    chosen->second.panel->presentDetails();
}

bool MireluneDashboardModel::shouldShowSonatraStatusOverlay() const {
    if (isTestRecording()) return false;
    if (!sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>()) return true;
    return sonatraAutomationResultSummary().has_value();
}

OverlayScreenSources MireluneDashboardModel::overlayScreenSources() const {
    OverlayScreenSources sources;
    sources.screens = [this] { return currentScreens(); };
    sources.mainScreen = [this]() -> std::optional<Screen> {
        const auto screens = currentScreens();
        if (screens.empty()) return std::nullopt;
        return screens.front();
    };
    sources.keyWindowScreen = [this]() -> std::optional<Screen> {
        const auto frame = environment_.keyWindowFrame ? environment_.keyWindowFrame() : std::nullopt;
        const auto screens = currentScreens();
        if (!frame || screens.empty()) return std::nullopt;
        const platform::Point centre{frame->minX() + frame->size.width / 2,
                                     screens.front().frame.size.height - (frame->minY() + frame->size.height / 2)};
        return platform::ui::screenContaining(centre, screens);
    };
    sources.mouseLocation = [this] { return pointerLocationOnScreens(currentScreens()); };
    sources.windowList = [this]() -> std::optional<std::vector<platform::OnScreenWindow>> {
        if (!environment_.workspace) return std::nullopt;
        return environment_.workspace->onScreenWindows();
    };
    sources.ownProcessIdentifier = environment_.workspace ? environment_.workspace->ownProcessIdentifier() : ::getpid();
    return sources;
}

std::vector<Screen> MireluneDashboardModel::overlayTargetScreens() const {
    return OverlayScreenTargeting::overlayTargetScreens(overlayOnAllScreens(), overlayScreenSources());
}

}  // namespace mirelunefeature
