#pragma once

#include <mireluneoverlays/DragLockChargeModel.h>
#include <mireluneoverlays/DragLockChargeOverlayPanel.h>

#include <keelbase/remote/DragLockChargePhase.h>

#include <platform/Scheduler.h>
#include <platform/ui/FrameClock.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class SyntheticInput;
}

namespace mireluneoverlays {

// Shows the charging drag lock beside the pointer: the ring fills over a second from 0.12 s into
// the press, turns solid, flashes and shrinks away when the lock engages, and vanishes at once
// when the press is abandoned. Its fill steps and fade run on platform::Scheduler::shared(); it
// follows the pointer on the frame clock. Main thread.
class DragLockChargeController {
public:
    static constexpr platform::Duration chargeDuration{1.0};
    static constexpr platform::Duration showDelay{0.12};

    using PanelFactory = std::function<std::unique_ptr<DragLockChargeOverlayPanel>(DragLockChargeModel&)>;
    // Overlay coordinates of the pointer; none when it cannot be read.
    using PointerLocation = std::function<std::optional<platform::Point>()>;

    DragLockChargeController(PanelFactory makePanel, PointerLocation pointerLocation);
    ~DragLockChargeController();
    DragLockChargeController(const DragLockChargeController&) = delete;
    DragLockChargeController& operator=(const DragLockChargeController&) = delete;

    // The one controller of the program: a real overlay window and the X pointer. Never released.
    static DragLockChargeController& shared();
    // The pointer of `input` (global, top-left) in overlay coordinates, on a primary display
    // `primaryHeight` tall.
    static PointerLocation pointerOf(std::shared_ptr<platform::SyntheticInput> input, std::function<double()> primaryHeight);

    void handle(keelbase::DragLockChargePhase phase);

    DragLockChargeModel& model() { return model_; }
    // Made on the first `started` or `completed`, then kept.
    DragLockChargeOverlayPanel* panel() const { return panel_.get(); }

private:
    using Task = std::optional<platform::TimerHandle>;

    void beginCharge();
    void completeCharge();
    void cancelCharge();
    void startFollowTimer();
    void dismissPanel();
    void makePanelIfNeeded();
    void fillStep(platform::Duration start, bool shown);
    void showAtPointer();
    void centreOnPointer();
    static void cancel(Task& task);

    DragLockChargeModel model_;
    PanelFactory makePanel_;
    PointerLocation pointerLocation_;
    std::unique_ptr<DragLockChargeOverlayPanel> panel_;
    Task progressTask_;
    Task hideTask_;
    platform::ui::FrameClock::Subscription followTimer_;
};

}  // namespace mireluneoverlays
