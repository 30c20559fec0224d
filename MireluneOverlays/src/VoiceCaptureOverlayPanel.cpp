/*
 * Sizes, places and configures a window it does not own so that it fits the overlay model's
 * current state. A refresh runs through a short debounce into applyRefreshLayout, which sets the
 * window chrome, measures and bounds the content, and then moves the frame through applyFrame. Two
 * modes share this path: an ordinary overlay that follows its content, and an automation console
 * that the user may resize. The model is locked anew for each operation and may be gone, and
 * deferred work goes through weakly so that it does nothing once the panel is destroyed. Window
 * events record drags of the siri overlay, which later layouts respect.
 */
#include <mireluneoverlays/VoiceCaptureOverlayPanel.h>

#include "CaptureStages.h"

#include <mireluneoverlays/OverlayPanelPositioning.h>
#include <mireluneoverlays/VoiceCaptureOverlayConfiguration.h>
#include <mireluneoverlays/VoiceCaptureOverlayHostingView.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayRootView.h>
#include <mireluneoverlays/console/AutomationConfirmationWindowLayout.h>
#include <mireluneoverlays/console/AutomationConsoleWindowLayout.h>

#include <base/Text.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Notifier.h>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

using PanelStage = keelbase::VoiceCaptureStage;
using Style = VoiceOverlayVisualStyle;
namespace captureLayout = VoiceCaptureOverlayLayout;

constexpr double layoutDebounceSeconds = 0.016;
const platform::ui::Animation frameAnimation = platform::ui::Animation::easeOut(0.18);
const platform::ui::Animation consoleFadeIn = platform::ui::Animation::easeOut(0.12);

// The capsules keep this much more room around them while capturing.
constexpr double standardCaptureInset = 10;

// A null model counts as not being in the console stage, so a true result also proves the pointer
// usable.
bool inConsoleStage(const VoiceCaptureOverlayModel* model) { return model && usesAutomationConsoleWindowChrome(model->stage()); }

bool detailsExpanded(const VoiceCaptureOverlayModel* model) { return model && model->isAutomationConsoleContentExpanded(); }

// An existing presentation decides by its phase; without one, shouldShow stands in.
bool isArmed(const VoiceCaptureOverlayModel& model) {
    const auto& presentation = model.presentation();
    return presentation ? presentation->phase == VoiceCaptureOverlayPhase::armed : model.shouldShow();
}

platform::Size measuredCapsule(const VoiceCaptureOverlayModel& model, const platform::ui::Screen& screen, platform::Size hostingFittingSize) {
    const double f = model.transcriptionFontSize();
    const double sw = screen.frame.size.width;
    const platform::Size notch = screen.resolvedNotchSize();
    const platform::Size measured =
        captureLayout::contentSize(model.partialText(), model.voiceCaptureOverlayPromptName(model.stage()), f, notch.width, notch.height, false, sw);
    // While capturing, the lower bound is the fixed host size, which does not depend on the text,
    // so the window stays steady as words arrive. Otherwise the hosted view's own fitting size is
    // the bound.
    const platform::Size floor = isCaptureStage(model.stage()) ? captureLayout::standardCaptureHostContentSize(f, notch.width, sw) : hostingFittingSize;
    return {std::max(measured.width, floor.width), std::max(measured.height, floor.height)};
}

}  // namespace

// Computes the size before the origin, since placement depends on it, and gives the window its
// frame before any content is hosted. The model and window must both be usable here; later code
// tolerates a missing model.
VoiceCaptureOverlayPanel::VoiceCaptureOverlayPanel(const std::shared_ptr<VoiceCaptureOverlayModel>& model, platform::ui::Screen targetScreen,
                                                   platform::ui::WindowPort& window, platform::Pasteboard& pasteboard)
    : targetScreen_(std::move(targetScreen)), model_(model), window_(window) {
    const auto component = model->resolvedOverlayComponent();
    const platform::Size notch = targetScreen_.resolvedNotchSize();
    const platform::Size size = usesStandardCaptureHost(model.get()) ? captureLayout::standardCaptureHostContentSize(model->transcriptionFontSize(), notch.width,
                                                                                   targetScreen_.frame.size.width)
                                          : component->initialContentSize(targetScreen_, notch);
    // A remembered orb position is taken as it is at creation; the first layout pass pulls it in.
    const bool remembered = component->identifier() == VoiceCaptureOverlayComponentID::siri && model->siriOverlayOrigin();
    const platform::Point origin = remembered ? *model->siriOverlayOrigin() : placementOrigin(model.get(), targetScreen_, size);

    window_.setFrame({origin, size});
    window_.setLevel(platform::ui::statusWindowLevel);
    // The root view's callback only queues a refresh, so layout does not run inside the view's own
    // update. Both steps go through weakly because the panel can be destroyed before either one
    // runs.
    auto root = std::make_unique<VoiceCaptureOverlayRootView>(*model, targetScreen_, weakly([](VoiceCaptureOverlayPanel& panel) {
        platform::Scheduler::shared().after(platform::Duration(0), panel.weakly([](VoiceCaptureOverlayPanel& p) { p.refreshLayout(); }));
    }));
    hostingView_ = new VoiceCaptureOverlayHostingView(model, std::move(root), pasteboard);
    container_ = hostingView_->container();
    window_.configureTransparentHosting(container_);
    const bool movable = !component->snapsToScreenEdge();
    hostingView_->allowsDragToMove = movable;
    window_.setMovableByBackground(movable);
    window_.setIgnoresMouseEvents(false);
    // This hook and the close handler capture the bare panel pointer, so the destructor has to
    // clear them.
    window_.setEventHook([this](const platform::ui::WindowEvent& event) { handle(event); });
    window_.setCloseRequestHandler([this] { return closeRequested(); });
    // The window outlives no panel: it is the panel's owner's, and the panel goes first.
    QObject::connect(&window_.moves(), &platform::ui::Notifier::changed, hostingView_, [this] { windowDidMove(); });
}

// Stops pending work and detaches the hooks before deleting the content, since the window lives on
// and could otherwise call into a destroyed panel.
VoiceCaptureOverlayPanel::~VoiceCaptureOverlayPanel() {
    cancel(pendingLayoutTask_);
    cancel(pendingSiriTextMoveRefreshTask_);
    window_.setEventHook({});
    window_.setCloseRequestHandler({});
    // The content goes with the panel: a later panel on the same window hosts its own.
    delete container_.data();
}

VoiceCaptureOverlayHostingView& VoiceCaptureOverlayPanel::hostingView() const { return *hostingView_; }

VoiceCaptureOverlayRootView& VoiceCaptureOverlayPanel::rootView() const { return hostingView_->rootView(); }

// Wraps work so that it runs only while the panel's lifetime token exists. The token is checked
// once, at the start, and is not held during the call, so this relies on the panel not being
// destroyed from another thread.
std::function<void()> VoiceCaptureOverlayPanel::weakly(std::function<void(VoiceCaptureOverlayPanel&)> work) const {
    return [alive = std::weak_ptr<const bool>(lifetime_), panel = const_cast<VoiceCaptureOverlayPanel*>(this), work = std::move(work)] {
        if (alive.lock()) work(*panel);
    };
}

// Accepts an empty task and leaves the handle empty, so it can be called repeatedly.
void VoiceCaptureOverlayPanel::cancel(Task& task) {
    if (task) task->cancel();
    task.reset();
}

// Layout -------------------------------------------------------------------------------------

void VoiceCaptureOverlayPanel::refreshLayout() {
    // A hidden window is laid out at once, so its frame is right before it is shown.
    if (!window_.isVisible()) {
        applyRefreshLayout();
        return;
    }
    // Each request restarts the wait, so a burst of changes ends in a single layout pass.
    cancel(pendingLayoutTask_);
    pendingLayoutTask_ = platform::Scheduler::shared().after(platform::Duration(layoutDebounceSeconds), weakly([](VoiceCaptureOverlayPanel& panel) {
        // The window may have been hidden during the wait, in which case this pass is dropped.
        if (panel.window_.isVisible()) panel.applyRefreshLayout();
    }));
}

// The chrome must be configured first: that updates the mode flag and may collapse the details,
// and the steps after it read both.
void VoiceCaptureOverlayPanel::applyRefreshLayout() {
    const auto held = lockedModel();
    const VoiceCaptureOverlayModel* model = held.get();
    bool changed = false;
    if (inConsoleStage(model)) {
        changed = configureWindowChrome(true);
        window_.setIgnoresMouseEvents(false);
    } else {
        changed = configureWindowChrome(false);
        // A top or bottom capsule takes no mouse input while capturing.
        window_.setIgnoresMouseEvents(usesStandardCaptureHost(model));
    }
    const bool expanded = detailsExpanded(model);
    // Entering the console does not count as a details change, because configureWindowChrome has
    // just set the remembered value to match the new state.
    const bool detailsChanged = isUsingAutomationConsoleChrome_ && expanded != lastAutomationConsoleDetailsExpanded_;
    lastAutomationConsoleDetailsExpanded_ = expanded;
    const platform::Size size = boundedContentSize(fittingContentSize(model, targetScreen_, hostingView_->fittingSize()), model, targetScreen_);
    const bool visible = window_.isVisible();

    if (!isUsingAutomationConsoleChrome_) {
        const platform::Rect current = window_.frame();
        // Read before the frame changes, so that an overlay which keeps its place grows around its
        // old centre.
        const platform::Point centre{current.origin.x + current.size.width / 2, current.origin.y + current.size.height / 2};
        // Live text resizes skip the animation so that the frame keeps up with the words, as does
        // the pass that switches modes.
        const bool animated = !changed && visible && !isLiveTranscriptionResize(model);
        // A hidden overlay that was not dragged goes through normal placement instead, which uses
        // the saved origin if there is one.
        const bool keepsPlace = model && !model->resolvedOverlayComponent()->snapsToScreenEdge() && (hasUserDraggedSiriOverlay_ || visible);
        if (keepsPlace) {
            centerOnPreviousLocation(centre, size, animated);
        } else {
            positionOnTargetScreen(size, animated, {});
        }
        applyInputRegion();
        return;
    }

    const bool reduce = platform::ui::reduceMotion();
    bool fadeIn = false;
    if (changed) {
        fadeIn = visible && !reduce;
        // Hidden first, then moved without animation, because a mode switch rules that out. The
        // completion below then runs at once and fades the window back in.
        if (fadeIn) window_.setAlpha(0);
    } else if (!detailsChanged) {
        const bool targetReached = automationDetailsAnimationTarget_ && *automationDetailsAnimationTarget_ == expanded;
        // With nothing toggled, the console keeps the frame the user gave it. It is resized only
        // when it is below the minimum and no animation towards this same state is under way.
        if (targetReached || !isContentSizeBelowMinimum(model, window_.frame().size)) {
            syncHostedContentFrame();
            return;
        }
    }
    if (detailsChanged && visible && !reduce) automationDetailsAnimationTarget_ = expanded;
    positionOnTargetScreen(size, visible && !changed, weakly([expanded, fadeIn](VoiceCaptureOverlayPanel& panel) {
        // Clears the target only if it is still this one. If the user expands and then collapses
        // before the first animation ends, the first completion finds the newer target and leaves
        // it alone.
        if (panel.automationDetailsAnimationTarget_ == expanded) panel.automationDetailsAnimationTarget_.reset();
        if (fadeIn) panel.fadeInAutomationConsole();
    }));
    applyInputRegion();
}

// The stage takes precedence over the style: first the console, then a pending confirmation, then
// the style's own measure. The result is not yet limited to the screen; boundedContentSize does
// that.
platform::Size VoiceCaptureOverlayPanel::fittingContentSize(const VoiceCaptureOverlayModel* model, const platform::ui::Screen& screen,
                                                             platform::Size hostingFittingSize) {
    const platform::Size plain = AutomationConsoleWindowLayout::compactContentSize(screen);
    if (!model) return plain;
    const PanelStage& stage = model->stage();
    if (usesAutomationConsoleWindowChrome(stage)) return AutomationConsoleWindowLayout::contentSize(screen, detailsExpanded(model));
    const Style style = model->resolvedVoiceOverlayStyle();
    // The dynamic island is left out here, so a confirmation there falls through to the island's
    // own size below.
    if (stage.is<PanelStage::AwaitingAutomationConfirmation>() && style != Style::dynamicIsland)
        return AutomationConfirmationWindowLayout::contentSize(model->pendingAutomationSummary(), model->strings(), model->panelFontSize(), screen);
    switch (style) {
    case Style::siri: {
        if (!isArmed(*model)) return {captureLayout::siriOrbViewSide, captureLayout::siriOrbViewSide};
        const auto& presentation = model->presentation();
        // Arrives at the same width as siriContentSize: a status text 140 wide gives 164 + 28 =
        // 192. The two must change together.
        const double hint = captureLayout::promptHintWidth(presentation ? presentation->statusText : std::nullopt,
                                                    std::max(VoiceCaptureOverlayConfiguration::panelFontSize, 11.0), false);
        return {std::max(hint + 28, 172.0), 48};
    }
    case Style::dynamicIsland: {
        const bool processing = model->activeSelectedTextPromptProcessingID().has_value();
        // While a selected text prompt is processing, the island shrinks to its hint and spinner:
        // text 100 wide gives 144 + 48 = 192. Otherwise its height is fixed at 500, the total that
        // islandContentSize fits its text row into.
        const double hint = captureLayout::promptHintWidth(model->promptHintText(), model->panelFontSize(), processing);
        if (processing) return {std::max(hint + 48, 180.0), std::max(model->panelFontSize() + 40, 64.0)};
        return {std::max(hint + 48, 460.0), 500};
    }
    case Style::top:
    case Style::bottom: return measuredCapsule(*model, screen, hostingFittingSize);
    }
    return plain;
}

// Replaces unusable dimensions with the minimum, then limits them to the visible screen. The siri
// orb has its own larger or smaller minimum outside the console stage.
platform::Size VoiceCaptureOverlayPanel::boundedContentSize(platform::Size size, const VoiceCaptureOverlayModel* model,
                                                             const platform::ui::Screen& screen) {
    const bool siriMinimum =
        model && model->resolvedOverlayComponent()->identifier() == VoiceCaptureOverlayComponentID::siri && !inConsoleStage(model);
    const platform::Size minimum = siriMinimum ? platform::Size{captureLayout::siriOrbViewSide, captureLayout::siriOrbViewSide} : platform::Size{48, 32};
    // NaN and infinity also end up as the minimum; passing them on would spoil the origin
    // arithmetic too.
    const auto atLeastMinimum = [](double value, double least) { return std::isfinite(value) && value >= least ? value : least; };
    // The window's frame is its content rectangle: the window manager's decoration lies outside.
    const platform::Size visible = screen.visibleFrame.size;
    // On a visible area of 1440 by 900 this allows 1392 by 876. The inner max keeps the maximum
    // from falling below the minimum on a tiny screen, where the minimum wins.
    const platform::Size maximum{std::max(visible.width - 48, minimum.width), std::max(visible.height - 24, minimum.height)};
    return {std::min(atLeastMinimum(size.width, minimum.width), maximum.width), std::min(atLeastMinimum(size.height, minimum.height), maximum.height)};
}

bool VoiceCaptureOverlayPanel::usesStandardCaptureHost(const VoiceCaptureOverlayModel* model) {
    if (!model) return false;
    const Style style = resolvedVoiceOverlayStyle(model->overlayStyle());
    return (style == Style::top || style == Style::bottom) && isCaptureStage(model->stage());
}

bool VoiceCaptureOverlayPanel::isLiveTranscriptionResize(const VoiceCaptureOverlayModel* model) {
    return model && model->resolvedVoiceOverlayStyle() != Style::siri && captureLayout::normalizedLiveText(model->partialText()) &&
           isCaptureStage(model->stage());
}

// The minimum differs between the compact and the expanded console, so the model's current state
// takes part in the test.
bool VoiceCaptureOverlayPanel::isContentSizeBelowMinimum(const VoiceCaptureOverlayModel* model, platform::Size containerSize) {
    const platform::Size minimum = AutomationConsoleWindowLayout::minimumContentSize(inConsoleStage(model) && detailsExpanded(model));
    return containerSize.width < minimum.width || containerSize.height < minimum.height;
}

// Placement ----------------------------------------------------------------------------------

platform::Point VoiceCaptureOverlayPanel::placementOrigin(const VoiceCaptureOverlayModel* model, const platform::ui::Screen& screen,
                                                          platform::Size size) {
    const Style style = model ? model->resolvedVoiceOverlayStyle() : Style::siri;
    // A remembered orb position overrides the style's default place but is still clamped to the
    // screen.
    if (style == Style::siri && model && model->siriOverlayOrigin())
        return OverlayPanelPositioning::clampedOrigin(screen, size, *model->siriOverlayOrigin(), true);
    // The capture host has extra room around the capsule, so the window moves that much closer to
    // the edge: the top gap goes from 10 to 0 and the bottom one from 20 to 10.
    const double inset = usesStandardCaptureHost(model) ? standardCaptureInset : 0;
    const platform::Rect& visible = screen.visibleFrame;
    // Supplies the horizontal position; y is replaced by the cases below. y grows upwards here, so
    // the top edge is maxY minus the height.
    platform::Point origin = OverlayPanelPositioning::origin(screen, size, "bottom", 0, 0);
    switch (style) {
    // Uses the full screen frame rather than the visible one, so the island touches the very top
    // of the screen.
    case Style::dynamicIsland: origin.y = screen.frame.maxY() - size.height; break;
    case Style::top: origin.y = visible.maxY() - size.height - (10 - inset); break;
    case Style::siri:
    case Style::bottom: origin.y = visible.minY() + 20 - inset; break;
    }
    return origin;
}

// Centres the console 72 above the bottom, with margins of 24 at the sides and 48 at the top. On a
// visible area of 1440 by 900 at the origin, 800 by 600 lands at (320, 72), while a height of 800
// lowers y to 52. A width up to the 1392 that boundedContentSize allows keeps both side margins.
platform::Point VoiceCaptureOverlayPanel::consoleOrigin(const platform::ui::Screen& screen, platform::Size size) {
    const platform::Rect& visible = screen.visibleFrame;
    const double midX = visible.minX() + visible.size.width / 2;
    return {std::min(std::max(midX - size.width / 2, visible.minX() + 24), visible.maxX() - size.width - 24),
            std::min(visible.minY() + 72, visible.maxY() - size.height - 48)};
}

void VoiceCaptureOverlayPanel::positionOnTargetScreen(platform::Size contentSize, bool animated, std::function<void()> completion) {
    const auto held = lockedModel();
    if (inConsoleStage(held.get())) {
        positionAutomationConsole(contentSize, animated, std::move(completion));
        return;
    }
    applyFrame({placementOrigin(held.get(), targetScreen_, contentSize), contentSize}, animated, std::move(completion));
}

// Around a centre of (500, 300), a size of 172 by 48 prefers the origin (414, 276), which is then
// clamped to the screen.
void VoiceCaptureOverlayPanel::centerOnPreviousLocation(platform::Point centre, platform::Size contentSize, bool animated) {
    const platform::Point preferred{centre.x - contentSize.width / 2, centre.y - contentSize.height / 2};
    applyFrame({OverlayPanelPositioning::clampedOrigin(targetScreen_, contentSize, preferred, true), contentSize}, animated, {});
}

void VoiceCaptureOverlayPanel::positionAutomationConsole(platform::Size contentSize, bool animated, std::function<void()> completion) {
    applyFrame({consoleOrigin(targetScreen_, contentSize), contentSize}, animated, std::move(completion));
}

// The completion runs immediately unless the frame is animated, when it waits for the end. Callers
// must therefore have their state ready before calling, and an unchanged frame still syncs the
// content and completes.
void VoiceCaptureOverlayPanel::applyFrame(const platform::Rect& frame, bool animated, std::function<void()> completion) {
    if (!(frame == window_.frame())) {
        if (animated && window_.isVisible() && !platform::ui::reduceMotion()) {
            // The completion is moved into the callback, so this branch has to return before the
            // code below would use it.
            window_.animateFrame(frame, frameAnimation, weakly([completion = std::move(completion)](VoiceCaptureOverlayPanel& panel) {
                panel.syncHostedContentFrame();
                if (completion) completion();
            }));
            return;
        }
        window_.setFrame(frame);
    }
    syncHostedContentFrame();
    if (completion) completion();
}

void VoiceCaptureOverlayPanel::syncHostedContentFrame() { hostingView_->syncToContainer(); }

// The console sets no region of its own. Other overlays limit input to what the hosted view
// reports as drawn at the current window size.
void VoiceCaptureOverlayPanel::applyInputRegion() {
    if (isUsingAutomationConsoleChrome_) {
        window_.setInputRegion(std::nullopt);
        return;
    }
    window_.setInputRegion(hostingView_->drawnRegion(window_.frame().size));
}

// Chrome -------------------------------------------------------------------------------------

bool VoiceCaptureOverlayPanel::configureWindowChrome(bool usesAutomationConsoleChrome) {
    // The result reports a switch between modes, not a change of settings. The settings are
    // applied again on each pass because the style, the model's details and the title can change
    // without a switch.
    const bool changed = usesAutomationConsoleChrome != isUsingAutomationConsoleChrome_;
    isUsingAutomationConsoleChrome_ = usesAutomationConsoleChrome;
    // An animation target belongs to the mode in which it was set and must not suppress a resize
    // in the next one.
    if (changed) automationDetailsAnimationTarget_.reset();
    const auto held = lockedModel();
    VoiceCaptureOverlayModel* model = held.get();
    const bool movable = model && !model->resolvedOverlayComponent()->snapsToScreenEdge();
    if (usesAutomationConsoleChrome) {
        window_.setLevel(platform::ui::floatingWindowLevel);
        window_.setMovableByBackground(true);
        window_.setIgnoresMouseEvents(false);
        hostingView_->allowsDragToMove = false;
        if (changed && model) {
            model->set_isAutomationConsoleDetailsExpanded(false);
            // The flag was just cleared, so only terminal content can keep the console expanded.
            // Remembering exactly that keeps the running layout pass from seeing a details toggle.
            lastAutomationConsoleDetailsExpanded_ = model->terminalContent().has_value();
        } else if (changed) {
            lastAutomationConsoleDetailsExpanded_ = false;
        }
        // Read after the flag is cleared, so that the resize limits match the state being entered.
        const auto sizes = AutomationConsoleWindowLayout::windowSizes(targetScreen_, detailsExpanded(model));
        window_.setManagedResizing(platform::ui::ManagedResizing{sizes.minimum, sizes.maximum, automationWindowTitle()});
    } else {
        window_.setManagedResizing(std::nullopt);
        window_.setLevel(platform::ui::statusWindowLevel);
        window_.setMovableByBackground(movable);
        hostingView_->allowsDragToMove = movable;
    }
    return changed;
}

// A missing or blank title leaves the bare name, without a trailing colon.
std::string VoiceCaptureOverlayPanel::automationWindowTitle() const {
    const auto held = lockedModel();
    const auto title = held ? held->automationTaskTitle() : std::nullopt;
    const std::string trimmed = title ? base::trimmed(*title) : std::string();
    return trimmed.empty() ? "AI Automation" : "AI Automation: " + trimmed;
}

void VoiceCaptureOverlayPanel::fadeInAutomationConsole() {
    // Reduced motion may have been turned on since the alpha was set to 0, so the window must be
    // made opaque here or it would stay invisible.
    if (platform::ui::reduceMotion()) {
        window_.setAlpha(1);
        return;
    }
    window_.animateAlpha(1, consoleFadeIn);
}

// Events -------------------------------------------------------------------------------------

bool VoiceCaptureOverlayPanel::isSiriComponent() const {
    const auto held = lockedModel();
    return held && held->resolvedOverlayComponent()->identifier() == VoiceCaptureOverlayComponentID::siri;
}

// Serves the siri overlay only. A drag marks the position as the user's own, and the release saves
// the window's origin through the callback held by the model.
void VoiceCaptureOverlayPanel::handle(const platform::ui::WindowEvent& event) {
    const auto held = lockedModel();
    if (!held || !isSiriComponent()) return;
    using Kind = platform::ui::WindowEvent::Kind;
    if (event.kind == Kind::leftDrag && !inConsoleStage(held.get())) hasUserDraggedSiriOverlay_ = true;
    if (event.kind != Kind::leftRelease) return;
    if (hasUserDraggedSiriOverlay_) held->saveSiriOverlayOrigin()(window_.frame().origin);
    // After the window has handled the release.
    platform::Scheduler::shared().after(platform::Duration(0), weakly([](VoiceCaptureOverlayPanel& panel) { panel.scheduleSiriTextMoveRefresh(); }));
}

// Programmatic moves arrive here too, so the left button's state decides whether the user is
// dragging. Either way the siri text layout must follow the window.
void VoiceCaptureOverlayPanel::windowDidMove() {
    const auto held = lockedModel();
    if (!held || !isSiriComponent() || inConsoleStage(held.get())) return;
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) hasUserDraggedSiriOverlay_ = true;
    scheduleSiriTextMoveRefresh();
}

void VoiceCaptureOverlayPanel::scheduleSiriTextMoveRefresh() {
    // Many moves in one burst share a single pending refresh.
    if (pendingSiriTextMoveRefreshTask_) return;
    pendingSiriTextMoveRefreshTask_ = platform::Scheduler::shared().after(platform::Duration(0), weakly([](VoiceCaptureOverlayPanel& panel) {
        // Reset before the callback runs; otherwise a move caused by the refresh could not
        // schedule another one.
        panel.pendingSiriTextMoveRefreshTask_.reset();
        if (const auto model = panel.lockedModel()) model->refreshSiriTextLayout()();
    }));
}

// In the console stage a close request cancels the automation and keeps the window open. The check
// also ensures that the model exists before it is used.
bool VoiceCaptureOverlayPanel::closeRequested() {
    const auto held = lockedModel();
    if (!inConsoleStage(held.get())) return true;
    held->cancelAutomation()();
    return false;
}

// Follows the same rule as the window's own close request, so in the console stage it cancels the
// automation instead of hiding the window. The pending layout is dropped in both cases.
void VoiceCaptureOverlayPanel::close() {
    cancel(pendingLayoutTask_);
    if (closeRequested()) window_.orderOut();
}

}  // namespace mireluneoverlays
