#pragma once

#include <platform/Scheduler.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace mireluneoverlays {

// The auto-close countdown of a finished run: one tick a second on platform::Scheduler::shared()
// while shown, `onTimeout` once when the count reaches 0, never after a pause. Main thread.
class AutomationCompletionCountdownModel {
public:
    enum class Phase { waiting, counting, fired, paused, detached };

    AutomationCompletionCountdownModel(int totalSeconds, std::function<void()> onTimeout);
    ~AutomationCompletionCountdownModel();
    AutomationCompletionCountdownModel(const AutomationCompletionCountdownModel&) = delete;
    AutomationCompletionCountdownModel& operator=(const AutomationCompletionCountdownModel&) = delete;

    // Told after every change; `ringAnimates` when the ring moves to its new value in 0.18 s.
    void setOnChange(std::function<void(bool ringAnimates)> onChange) { onChange_ = std::move(onChange); }
    void setOnTimeout(std::function<void()> onTimeout) { onTimeout_ = std::move(onTimeout); }

    // The control appeared: the ring is full again and the count goes on from where it was.
    void startCountdown();
    // The control left the hierarchy: the tick stops; the count is kept.
    void disappear();
    // The pause button: hides the control for good.
    void cancelCountdown();

    int totalSeconds() const { return totalSeconds_; }
    int remainingSeconds() const { return remainingSeconds_; }
    // The fraction the ring shows, 1 = full.
    double ringProgress() const { return ringProgress_; }
    bool didFireTimeout() const { return didFireTimeout_; }
    bool isCountdownCancelled() const { return isCountdownCancelled_; }
    bool isCounting() const { return isTicking_; }
    Phase phase() const;

private:
    void scheduleTick();
    void tick();
    void stopTicking();
    void triggerTimeout();
    void changed(bool ringAnimates);

    int totalSeconds_;
    std::function<void()> onTimeout_;
    std::function<void(bool)> onChange_;
    int remainingSeconds_;
    double ringProgress_ = 1.0;
    bool didFireTimeout_ = false;
    bool isCountdownCancelled_ = false;
    bool isTicking_ = false;
    bool didAppear_ = false;
    platform::TimerHandle pendingTick_;
    // A tick carries the generation it was scheduled in, so a stopped loop's tick does nothing.
    std::uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mireluneoverlays
