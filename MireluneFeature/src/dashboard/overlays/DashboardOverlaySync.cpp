/*
 * Keeps the overlay windows in step with the overlay model, with one panel per target screen for
 * capture, Siri text, transcription result and error. Each kind has its own sync method, which
 * hides its panels when there is nothing to show and otherwise hands its store to
 * syncOverlayPanels with callbacks to make, configure and hide a panel. syncVoiceCaptureOverlay is
 * the main path: it populates the model, handles sound and timer, then syncs the capture panels
 * and after them the Siri text panels, which are laid out against the capture panels.
 */
#include "dashboard/overlays/DashboardOverlays.h"

#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <mireluneoverlays/SonatraErrorOverlayPanel.h>
#include <mireluneoverlays/TranscriptionResultOverlayPanel.h>
#include <mireluneoverlays/TranscriptionResultOverlayRootView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayPanel.h>
#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>

#include <base/RawValues.h>
#include <platform/ui/WindowPort.h>

#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <set>

namespace mirelunefeature {

namespace {

using keelbase::VoiceCaptureStage;
using mireluneoverlays::VoiceOverlayVisualStyle;
using platform::ui::Screen;

// Brings `panels` in line with `targetScreens`: the panels of screens no longer targeted are
// hidden and dropped, each target screen gets its panel once, and every target's panel is
// configured. The store is written once, so observers hear of one change.
template <class Panel, class Make, class Configure, class Hide>
dashboard::ScreenPanels<Panel> syncOverlayPanels(dashboard::ScreenPanels<Panel> panels, const std::vector<Screen>& targetScreens,
                                                 Make makePanel, Configure configure, Hide hide) {
    // With panels for screens 1 and 2 and targets 2 and 3, panel 1 is hidden and dropped, panel 2
    // is kept and configured, and panel 3 is made and configured. An empty target list drops them
    // all.
    std::set<std::uint64_t> targets;
    for (const Screen& screen : targetScreens) targets.insert(screen.id);
    for (auto entry = panels.begin(); entry != panels.end();) {
        if (targets.contains(entry->first)) {
            ++entry;
            continue;
        }
        // Hiding comes before erasing, because the entry may hold the last reference to the panel
        // and its window. erase returns the next entry, which keeps the loop valid.
        hide(entry->second);
        entry = panels.erase(entry);
    }
    for (const Screen& screen : targetScreens) {
        // A screen listed twice finds the panel made for its first mention, so it is configured
        // again but not made again. New panels are in this local map only until the caller stores
        // the result.
        auto found = panels.find(screen.id);
        if (found == panels.end()) found = panels.emplace(screen.id, makePanel(screen)).first;
        configure(found->second, screen);
    }
    return panels;
}

std::string decimal(double value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 1512.5 stays "1512.5" and 800.0
    // becomes "800". The longest such text fits well within the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string describe(const platform::Rect& frame) {
    return "(" + decimal(frame.origin.x) + ", " + decimal(frame.origin.y) + ", " + decimal(frame.size.width) + ", " +
           decimal(frame.size.height) + ")";
}

std::string describe(const platform::Size& size) { return "(" + decimal(size.width) + ", " + decimal(size.height) + ")"; }

std::string identity(const void* panel) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", panel);
    return text;
}

// A window that does not take the root view in (a test's) leaves it to the window's handle,
// which goes after the panel and so before the view could reach the panel's models.
std::shared_ptr<platform::ui::WindowPort> owningRootView(std::shared_ptr<platform::ui::WindowPort> window, QWidget* rootView) {
    // The raw pointer is taken before window is moved into the deleter, which then keeps the real
    // window alive until the last copy of the returned pointer goes.
    platform::ui::WindowPort* const port = window.get();
    return std::shared_ptr<platform::ui::WindowPort>(port, [window = std::move(window), root = QPointer<QWidget>(rootView)](platform::ui::WindowPort*) mutable {
        // A root view with a parent is deleted by that parent, and one already deleted reads as
        // null here, so neither is deleted twice. The window is released after the view.
        if (root && !root->parent()) delete root.data();
        window.reset();
    });
}

// In these stages the Siri text panels are not wanted, and leaving them hides the capture panels
// directly.
bool isConsoleStage(const VoiceCaptureStage& stage) {
    return stage.is<VoiceCaptureStage::AutomationRunning>() || stage.is<VoiceCaptureStage::AutomationCompleted>();
}

}  // namespace

void DashboardOverlays::syncVoiceCaptureOverlay(double dismissDuration) {
    const bool shouldShow = shouldShowSonatraStatusOverlay();
    // Has to be read before populateOverlayModel, which replaces the model's visibility and stage
    // with the new ones.
    const bool wasShowingConsole = model_.shouldShow() && isConsoleStage(model_.stage());
    populateOverlayModel();
    // The sound marks the change from hidden to shown: repeated syncs while the overlay is up stay
    // silent, because the flag is stored just below.
    if (shouldShow && !wasShowingSonatraOverlay()) playOverlaySound(mireluneoverlays::OverlaySoundEffect::pop);
    set_wasShowingSonatraOverlay(shouldShow);

    if (!shouldShow) {
        seams_.panelsHidden();
        cancelSummaryAutoDismiss();
        // Coming from a console stage, the capture panels are hidden here at once. Otherwise just
        // the Siri text panels are hidden, and the capture panels stay in their store until the
        // hide callback or a later sync deals with them.
        if (wasShowingConsole) {
            hideVoiceCaptureOverlayPanels(false);
            return;
        }
        hideSiriTextOverlayPanelsWithAnimation();
        return;
    }

    const Request request = seams_.request();
    // Each sync in this state restarts the wait with the new duration. In another state a pending
    // dismissal is cancelled, as it would otherwise clear the automation texts of whatever has
    // started since.
    if (request.execution.stage.is<VoiceCaptureStage::Idle>() && request.resultSummary) {
        scheduleSummaryAutoDismiss(dismissDuration);
    } else {
        cancelSummaryAutoDismiss();
    }
    // The model, the sound and the timer are already up to date at this point, so they work
    // without a window factory or pasteboard; only the panels are skipped.
    if (!seams_.makePanelWindow || !seams_.pasteboard) return;
    const std::vector<Screen> targetScreens = overlayTargetScreens();
    using Capture = dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureOverlayPanel>;
    set_voiceCaptureOverlayPanels(syncOverlayPanels(
        voiceCaptureOverlayPanels(), targetScreens,
        [this](const Screen& screen) {
            auto window = seams_.makePanelWindow();
            // The panel is given the window by reference, so the window is moved into the Capture
            // only afterwards and is kept there beside the panel.
            auto panel = std::make_shared<mireluneoverlays::VoiceCaptureOverlayPanel>(sharedModel_, screen, *window,
                                                                                       *seams_.pasteboard);
            return Capture{std::move(window), std::move(panel)};
        },
        [](const Capture& capture, const Screen&) {
            capture.panel->refreshLayout();
            capture.window->orderFrontRegardless();
        },
        [](const Capture& capture) { capture.window->orderOut(); }));
    // Has to follow the storing of the capture panels, since the text panels look up their
    // screen's capture panel in that store.
    syncSiriTextOverlayPanels(targetScreens);
}

void DashboardOverlays::syncSiriTextOverlayPanels(const std::vector<Screen>& targetScreens) {
    const auto style = mireluneoverlays::resolvedVoiceOverlayStyle(overlayStyle());
    // The text panels belong to the Siri style alone; after a change of style or on entering a
    // console stage, the next sync hides them.
    const bool wanted = style == VoiceOverlayVisualStyle::siri && !isConsoleStage(seams_.request().execution.stage);
    if (!wanted || !seams_.makePanelWindow) {
        hideSiriTextOverlayPanelsWithAnimation();
        return;
    }
    using Bubble = dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>;
    set_voiceCaptureSiriTextOverlayPanels(syncOverlayPanels(
        voiceCaptureSiriTextOverlayPanels(), targetScreens,
        [this](const Screen& screen) {
            auto window = seams_.makePanelWindow();
            auto panel = std::make_shared<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>(screen, *window);
            return Bubble{std::move(window), std::move(panel)};
        },
        [this](const Bubble& bubble, const Screen& screen) {
            const auto& captures = voiceCaptureOverlayPanels();
            // A text panel is laid out against the capture panel of the same screen; on a screen
            // without one it is hidden but kept in the store, ready for a later sync.
            if (const auto capture = captures.find(screen.id); capture != captures.end())
                bubble.panel->refreshLayout(model_, capture->second.panel);
            else
                bubble.panel->hideWithAnimation();
        },
        [this](const Bubble& bubble) { fadeOutSiriTextOverlayPanel(bubble); }));
}

void DashboardOverlays::syncTranscriptionResultOverlay() {
    const auto& presentation = model_.transcriptionResultPresentation();
    const bool isTestRecording = seams_.request().isTestRecording;
    OverlayDebugLog([&] {
        return "syncTranscriptionResultOverlay: presentation=" + overlayTraceDescription(presentation) + " isTestRecording=" + overlayTraceFlag(isTestRecording);
    });
    using Result = dashboard::ScreenPanel<mireluneoverlays::TranscriptionResultOverlayPanel>;
    // A test recording hides the result even though the model still has one, so a sync after the
    // test can show it again.
    if (!presentation || isTestRecording || !seams_.makePanelWindow) {
        OverlayDebugLog([] { return std::string("syncTranscriptionResultOverlay: early-return (nil or test)"); });
        for (const auto& [screen, result] : transcriptionResultPanels()) result.window->orderOut();
        set_transcriptionResultPanels({});
        return;
    }
    OverlayDebugLog([&] {
        return "syncTranscriptionResultOverlay: creating panels, overlayModel.panelFontSize=" + decimal(model_.panelFontSize()) +
               " resolvedStyle=" + std::string(base::rawValue(model_.resolvedStyle()));
    });
    set_transcriptionResultPanels(syncOverlayPanels(
        transcriptionResultPanels(), overlayTargetScreens(),
        [this](const Screen& screen) {
            auto* rootView = new mireluneoverlays::TranscriptionResultOverlayRootView(model_, screen);
            // The root view has no owner when it is created. Wrapping the window before the panel
            // is made ensures that the view is deleted even if the window never takes it in.
            auto window = owningRootView(seams_.makePanelWindow(), rootView);
            auto panel = std::make_shared<mireluneoverlays::TranscriptionResultOverlayPanel>(rootView, &model_, screen, window);
            return Result{std::move(window), std::move(panel)};
        },
        [this](const Result& result, const Screen& screen) {
            OverlayDebugLog([&] { return "syncTranscriptionResultOverlay: configure panel=" + identity(result.panel.get()) + " screen=" + screen.name; });
            result.panel->refreshLayout();
            result.panel->positionOnTargetScreen(false);
            result.window->orderFrontRegardless();
            result.panel->refreshLayout();
            OverlayDebugLog([&] {
                const auto& shown = model_.transcriptionResultPresentation();
                return "syncTranscriptionResultOverlay: AFTER orderFront frame=" + describe(result.window->frame()) +
                       " isVisible=" + overlayTraceFlag(result.window->isVisible()) + " contentSize=" + describe(result.window->frame().size) +
                       " overlayModel.transcription=" + overlayTraceDescription(shown ? std::optional(shown->text) : std::nullopt);
            });
        },
        [](const Result& result) { result.window->orderOut(); }));
}

void DashboardOverlays::syncSonatraErrorOverlay() {
    using Error = dashboard::ScreenPanel<mireluneoverlays::SonatraErrorOverlayPanel>;
    if (!model_.sonatraErrorPresentation() || !seams_.makePanelWindow) {
        for (const auto& [screen, error] : sonatraErrorPanels()) error.window->orderOut();
        set_sonatraErrorPanels({});
        return;
    }
    // Targets and focus come from the same sources, so the focused screen is judged on the same
    // state as the list of screens.
    const OverlayScreenSources sources = overlayScreenSources();
    const std::optional<Screen> focused = OverlayScreenTargeting::focusedScreen(sources);
    set_sonatraErrorPanels(syncOverlayPanels(
        sonatraErrorPanels(), OverlayScreenTargeting::overlayTargetScreens(overlayOnAllScreens(), sources),
        [this](const Screen& screen) {
            QWidget* rootView = nullptr;
            const auto makeRootView = [&rootView](mireluneoverlays::SonatraErrorOverlayCardModel& card) {
                // The view is noted as the panel's factory makes it, so that the window can be
                // wrapped with it afterwards. The reference is to a local, so this factory must
                // not be called after the enclosing lambda returns.
                return rootView = mireluneoverlays::SonatraErrorOverlayPanel::defaultRootView()(card);
            };
            auto window = seams_.makePanelWindow();
            auto panel = std::make_shared<mireluneoverlays::SonatraErrorOverlayPanel>(&model_, screen, window, makeRootView);
            return Error{owningRootView(std::move(window), rootView), std::move(panel)};
        },
        [&focused](const Error& error, const Screen& screen) {
            error.panel->refreshLayout();
            error.panel->positionOnTargetScreen();
            // Only the focused screen's panel asks to become the key window; with error panels on
            // three screens the other two just come to the front. With no focused screen, none
            // takes the keyboard.
            if (focused && focused->id == screen.id)
                error.window->makeKeyAndOrderFront();
            else
                error.window->orderFrontRegardless();
        },
        [](const Error& error) { error.window->orderOut(); }));
}

// A lighter path than syncVoiceCaptureOverlay for text that changes during a capture: it updates
// the partial text and the presentation and lays out the existing capture panels, without making
// new ones, playing a sound or touching the summary timer.
void DashboardOverlays::refreshVoiceCaptureOverlayLayout() {
    const Request request = seams_.request();
    if (!shouldShowStatus(request)) return;
    model_.set_partialText(request.execution.partialText);
    model_.set_presentation(presentation(request));
    // The model is updated before this loop, so that the panels are laid out for the new text.
    for (const auto& [screen, capture] : voiceCaptureOverlayPanels()) capture.panel->refreshLayout();
    if (!shouldShowSonatraStatusOverlay()) {
        hideSiriTextOverlayPanelsWithAnimation();
        return;
    }
    syncSiriTextOverlayPanels(overlayTargetScreens());
}

}  // namespace mirelunefeature
