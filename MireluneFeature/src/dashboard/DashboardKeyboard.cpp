/*
 * Shows, places, resizes and hides the keyboard's panel, while the dashboard holds the state that
 * changes along the way. Activation builds the panel once, restores the stored width, places the
 * window and then fades it in; deactivation cancels running tasks, clears key state and fades it
 * out, keeping the panel for the next time. Resizing and moving both end in
 * applyKeyboardPanelFrame, which bounds the frame to a screen and saves its origin. The width is
 * the one size that is stored, and the height is derived from it.
 */
#include "dashboard/DashboardKeyboard.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/DashboardTappelinModel.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunestorage/StorageKeys.h>
#include <tappelin/ScaleContainer.h>
#include <tappelin/SiriRemoteTappelinPanel.h>
#include <tappelin/TappelinHostingView.h>
#include <tappelin/TappelinView.h>

#include <platform/SyntheticInput.h>
#include <platform/ui/Animation.h>
#include <platform/ui/WindowPort.h>

#include <QPointer>

#include "dashboard/DashboardTasks.h"

#include <algorithm>
#include <cmath>

namespace mirelunefeature {

namespace {

using mirelunestorage::StorageKeys;
using platform::Rect;

// Height over width, so a keyboard 715 wide is 294 high, and dividing a height by it gives the
// width that fits.
constexpr double keyboardAspect = 294.0 / 715.0;
constexpr double designWidth = 715;
constexpr double defaultBottomOffset = 80;
constexpr platform::Duration fadeDuration{0.15};
// Stands in for the visible frame in maxKeyboardWidth alone; placeKeyboardPanel does nothing when
// there is no screen.
const platform::Rect screenlessFrame{{0, 0}, {1440, 900}};

// The window, its view and the panel over them, which go in that reverse order. The window,
// when it is a widget, takes the view as its child.
struct KeyboardPanelParts {
    std::unique_ptr<platform::ui::WindowPort> window;
    QPointer<tappelin::TappelinHostingView> view;
    std::unique_ptr<tappelin::SiriRemoteTappelinPanel> panel;

    ~KeyboardPanelParts() {
        panel.reset();
        window.reset();
        // A window that owned the view has already deleted it by now, which cleared the QPointer,
        // so this deletes null. Otherwise the view is still alive and is freed here. Deleting the
        // view before the window reset would take it from under the window.
        delete view.data();
    }
};

// Inside the visible frame where it fits; the left and bottom edges win where it does not.
Rect keptInside(Rect frame, const Rect& visible) {
    // With a visible frame from 0 to 1440, a frame 715 wide at x 1000 moves to 725. One 1600 wide
    // gets -160 from the inner min, and the outer max brings it back to 0.
    frame.origin.x = std::max(std::min(frame.origin.x, visible.maxX() - frame.size.width), visible.minX());
    frame.origin.y = std::max(std::min(frame.origin.y, visible.maxY() - frame.size.height), visible.minY());
    return frame;
}

bool overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so frames that merely share an edge do not overlap.
    return std::max(a.minX(), b.minX()) < std::min(a.maxX(), b.maxX()) && std::max(a.minY(), b.minY()) < std::min(a.maxY(), b.maxY());
}

platform::Point centreOf(const Rect& frame) { return {frame.minX() + frame.size.width / 2, frame.minY() + frame.size.height / 2}; }

// The screen under `point`, else the main (first) one; none without screens.
std::optional<platform::ui::Screen> screenUnder(std::optional<platform::Point> point, const std::vector<platform::ui::Screen>& screens) {
    if (point)
        if (auto found = platform::ui::screenContaining(*point, screens)) return found;
    if (screens.empty()) return std::nullopt;
    return screens.front();
}

}  // namespace

DashboardKeyboard::DashboardKeyboard(MireluneDashboardModel& dashboard, Seams seams)
    : dashboard_(dashboard), seams_(std::move(seams)), model_(std::make_unique<DashboardTappelinModel>(dashboard)) {}

DashboardKeyboard::~DashboardKeyboard() = default;

tappelinsettings::TappelinSettingsModelProtocol& DashboardKeyboard::model() const { return *model_; }

std::vector<platform::ui::Screen> DashboardKeyboard::screens() const {
    return seams_.screens ? seams_.screens() : std::vector<platform::ui::Screen>{};
}

std::optional<platform::Point> DashboardKeyboard::pointerLocation(const std::vector<platform::ui::Screen>& screens) const {
    return seams_.pointerLocation ? seams_.pointerLocation(screens) : std::nullopt;
}

// The liveness token is checked before the step runs, because steps capture the keyboard's `this`
// and the scheduled task may fire after the keyboard is destroyed. `evenIfCancelled` does not
// bypass that check.
DashboardTask DashboardKeyboard::startDelayed(platform::Duration delay, std::function<void()> step, bool evenIfCancelled) {
    return dashboard::startDelayed(
        dashboard_, *seams_.scheduler, delay,
        [alive = liveness_.watch(), step = std::move(step)](MireluneDashboardModel&) {
            if (alive) step();
        },
        evenIfCancelled);
}

double DashboardKeyboard::maxKeyboardWidth() const {
    const auto screens = this->screens();
    const auto screen = screenUnder(pointerLocation(screens), screens);
    const Rect visible = screen ? screen->visibleFrame : screenlessFrame;
    // The tighter of two limits: the visible width, and the width at which the height fills the
    // visible frame. At 1440 by 900 the height would allow about 2189, so 1440 wins; at 3440 by
    // 1000 the height limits it to about 2432.
    return std::min(visible.size.width, visible.size.height / keyboardAspect);
}

double DashboardKeyboard::keyboardHeight() const { return dashboard_.keyboardWidth() * keyboardAspect; }

void DashboardKeyboard::toggleTappelin() {
    if (dashboard_.isTappelinActive())
        deactivateTappelin();
    else
        activateTappelin();
}

// The order matters: the panel must exist before its scroll handler is set, the width must be
// known before placement, and placement must precede the pointer warp, which reads the window's
// frame. A call while already active returns at once, so the focus is not reset to the middle.
void DashboardKeyboard::activateTappelin() {
    if (dashboard_.isTappelinActive()) return;
    dashboard_.setTappelinActive(true);
    dashboard_.set_keyboardFocusX(0.5);
    dashboard_.set_keyboardFocusY(0.5);
    dashboard_.set_lastTouchPos(std::nullopt);
    if (seams_.input) seams_.input->hidePointer();
    if (!dashboard_.keyboardPanel()) makeKeyboardPanel();
    if (tappelin::TappelinScrollHandling* handler = dashboard_.keyboardScrollHandler()) {
        // Set on each activation because deactivateTappelin clears it. The token is tested first,
        // so `this` is not touched once the keyboard has gone.
        handler->setOnScrollWheel([alive = liveness_.watch(), this](double delta) {
            if (!alive || !dashboard_.isTappelinActive()) return;
            const double step = std::abs(delta) * 15;
            // Tiny scrolls are dropped: a delta of 0.02 gives a step of 0.3 and does nothing,
            // while 0.1 widens the keyboard by 1.5.
            if (step > 0.5) resizeKeyboard(delta > 0, step, dashboard_.isKeyboardAnimationsEnabled());
        });
    }
    const double storedWidth = StorageKeys.keyboardWidth.read(*seams_.defaults);
    // A stored width of zero or less, or of exactly 850, is replaced by 715; other values are
    // taken as stored, without a check against the screen.
    dashboard_.set_keyboardWidth(storedWidth <= 0 || storedWidth == 850 ? designWidth : storedWidth);

    const auto screens = this->screens();
    placeKeyboardPanel(screens);

    const bool animated = dashboard_.isKeyboardAnimationsEnabled();
    platform::ui::WindowPort* window = dashboard_.keyboardPanel() ? &dashboard_.keyboardPanel()->window() : nullptr;
    dashboard_.set_isKeyboardTransitioning(animated);
    dashboard_.set_isKeyboardContentVisible(!animated);
    if (window) {
        // Set before the window is ordered front, so that a fade starts from an invisible window
        // and does not flash at full opacity.
        window->setAlpha(animated ? 0 : 1);
        window->orderFrontRegardless();
    }
    if (seams_.systemInput) seams_.systemInput->startPhysicalKeyboardSync(dashboard_);
    if (animated) {
        dashboard_.set_isKeyboardContentVisible(true);
        if (window) window->animateAlpha(1, platform::ui::Animation::easeOut(fadeDuration.count()));
        startDelayed(fadeDuration, [this] { dashboard_.set_isKeyboardTransitioning(false); }, true);
    }
    if (window && seams_.input) {
        const platform::Point centre = centreOf(window->frame());
        const double top = screens.empty() ? 0 : screens.front().frame.maxY();
        // The window's frame has y growing upwards, while the warp takes y measured down from the
        // top of the first screen. With a screen top of 900 and a centre at y 227, the pointer
        // goes to y 673.
        seams_.input->warpPointer({centre.x, top - centre.y});
    }
}

void DashboardKeyboard::makeKeyboardPanel() {
    // Without a window nothing is published to the dashboard, so keyboardPanel() stays empty and
    // the rest of activation skips its window steps. The next activation tries again.
    if (!seams_.makeWindow) return;
    auto parts = std::make_shared<KeyboardPanelParts>();
    parts->window = seams_.makeWindow();
    if (!parts->window) return;
    // The view's factory keeps this plain pointer to a model that the keyboard owns, so the view
    // must not be used after the keyboard is destroyed.
    tappelin::TappelinModelProtocol* model = model_.get();
    auto* root = new tappelin::ScaleContainer([model](double scale) -> QWidget* { return new tappelin::TappelinView(*model, false, scale); },
                                              tappelin::ScaleContainer::keyboardSize);
    parts->view = new tappelin::TappelinHostingView(root);
    parts->panel = std::make_unique<tappelin::SiriRemoteTappelinPanel>(*parts->window, parts->view.data());
    dashboard_.set_keyboardScrollHandler(parts->view.data());
    // Taken before `parts` is moved from on the next line.
    tappelin::SiriRemoteTappelinPanel* panel = parts->panel.get();
    // The shared pointer refers to the panel but owns the whole KeyboardPanelParts. Releasing the
    // last reference therefore destroys panel, window and view together, in the order its
    // destructor sets.
    dashboard_.set_keyboardPanel(std::shared_ptr<tappelin::SiriRemoteTappelinPanel>(std::move(parts), panel));
}

void DashboardKeyboard::placeKeyboardPanel(const std::vector<platform::ui::Screen>& screens) {
    const auto screen = screenUnder(pointerLocation(screens), screens);
    if (!screen || !dashboard_.keyboardPanel()) return;
    const platform::Size size{dashboard_.keyboardWidth(), keyboardHeight()};
    const Rect& visible = screen->visibleFrame;
    // The default is centred horizontally and 80 above the visible bottom: on a 1440 wide screen,
    // a 715 wide keyboard starts at x 362.5.
    Rect frame{{visible.minX() + visible.size.width / 2 - size.width / 2, visible.minY() + defaultBottomOffset}, size};
    const auto storedX = StorageKeys.keyboardX.read(*seams_.defaults);
    const auto storedY = StorageKeys.keyboardY.read(*seams_.defaults);
    // A saved origin counts only when both coordinates exist and the panel would still show on
    // this screen. A saved x of 2000 on a screen ending at 1440 falls back to the default place.
    if (storedX && storedY && overlaps({{*storedX, *storedY}, size}, visible)) frame.origin = {*storedX, *storedY};
    dashboard_.keyboardPanel()->window().setFrame(keptInside(frame, visible));
}

// Undoes activation. The active flag drops first, and tasks are cancelled before the key state is
// cleared, so that a repeat or glow timer does not work on state that has been reset.
void DashboardKeyboard::deactivateTappelin() {
    if (!dashboard_.isTappelinActive()) return;
    dashboard_.setTappelinActive(false);
    if (seams_.input) seams_.input->showPointer();
    cancelKeyboardTasks();
    if (seams_.systemInput) seams_.systemInput->stopPhysicalKeyboardSync();
    if (tappelin::TappelinScrollHandling* handler = dashboard_.keyboardScrollHandler()) handler->setOnScrollWheel({});
    dashboard_.set_highlightedKey(std::nullopt);
    dashboard_.set_physicallyPressedKeyCodes({});
    clearKeyPressFeedback();
    dashboard_.set_longPressKeyCode(std::nullopt);
    dashboard_.set_longPressAlternates({});
    dashboard_.set_isShiftActive(false);
    dashboard_.set_isCommandActive(false);
    dashboard_.set_isOptionActive(false);
    dashboard_.set_isControlActive(false);
    dashboard_.set_lastTouchPos(std::nullopt);

    // A local owner keeps the panel alive through this method even if the dashboard lets go of it.
    const std::shared_ptr<tappelin::SiriRemoteTappelinPanel> panel = dashboard_.keyboardPanel();
    if (!dashboard_.isKeyboardAnimationsEnabled()) {
        dashboard_.set_isKeyboardTransitioning(false);
        dashboard_.set_isKeyboardContentVisible(false);
        if (panel) panel->window().orderOut();
        return;
    }
    dashboard_.set_isKeyboardTransitioning(true);
    dashboard_.set_isKeyboardContentVisible(false);
    if (!panel) return;
    panel->window().animateAlpha(0, platform::ui::Animation::easeOut(fadeDuration.count()));
    // Holds the panel weakly, so a pending fade does not prolong its life. If the keyboard was
    // activated again within the 0.15 seconds, the step leaves the window on screen. Otherwise it
    // hides the window and restores full opacity for the next showing.
    startDelayed(
        fadeDuration,
        [this, weakPanel = std::weak_ptr(panel)] {
            const auto panel = weakPanel.lock();
            if (dashboard_.isTappelinActive() || !panel) return;
            panel->window().orderOut();
            panel->window().setAlpha(1);
        },
        true);
}

// Each handle is cancelled and then cleared, and the state that its task would have ended, such as
// the glow or the battery sequence, is put back to rest by hand.
void DashboardKeyboard::cancelKeyboardTasks() {
    stopBackspaceRepeating();
    stopDirectionRepeating();
    stopResizeRepeating();
    cancelGlowFadeTask();
    dashboard_.set_isTouchGlowVisible(false);
    if (dashboard_.batterySequenceTask()) dashboard_.batterySequenceTask()->cancel();
    dashboard_.set_batterySequenceTask(std::nullopt);
    dashboard_.set_batterySequenceState(tappelin::BatterySequenceState::idle);
}

void DashboardKeyboard::resizeKeyboard(bool increasing, double delta, bool animate) {
    const double width = dashboard_.keyboardWidth();
    // Only the limit in the direction of travel applies. Growing from 1400 by 100 with a maximum
    // of 1440 gives 1440.
    dashboard_.set_keyboardWidth(increasing ? std::min(width + delta, maxKeyboardWidth())
                                            : std::max(width - delta, MireluneDashboardModel::minKeyboardWidth));
    updateKeyboardPanelFrame(animate);
}

// Takes the width as given, without the limits that resizeKeyboard applies.
void DashboardKeyboard::updateKeyboardWidth(double width) {
    dashboard_.set_keyboardWidth(width);
    updateKeyboardPanelFrame(false);
}

void DashboardKeyboard::updateKeyboardPanelFrame(bool animate) {
    if (!dashboard_.keyboardPanel()) return;
    const Rect old = dashboard_.keyboardPanel()->window().frame();
    const platform::Size size{dashboard_.keyboardWidth(), keyboardHeight()};
    // Half of the size difference goes to each side, so the keyboard grows about its centre: from
    // 715 wide at x 100 to 815 wide puts x at 50. The bounds applied next may still shift it.
    const Rect frame{{old.minX() + (old.size.width - size.width) / 2, old.minY() + (old.size.height - size.height) / 2}, size};
    applyKeyboardPanelFrame(frame, animate ? platform::ui::Animation::timingCurve(0.175, 0.885, 0.32, 1.15, 0.28)
                                           : platform::ui::Animation::none());
    StorageKeys.keyboardWidth.write(size.width, *seams_.defaults);
}

void DashboardKeyboard::moveKeyboardPanel(keelbase::RemoteCommand direction, double moveAmount, bool animate) {
    using keelbase::RemoteCommand;
    if (!dashboard_.keyboardPanel()) return;
    Rect frame = dashboard_.keyboardPanel()->window().frame();
    // Up adds to y because the origin is at the bottom left. A command other than these four
    // leaves the frame unmoved, yet it is still bounded and saved.
    if (direction == RemoteCommand::up) frame.origin.y += moveAmount;
    if (direction == RemoteCommand::down) frame.origin.y -= moveAmount;
    if (direction == RemoteCommand::left) frame.origin.x -= moveAmount;
    if (direction == RemoteCommand::right) frame.origin.x += moveAmount;
    applyKeyboardPanelFrame(frame, animate ? platform::ui::Animation::easeOut(0.22) : platform::ui::Animation::none());
}

// Keeps `frame` on the screen that holds its centre (else the pointer's, else the main one),
// applies it and saves its origin at once, while an animation may still run.
void DashboardKeyboard::applyKeyboardPanelFrame(Rect frame, const platform::ui::Animation& animation) {
    const auto screens = this->screens();
    auto screen = platform::ui::screenContaining(centreOf(frame), screens);
    if (!screen) screen = screenUnder(pointerLocation(screens), screens);
    if (screen) frame = keptInside(frame, screen->visibleFrame);
    platform::ui::WindowPort& window = dashboard_.keyboardPanel()->window();
    if (animation.curve == platform::ui::Animation::Curve::none)
        window.setFrame(frame);
    else
        window.animateFrame(frame, animation);
    // Writes the target origin, not the window's current one, which may be partway through the
    // animation.
    StorageKeys.keyboardX.write(frame.origin.x, *seams_.defaults);
    StorageKeys.keyboardY.write(frame.origin.y, *seams_.defaults);
}

}  // namespace mirelunefeature
