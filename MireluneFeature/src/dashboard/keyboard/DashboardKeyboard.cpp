#include "dashboard/keyboard/DashboardKeyboard.h"

#include <mirelunestorage/StorageKeys.h>
#include <tappelin/ScaleContainer.h>
#include <tappelin/SiriRemoteTappelinPanel.h>
#include <tappelin/TappelinHostingView.h>
#include <tappelin/TappelinView.h>

#include <platform/SyntheticInput.h>
#include <platform/ui/Animation.h>
#include <platform/ui/WindowPort.h>

#include <QPointer>

#include "dashboard/DashboardTaskLifetime.h"

#include <algorithm>
#include <cmath>

namespace mirelunefeature {

namespace {

using mirelunestorage::StorageKeys;
using platform::Rect;

constexpr double keyboardAspect = 294.0 / 715.0;
constexpr double designWidth = 715;
constexpr double defaultBottomOffset = 80;
constexpr platform::Duration fadeDuration{0.15};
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
        delete view.data();
    }
};

// Inside the visible frame where it fits; the left and bottom edges win where it does not.
Rect keptInside(Rect frame, const Rect& visible) {
    frame.origin.x = std::max(std::min(frame.origin.x, visible.maxX() - frame.size.width), visible.minX());
    frame.origin.y = std::max(std::min(frame.origin.y, visible.maxY() - frame.size.height), visible.minY());
    return frame;
}

bool overlaps(const Rect& a, const Rect& b) {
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

#define MIRELUNE_KEYBOARD_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(DashboardKeyboard, kind, type, name)
MIRELUNE_KEYBOARD_PROPERTIES(MIRELUNE_KEYBOARD_SETTER)
#undef MIRELUNE_KEYBOARD_SETTER

DashboardKeyboard::DashboardKeyboard(Seams seams) : seams_(std::move(seams)) {
    isKeyboardAnimationsEnabled_ = Observed<bool>(StorageKeys.enableKeyboardAnimations.read(*seams_.defaults));
    keyboardTrackpadSpeed_ = Observed<double>(std::clamp(StorageKeys.keyboardTrackpadSpeed.read(*seams_.defaults), 0.1, 2.0));
}

// The panel's view reads the keyboard's state through its model, so the panel goes first.
DashboardKeyboard::~DashboardKeyboard() { keyboardPanel_.mutableValue().reset(); }

void DashboardKeyboard::didSet_isKeyboardAnimationsEnabled(bool) {
    StorageKeys.enableKeyboardAnimations.write(isKeyboardAnimationsEnabled(), *seams_.defaults);
}

void DashboardKeyboard::didSet_keyboardTrackpadSpeed(double) {
    const double clamped = std::clamp(keyboardTrackpadSpeed(), 0.1, 2.0);
    if (keyboardTrackpadSpeed_.assign(clamped)) Q_EMIT changed(DashboardProperty::keyboardTrackpadSpeed);
    StorageKeys.keyboardTrackpadSpeed.write(keyboardTrackpadSpeed(), *seams_.defaults);
}

std::vector<platform::ui::Screen> DashboardKeyboard::screens() const {
    return seams_.screens ? seams_.screens() : std::vector<platform::ui::Screen>{};
}

std::optional<platform::Point> DashboardKeyboard::pointerLocation(const std::vector<platform::ui::Screen>& screens) const {
    return seams_.pointerLocation ? seams_.pointerLocation(screens) : std::nullopt;
}

DashboardTask DashboardKeyboard::startDelayed(platform::Duration delay, std::function<void()> step, bool evenIfCancelled) {
    const DashboardTask task;
    [](base::CancellationToken lifetime, base::LivenessWatch alive, platform::Scheduler* scheduler, platform::Duration delay,
       DashboardTask task, std::function<void()> step, bool evenIfCancelled) -> QCoro::Task<void> {
        const dashboard::TiedToLifetime tie(std::move(lifetime), task);
        auto pause = dashboard::sleepUnlessCancelled(*scheduler, delay, task);
        const bool slept = co_await std::move(pause);
        if (alive && (slept || evenIfCancelled)) step();
    }(seams_.lifetime, liveness_.watch(), seams_.scheduler, delay, task, std::move(step), evenIfCancelled);
    return task;
}

double DashboardKeyboard::maxKeyboardWidth() const {
    const auto screens = this->screens();
    const auto screen = screenUnder(pointerLocation(screens), screens);
    const Rect visible = screen ? screen->visibleFrame : screenlessFrame;
    return std::min(visible.size.width, visible.size.height / keyboardAspect);
}

double DashboardKeyboard::keyboardHeight() const { return keyboardWidth() * keyboardAspect; }

void DashboardKeyboard::setTappelinActive(bool active) {
    set_isTappelinActive(active);
    if (seams_.activeChanged) seams_.activeChanged(active);
}

void DashboardKeyboard::toggleTappelin() {
    if (isTappelinActive())
        deactivateTappelin();
    else
        activateTappelin();
}

void DashboardKeyboard::activateTappelin() {
    if (isTappelinActive()) return;
    setTappelinActive(true);
    set_keyboardFocusX(0.5);
    set_keyboardFocusY(0.5);
    set_lastTouchPos(std::nullopt);
    if (seams_.input) seams_.input->hidePointer();
    if (!keyboardPanel()) makeKeyboardPanel();
    if (tappelin::TappelinScrollHandling* handler = keyboardScrollHandler()) {
        handler->setOnScrollWheel([alive = liveness_.watch(), this](double delta) {
            if (!alive || !isTappelinActive()) return;
            const double step = std::abs(delta) * 15;
            if (step > 0.5) resizeKeyboard(delta > 0, step, isKeyboardAnimationsEnabled());
        });
    }
    const double storedWidth = StorageKeys.keyboardWidth.read(*seams_.defaults);
    set_keyboardWidth(storedWidth <= 0 || storedWidth == 850 ? designWidth : storedWidth);

    const auto screens = this->screens();
    placeKeyboardPanel(screens);

    const bool animated = isKeyboardAnimationsEnabled();
    platform::ui::WindowPort* window = keyboardPanel() ? &keyboardPanel()->window() : nullptr;
    set_isKeyboardTransitioning(animated);
    set_isKeyboardContentVisible(!animated);
    if (window) {
        window->setAlpha(animated ? 0 : 1);
        window->orderFrontRegardless();
    }
    if (seams_.followPhysicalKeyboard) seams_.followPhysicalKeyboard(true);
    if (animated) {
        set_isKeyboardContentVisible(true);
        if (window) window->animateAlpha(1, platform::ui::Animation::easeOut(fadeDuration.count()));
        startDelayed(fadeDuration, [this] { set_isKeyboardTransitioning(false); }, true);
    }
    if (window && seams_.input) {
        const platform::Point centre = centreOf(window->frame());
        const double top = screens.empty() ? 0 : screens.front().frame.maxY();
        seams_.input->warpPointer({centre.x, top - centre.y});
    }
}

void DashboardKeyboard::makeKeyboardPanel() {
    if (!seams_.makeWindow || !seams_.viewModel) return;
    auto parts = std::make_shared<KeyboardPanelParts>();
    parts->window = seams_.makeWindow();
    if (!parts->window) return;
    tappelin::TappelinModelProtocol* model = seams_.viewModel;
    auto* root = new tappelin::ScaleContainer([model](double scale) -> QWidget* { return new tappelin::TappelinView(*model, false, scale); },
                                              tappelin::ScaleContainer::keyboardSize);
    parts->view = new tappelin::TappelinHostingView(root);
    parts->panel = std::make_unique<tappelin::SiriRemoteTappelinPanel>(*parts->window, parts->view.data());
    set_keyboardScrollHandler(parts->view.data());
    tappelin::SiriRemoteTappelinPanel* panel = parts->panel.get();
    set_keyboardPanel(std::shared_ptr<tappelin::SiriRemoteTappelinPanel>(std::move(parts), panel));
}

void DashboardKeyboard::placeKeyboardPanel(const std::vector<platform::ui::Screen>& screens) {
    const auto screen = screenUnder(pointerLocation(screens), screens);
    if (!screen || !keyboardPanel()) return;
    const platform::Size size{keyboardWidth(), keyboardHeight()};
    const Rect& visible = screen->visibleFrame;
    Rect frame{{visible.minX() + visible.size.width / 2 - size.width / 2, visible.minY() + defaultBottomOffset}, size};
    const auto storedX = StorageKeys.keyboardX.read(*seams_.defaults);
    const auto storedY = StorageKeys.keyboardY.read(*seams_.defaults);
    if (storedX && storedY && overlaps({{*storedX, *storedY}, size}, visible)) frame.origin = {*storedX, *storedY};
    keyboardPanel()->window().setFrame(keptInside(frame, visible));
}

void DashboardKeyboard::deactivateTappelin() {
    if (!isTappelinActive()) return;
    setTappelinActive(false);
    if (seams_.input) seams_.input->showPointer();
    cancelKeyboardTasks();
    if (seams_.followPhysicalKeyboard) seams_.followPhysicalKeyboard(false);
    if (tappelin::TappelinScrollHandling* handler = keyboardScrollHandler()) handler->setOnScrollWheel({});
    set_highlightedKey(std::nullopt);
    set_physicallyPressedKeyCodes({});
    clearKeyPressFeedback();
    set_longPressKeyCode(std::nullopt);
    set_longPressAlternates({});
    set_isShiftActive(false);
    set_isCommandActive(false);
    set_isOptionActive(false);
    set_isControlActive(false);
    set_lastTouchPos(std::nullopt);

    const std::shared_ptr<tappelin::SiriRemoteTappelinPanel> panel = keyboardPanel();
    if (!isKeyboardAnimationsEnabled()) {
        set_isKeyboardTransitioning(false);
        set_isKeyboardContentVisible(false);
        if (panel) panel->window().orderOut();
        return;
    }
    set_isKeyboardTransitioning(true);
    set_isKeyboardContentVisible(false);
    if (!panel) return;
    panel->window().animateAlpha(0, platform::ui::Animation::easeOut(fadeDuration.count()));
    startDelayed(
        fadeDuration,
        [this, weakPanel = std::weak_ptr(panel)] {
            const auto panel = weakPanel.lock();
            if (isTappelinActive() || !panel) return;
            panel->window().orderOut();
            panel->window().setAlpha(1);
        },
        true);
}

void DashboardKeyboard::cancelKeyboardTasks() {
    stopBackspaceRepeating();
    stopDirectionRepeating();
    stopResizeRepeating();
    cancelGlowFadeTask();
    set_isTouchGlowVisible(false);
    if (batterySequenceTask()) batterySequenceTask()->cancel();
    set_batterySequenceTask(std::nullopt);
    set_batterySequenceState(tappelin::BatterySequenceState::idle);
}

void DashboardKeyboard::resizeKeyboard(bool increasing, double delta, bool animate) {
    const double width = keyboardWidth();
    set_keyboardWidth(increasing ? std::min(width + delta, maxKeyboardWidth())
                                            : std::max(width - delta, minKeyboardWidth));
    updateKeyboardPanelFrame(animate);
}

void DashboardKeyboard::updateKeyboardWidth(double width) {
    set_keyboardWidth(width);
    updateKeyboardPanelFrame(false);
}

void DashboardKeyboard::updateKeyboardPanelFrame(bool animate) {
    if (!keyboardPanel()) return;
    const Rect old = keyboardPanel()->window().frame();
    const platform::Size size{keyboardWidth(), keyboardHeight()};
    const Rect frame{{old.minX() + (old.size.width - size.width) / 2, old.minY() + (old.size.height - size.height) / 2}, size};
    applyKeyboardPanelFrame(frame, animate ? platform::ui::Animation::timingCurve(0.175, 0.885, 0.32, 1.15, 0.28)
                                           : platform::ui::Animation::none());
    StorageKeys.keyboardWidth.write(size.width, *seams_.defaults);
}

void DashboardKeyboard::moveKeyboardPanel(keelbase::RemoteCommand direction, double moveAmount, bool animate) {
    using keelbase::RemoteCommand;
    if (!keyboardPanel()) return;
    Rect frame = keyboardPanel()->window().frame();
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
    platform::ui::WindowPort& window = keyboardPanel()->window();
    if (animation.curve == platform::ui::Animation::Curve::none)
        window.setFrame(frame);
    else
        window.animateFrame(frame, animation);
    StorageKeys.keyboardX.write(frame.origin.x, *seams_.defaults);
    StorageKeys.keyboardY.write(frame.origin.y, *seams_.defaults);
}

}  // namespace mirelunefeature
