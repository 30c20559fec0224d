/*
 * Counts whole seconds down to a timeout callback that fires at most once. startCountdown
 * schedules one tick and each tick schedules the next until none are left; disappear and
 * cancelCountdown break that chain. Start, tick, cancel and timeout report through onChange_,
 * where only a tick asks for an animated ring.
 */
#include <mireluneoverlays/console/AutomationCompletionCountdownModel.h>

#include <algorithm>

namespace mireluneoverlays {

AutomationCompletionCountdownModel::AutomationCompletionCountdownModel(int totalSeconds, std::function<void()> onTimeout)
    : totalSeconds_(totalSeconds), onTimeout_(std::move(onTimeout)), remainingSeconds_(totalSeconds) {}

AutomationCompletionCountdownModel::~AutomationCompletionCountdownModel() { pendingTick_.cancel(); }

// The order of the tests matters: a countdown cancelled after it has fired reports paused, not
// fired.
AutomationCompletionCountdownModel::Phase AutomationCompletionCountdownModel::phase() const {
    if (isCountdownCancelled_) return Phase::paused;
    if (didFireTimeout_) return Phase::fired;
    if (isTicking_) return Phase::counting;
    return didAppear_ ? Phase::detached : Phase::waiting;
}

// Starting again after disappear continues with the seconds that were left, while the ring begins
// full until the next tick. With no seconds left the timeout fires at once, without a tick.
void AutomationCompletionCountdownModel::startCountdown() {
    if (isTicking_ || isCountdownCancelled_) return;
    didAppear_ = true;
    ringProgress_ = 1.0;
    changed(false);
    if (didFireTimeout_) return;
    isTicking_ = true;
    if (remainingSeconds_ < 1) {
        triggerTimeout();
        return;
    }
    scheduleTick();
}

void AutomationCompletionCountdownModel::disappear() { stopTicking(); }

void AutomationCompletionCountdownModel::cancelCountdown() {
    if (isCountdownCancelled_) return;
    stopTicking();
    isCountdownCancelled_ = true;
    changed(false);
}

void AutomationCompletionCountdownModel::scheduleTick() {
    const std::uint64_t generation = generation_;
    pendingTick_ = platform::Scheduler::shared().after(platform::Duration(1.0), [this, generation, alive = std::weak_ptr<bool>(alive_)] {
        // alive is tested first because reading generation_ needs a living model. A stop raises
        // generation_, so a tick scheduled before it is dropped even if its cancellation came too
        // late.
        if (alive.expired() || generation != generation_) return;
        tick();
    });
}

void AutomationCompletionCountdownModel::tick() {
    if (!isTicking_ || isCountdownCancelled_) return;
    remainingSeconds_ = std::max(remainingSeconds_ - 1, 0);
    // With 5 seconds in total and 4 left this gives 0.8; the lower bound of 1 avoids a division by
    // zero.
    ringProgress_ = double(remainingSeconds_) / double(std::max(totalSeconds_, 1));
    changed(true);
    if (remainingSeconds_ > 0) scheduleTick();
    else triggerTimeout();
}

void AutomationCompletionCountdownModel::stopTicking() {
    isTicking_ = false;
    ++generation_;
    pendingTick_.cancel();
    pendingTick_ = {};
}

void AutomationCompletionCountdownModel::triggerTimeout() {
    if (didFireTimeout_ || isCountdownCancelled_) return;
    didFireTimeout_ = true;
    stopTicking();
    changed(false);
    // Runs last, when the state is already settled, so a callback that hides the control finds a
    // countdown that has stopped and fired.
    if (onTimeout_) onTimeout_();
}

void AutomationCompletionCountdownModel::changed(bool ringAnimates) {
    if (onChange_) onChange_(ringAnimates);
}

}  // namespace mireluneoverlays
