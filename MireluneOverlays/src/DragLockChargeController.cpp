#include <mireluneoverlays/DragLockChargeController.h>

#include <mireluneoverlays/DragLockChargeRingView.h>

#include <platform/SyntheticInput.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/Screen.h>

#include <algorithm>

namespace mireluneoverlays {

namespace {

using platform::Duration;
using Phase = keelbase::DragLockChargePhase;

constexpr Duration fillStepInterval{0.008};
constexpr Duration flashDuration{0.040};
constexpr Duration shrinkDuration{0.300};
constexpr double flashOpacity = 0.95;
constexpr double shrunkScale = 0.05;

platform::Scheduler& chargeScheduler() { return platform::Scheduler::shared(); }

}  // namespace

DragLockChargeController::DragLockChargeController(PanelFactory makePanel, PointerLocation pointerLocation)
    : makePanel_(std::move(makePanel)), pointerLocation_(std::move(pointerLocation)) {}

DragLockChargeController::~DragLockChargeController() {
    cancel(progressTask_);
    cancel(hideTask_);
}

DragLockChargeController& DragLockChargeController::shared() {
    static auto* controller = new DragLockChargeController(
        [](DragLockChargeModel& model) {
            return std::make_unique<DragLockChargeOverlayPanel>(
                std::make_unique<platform::ui::OverlayWindow>(platform::ui::statusWindowLevel + 2), new DragLockChargeRingView(model));
        },
        pointerOf(platform::makeSyntheticInput(), [] { return platform::ui::Screen::main().frame.size.height; }));
    return *controller;
}

DragLockChargeController::PointerLocation DragLockChargeController::pointerOf(std::shared_ptr<platform::SyntheticInput> input,
                                                                              std::function<double()> primaryHeight) {
    return [input = std::move(input), primaryHeight = std::move(primaryHeight)]() -> std::optional<platform::Point> {
        const auto location = input->pointerLocation();
        if (!location) return std::nullopt;
        return platform::ui::flippedFrame({*location, {0, 0}}, primaryHeight()).origin;
    };
}

void DragLockChargeController::cancel(Task& task) {
    if (task) task->cancel();
    task.reset();
}

void DragLockChargeController::handle(Phase phase) {
    switch (phase) {
    case Phase::started: beginCharge(); break;
    case Phase::completed: completeCharge(); break;
    case Phase::cancelled: cancelCharge(); break;
    }
}

void DragLockChargeController::makePanelIfNeeded() {
    if (!panel_) panel_ = makePanel_(model_);
}

void DragLockChargeController::centreOnPointer() {
    if (!panel_) return;
    if (const auto pointer = pointerLocation_()) panel_->centre(*pointer);
}

void DragLockChargeController::showAtPointer() {
    if (!panel_) return;
    panel_->window().orderFrontRegardless();
    centreOnPointer();
}

void DragLockChargeController::beginCharge() {
    cancel(hideTask_);
    cancel(progressTask_);
    model_.set_progress(0);
    model_.set_isFull(false);
    model_.set_flashWhiteOpacity(0);
    model_.set_displayScale(1);
    model_.set_isVisible(false);
    makePanelIfNeeded();
    startFollowTimer();
    fillStep(chargeScheduler().uptime(), false);
}

// Progress comes from the time since the press began, not from counting steps, so a late step
// never slows the fill. Reaching 1 leaves the ring open: only the engaged lock makes it solid.
void DragLockChargeController::fillStep(Duration start, bool shown) {
    const Duration elapsed = chargeScheduler().uptime() - start;
    if (!shown && elapsed >= showDelay) {
        model_.set_isVisible(true);
        showAtPointer();
        shown = true;
    }
    const double progress = std::min(elapsed / chargeDuration, 1.0);
    model_.set_progress(progress);
    if (progress >= 1) {
        progressTask_.reset();
        return;
    }
    progressTask_ = chargeScheduler().after(fillStepInterval, [this, start, shown] { fillStep(start, shown); });
}

void DragLockChargeController::startFollowTimer() {
    followTimer_ = platform::ui::FrameClock::shared().subscribe([this](Duration) { centreOnPointer(); });
}

void DragLockChargeController::completeCharge() {
    cancel(progressTask_);
    model_.set_progress(1);
    model_.set_isFull(true);
    model_.set_flashWhiteOpacity(flashOpacity);
    model_.set_displayScale(1);
    model_.set_isVisible(true);
    makePanelIfNeeded();
    showAtPointer();
    cancel(hideTask_);
    hideTask_ = chargeScheduler().after(flashDuration, [this] {
        const auto shrink = platform::ui::Animation::easeIn(0.28);
        model_.set_flashWhiteOpacity(0, shrink);
        model_.set_displayScale(shrunkScale, shrink);
        hideTask_ = chargeScheduler().after(shrinkDuration, [this] {
            hideTask_.reset();
            dismissPanel();
        });
    });
}

void DragLockChargeController::cancelCharge() {
    cancel(progressTask_);
    cancel(hideTask_);
    dismissPanel();
}

void DragLockChargeController::dismissPanel() {
    followTimer_.reset();
    model_.set_isVisible(false);
    model_.set_isFull(false);
    model_.set_flashWhiteOpacity(0);
    model_.set_displayScale(1);
    model_.set_progress(0);
    if (panel_) panel_->window().orderOut();
}

}  // namespace mireluneoverlays
