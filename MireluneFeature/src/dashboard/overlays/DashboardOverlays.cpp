/*
 * Loads and saves the overlay panels' settings and decides when those panels are laid out, hidden
 * or dropped. A changed setting other than the sound switch, a screen change or, with the panels
 * on one screen, an application activation ends in updateOverlayPanels, which refills the model
 * and then syncs, through pipeline(), the panels that have something to show. Taking panels down
 * has its own methods, and a fading bubble stays in a separate list until a step from startDelayed
 * removes it. Delayed steps and observer callbacks check that the object still exists before they
 * touch it.
 */
#include "dashboard/overlays/DashboardOverlays.h"

#include <mirelunefeature/dashboard/DashboardEnvironment.h>
#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <mireluneoverlays/OverlayStyleMigration.h>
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

#include "dashboard/DashboardTaskLifetime.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <unistd.h>

namespace mirelunefeature {

namespace {

using platform::ui::Screen;

// A fading bubble is kept a little past its fade, which ends with it ordering itself out.
constexpr platform::Duration siriTextFadeAllowance{0.25};

// `read` at the first call only; every copy gives that answer.
template <class Value>
std::function<Value()> readOnce(std::function<Value()> read) {
    // The cell is shared so that copies of the returned function fill and read one answer. The
    // outer optional tells "not read yet" from an answer that is itself empty, so a nullopt result
    // is kept too and not read again.
    auto kept = std::make_shared<std::optional<Value>>();
    return [read = std::move(read), kept] {
        if (!*kept) *kept = read();
        return **kept;
    };
}

}  // namespace

// Fills only what the environment supplies. The caller still has to set model, which the
// constructor dereferences, and callbacks such as request and screens, which are called without a
// check.
DashboardOverlays::Seams DashboardOverlays::seamsOf(const DashboardEnvironment& environment) {
    return Seams{.defaults = environment.defaults,
                 .scheduler = environment.scheduler,
                 .workspace = environment.workspace,
                 .displays = environment.displays,
                 .keyWindowFrame = environment.keyWindowFrame,
                 .makePanelWindow = environment.makeOverlayPanelWindow,
                 .pasteboard = environment.overlayPasteboard,
                 .playSound = environment.playOverlaySound};
}

// Relies on seams_ being declared before model_: members are initialised in declaration order, and
// model_ binds to what seams_.model points at.
DashboardOverlays::DashboardOverlays(Seams seams)
    : seams_(std::move(seams)), model_(*seams_.model), sharedModel_(&model_, [](auto*) {}) {
    readStoredSettings();
}

DashboardOverlays::~DashboardOverlays() {
    // Cancelled first, so that steps still waiting in startDelayed end without running.
    lifetime_.cancel();
    if (seams_.workspace)
        for (const auto token : workspaceNotificationTokens_) seams_.workspace->notificationCenter().removeObserver(token);
}

void DashboardOverlays::readStoredSettings() {
    using mirelunestorage::StorageKeys;
    platform::UserDefaults& defaults = *seams_.defaults;
    // The old appearance settings become this version's style before the style is read, so the
    // launch that migrates already shows the migrated style.
    mireluneoverlays::OverlayStyleMigration::runIfNeeded(defaults);
    // The fields are assigned whole instead of through their setters, so loading neither writes
    // the values back nor starts a layout pass.
    overlayStyle_ = Observed<std::string>(StorageKeys.overlayStyle.read(defaults));
    overlayOnAllScreens_ = Observed<bool>(StorageKeys.overlayOnAllScreens.read(defaults));
    overlaySoundEffectsEnabled_ = Observed<bool>(StorageKeys.overlaySoundEffectsEnabled.read(defaults));
    overlayGlassMode_ = Observed<std::string>(StorageKeys.overlayGlassMode.read(defaults));
    overlayLiquidGradientEnabled_ = Observed<bool>(StorageKeys.overlayLiquidGradientEnabled.read(defaults));
    showOverlayPromptName_ = Observed<bool>(StorageKeys.showOverlayPromptName.read(defaults));
    showOverlayMicrophoneName_ = Observed<bool>(StorageKeys.showOverlayMicrophoneName.read(defaults));
    const double transcriptionSize = StorageKeys.transcriptionFontSize.read(defaults);
    const double legacySize = StorageKeys.legacyOverlayFontSize.read(defaults);
    // A size of zero or less counts as not set. A stored 0 with a legacy size of 14 gives 14; with
    // both at 0 the result is 10.
    transcriptionFontSize_ = Observed<double>(transcriptionSize > 0 ? transcriptionSize : legacySize > 0 ? legacySize : 10);
    const double panelSize = StorageKeys.panelFontSize.read(defaults);
    panelFontSize_ = Observed<double>(panelSize > 0 ? panelSize : 13);
    overlayFontName_ = Observed<std::string>(StorageKeys.overlayFontName.read(defaults));
}

// The property list passes four arguments per entry; the initial value plays no part in defining a
// setter.
#define MIRELUNE_OVERLAY_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(DashboardOverlays, kind, type, name)
MIRELUNE_OVERLAY_PROPERTIES(MIRELUNE_OVERLAY_SETTER)
#undef MIRELUNE_OVERLAY_SETTER

void DashboardOverlays::didSet_overlayStyle(const std::string&) {
    using mirelunestorage::StorageKeys;
    StorageKeys.overlayStyle.write(overlayStyle(), *seams_.defaults);
    // Only the siri look is placed by the user; any other style forgets where it was put.
    if (base::fromRawValue<mireluneoverlays::VoiceOverlayVisualStyle>(overlayStyle()) != mireluneoverlays::VoiceOverlayVisualStyle::siri) {
        // A style string that matches no known style yields an empty optional, which also differs
        // from siri, so the origin is cleared in that case as well.
        StorageKeys.siriOverlayOriginX.write(std::nullopt, *seams_.defaults);
        StorageKeys.siriOverlayOriginY.write(std::nullopt, *seams_.defaults);
    }
    updateOverlayPanels();
}

void DashboardOverlays::didSet_overlayOnAllScreens(bool) {
    settingChanged(mirelunestorage::StorageKeys.overlayOnAllScreens, overlayOnAllScreens());
}

void DashboardOverlays::didSet_overlaySoundEffectsEnabled(bool) {
    mirelunestorage::StorageKeys.overlaySoundEffectsEnabled.write(overlaySoundEffectsEnabled(), *seams_.defaults);
}

void DashboardOverlays::didSet_overlayGlassMode(const std::string&) {
    settingChanged(mirelunestorage::StorageKeys.overlayGlassMode, overlayGlassMode());
}

void DashboardOverlays::didSet_overlayLiquidGradientEnabled(bool) {
    settingChanged(mirelunestorage::StorageKeys.overlayLiquidGradientEnabled, overlayLiquidGradientEnabled());
}

void DashboardOverlays::didSet_showOverlayPromptName(bool) {
    settingChanged(mirelunestorage::StorageKeys.showOverlayPromptName, showOverlayPromptName());
}

void DashboardOverlays::didSet_showOverlayMicrophoneName(bool) {
    settingChanged(mirelunestorage::StorageKeys.showOverlayMicrophoneName, showOverlayMicrophoneName());
}

void DashboardOverlays::didSet_transcriptionFontSize(double) {
    settingChanged(mirelunestorage::StorageKeys.transcriptionFontSize, transcriptionFontSize());
}

void DashboardOverlays::didSet_panelFontSize(double) { settingChanged(mirelunestorage::StorageKeys.panelFontSize, panelFontSize()); }

void DashboardOverlays::didSet_overlayFontName(const std::string&) {
    settingChanged(mirelunestorage::StorageKeys.overlayFontName, overlayFontName());
}

// Meant to be called once: a second call would register a second set of observers, and each change
// would then lay the panels out twice.
void DashboardOverlays::installObservers() {
    // The callbacks hold a QPointer, which turns null when this object is destroyed, so a late
    // screen change does nothing. The displays observer is not removed in the destructor and
    // depends on this.
    const QPointer<DashboardOverlays> self(this);
    if (seams_.displays) {
        seams_.displays->addChangeObserver([self] {
            if (self) self->updateOverlayPanels();
        });
    }
    if (seams_.workspace) {
        workspaceNotificationTokens_.push_back(seams_.workspace->notificationCenter().addObserver(
            platform::Workspace::didActivateApplicationNotification,
            [self](const base::Notification&) {
                // The setting is read at each activation, so switching it takes effect without
                // registering again. With panels on every screen, the application in front does
                // not change where they belong.
                if (self && !self->overlayOnAllScreens()) self->updateOverlayPanels();
            },
            base::NotificationCenter::Delivery::mainThread));
    }
}

DashboardTask DashboardOverlays::startDelayed(platform::Duration delay, std::function<void()> step) {
    const DashboardTask task;
    // The lambda captures nothing and takes all it needs as parameters, because a coroutine copies
    // its parameters into its own frame, while captures would be gone with the temporary lambda
    // after this statement.
    [](QPointer<DashboardOverlays> self, platform::Scheduler* scheduler, platform::Duration delay, DashboardTask task,
       std::function<void()> step) -> QCoro::Task<void> {
        const dashboard::TiedToLifetime tie(self->lifetime_, task);
        auto sleep = dashboard::sleepUnlessCancelled(*scheduler, delay, task);
        const bool slept = co_await std::move(sleep);
        // Both checks are needed: the object may have gone during the wait, and a cancelled sleep
        // returns false. Steps may therefore capture a plain this.
        if (self && slept) step();
    }(QPointer<DashboardOverlays>(this), seams_.scheduler, delay, task, std::move(step));
    return task;
}

void DashboardOverlays::updateOverlayPanels() {
    OverlayDebugLog([&] {
        return std::string("updateOverlayPanels: shouldShowSonatra=") + overlayTraceFlag(shouldShowSonatraStatusOverlay()) +
               " transcriptionResult=" + overlayTraceFlag(model_.transcriptionResultPresentation().has_value()) +
               " sonatraError=" + overlayTraceFlag(model_.sonatraErrorPresentation().has_value());
    });
    DashboardVoicePipeline& panels = pipeline();
    // Comes before the syncs, and the two presentation checks below read the model as it stands
    // afterwards.
    panels.populateOverlayModel();
    // A false condition skips the sync and leaves that panel as it is, so this pass does not take
    // down a panel whose content has gone.
    if (shouldShowSonatraStatusOverlay()) panels.syncVoiceCaptureOverlay(3.0);
    if (model_.transcriptionResultPresentation()) panels.syncTranscriptionResultOverlay();
    if (model_.sonatraErrorPresentation()) panels.syncSonatraErrorOverlay();
}

void DashboardOverlays::hideVoiceCaptureOverlayPanels(bool animated) {
    using mireluneoverlays::VoiceOverlayVisualStyle;
    // An unknown style string counts as siri here.
    const bool siriStyle =
        base::fromRawValue<VoiceOverlayVisualStyle>(overlayStyle()).value_or(VoiceOverlayVisualStyle::siri) ==
        VoiceOverlayVisualStyle::siri;
    if (animated && siriStyle) {
        hideSiriTextOverlayPanelsWithAnimation();
        set_voiceCaptureOverlayInputSource(std::nullopt);
        return;
    }
    // Reached without animation or with another style. The capture windows are ordered out but
    // stay in their map, while the bubbles are hidden at once and dropped.
    for (const auto& [screen, capture] : voiceCaptureOverlayPanels()) capture.window->orderOut();
    for (const auto& [screen, bubble] : voiceCaptureSiriTextOverlayPanels()) bubble.panel->hideImmediately();
    set_voiceCaptureSiriTextOverlayPanels({});
    set_voiceCaptureOverlayInputSource(std::nullopt);
}

void DashboardOverlays::hideSiriTextOverlayPanelsWithAnimation() {
    // A copy, because the next line empties the property. Emptying it before the fades start means
    // a sync during a fade finds no bubble there to reuse.
    const auto bubbles = voiceCaptureSiriTextOverlayPanels();
    set_voiceCaptureSiriTextOverlayPanels({});
    for (const auto& [screen, bubble] : bubbles) fadeOutSiriTextOverlayPanel(bubble);
}

void DashboardOverlays::fadeOutSiriTextOverlayPanel(const dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>& bubble) {
    bubble.panel->hideWithAnimation();
    fadingSiriTextOverlayPanels_.push_back(bubble);
    // The entry is found by its panel and not by position, since other fades may add or remove
    // entries during the wait. The returned task is not kept, so only the end of this object
    // cancels the step.
    startDelayed(siriTextFadeAllowance, [this, panel = bubble.panel] {
        std::erase_if(fadingSiriTextOverlayPanels_, [&](const auto& kept) { return kept.panel == panel; });
    });
}

// Clears the selection and the result before the callbacks run, so they already find no result in
// the model.
void DashboardOverlays::dismissTranscriptionResultOverlay() {
    model_.set_selectedOptionIndex(0);
    model_.set_transcriptionResultPresentation(std::nullopt);
    seams_.panelDismissed();
    seams_.resultWithdrawn();
    // Called directly because updateOverlayPanels skips this sync once the presentation is empty.
    pipeline().syncTranscriptionResultOverlay();
}

void DashboardOverlays::presentSonatraErrorDetails() {
    const auto& panels = sonatraErrorPanels();
    if (panels.empty()) return;
    auto chosen = panels.begin();
    // Prefers the error panel on the focused screen and otherwise keeps the first one in the map,
    // so a panel is opened even if no screen is focused or the focused one has none.
    if (const auto screen = OverlayScreenTargeting::focusedScreen(overlayScreenSources()))
        if (const auto found = panels.find(screen->id); found != panels.end()) chosen = found;
    chosen->second.window->orderFrontRegardless();
    chosen->second.panel->presentDetails();
}

bool DashboardOverlays::shouldShowSonatraStatusOverlay() const { return shouldShowStatus(seams_.request()); }

bool DashboardOverlays::shouldShowStatus(const Request& request) const {
    // Tested first, so a microphone test shows nothing even if a summary is present. After that,
    // an idle request still counts as shown while its result summary remains.
    if (request.isTestRecording) return false;
    if (!request.execution.stage.is<keelbase::VoiceCaptureStage::Idle>()) return true;
    return request.resultSummary.has_value();
}

OverlayScreenSources DashboardOverlays::overlayScreenSources() const {
    OverlayScreenSources sources;
    // Copies of this function share one reading, so the main screen, key window and pointer
    // lookups below work from the same screen list. Each call to overlayScreenSources starts with
    // a fresh reading.
    const auto screens = readOnce<std::vector<Screen>>(seams_.screens);
    sources.screens = screens;
    sources.mainScreen = [screens]() -> std::optional<Screen> {
        const auto all = screens();
        if (all.empty()) return std::nullopt;
        return all.front();
    };
    sources.keyWindowScreen = [this, screens]() -> std::optional<Screen> {
        const auto frame = seams_.keyWindowFrame ? seams_.keyWindowFrame() : std::nullopt;
        if (!frame) return std::nullopt;
        const auto all = screens();
        if (all.empty()) return std::nullopt;
        // The vertical centre is flipped about the first screen's height to match the screens'
        // coordinates. With that screen 1000 high and a frame at minY 100 with height 200, the
        // result is 1000 - (100 + 100) = 800.
        const platform::Point centre{frame->minX() + frame->size.width / 2,
                                     all.front().frame.size.height - (frame->minY() + frame->size.height / 2)};
        return platform::ui::screenContaining(centre, all);
    };
    sources.mouseLocation = readOnce<std::optional<platform::Point>>([this, screens] { return seams_.pointerLocation(screens()); });
    // Read only if the targeting asks for it, and at most once. The lambdas here capture this, so
    // the sources must not outlive the object.
    sources.windowList = readOnce<std::optional<std::vector<platform::OnScreenWindow>>>(
        [this]() -> std::optional<std::vector<platform::OnScreenWindow>> {
            if (!seams_.workspace) return std::nullopt;
            return seams_.workspace->onScreenWindows();
        });
    sources.ownProcessIdentifier = seams_.workspace ? seams_.workspace->ownProcessIdentifier() : ::getpid();
    return sources;
}

std::vector<Screen> DashboardOverlays::overlayTargetScreens() const {
    return OverlayScreenTargeting::overlayTargetScreens(overlayOnAllScreens(), overlayScreenSources());
}

}  // namespace mirelunefeature
