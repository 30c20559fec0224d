#pragma once

#include <pellucor/RemoteButtonPhase.h>

#include <keelbase/remote/DragLockChargePhase.h>
#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>

#include <platform/Accessibility.h>
#include <platform/Clock.h>
#include <platform/Displays.h>
#include <platform/SerialQueue.h>
#include <platform/SyntheticInput.h>

#include <functional>
#include <memory>
#include <vector>

namespace pellucor {

// Turns touch frames and the select button into synthetic pointer input: one finger moves the
// pointer, two scroll, a finger sweeping along the rim scrolls vertically, select presses the
// left button, and holding it 1.0 s turns on drag lock. Every operation may be called from any
// thread and holds one lock for its whole run; the two one-shot timers fire on the controller's
// own queue "com.mirelune.gesture.select-safety" through platform::Scheduler.
class SiriRemoteGestureController {
public:
    struct Seams {
        std::shared_ptr<platform::SyntheticInput> input;
        std::shared_ptr<platform::Accessibility> accessibility;
        std::shared_ptr<platform::Displays> displays;
    };
    // Receives button-down and button-up in place of the system when present.
    using MouseEventPoster = std::function<void(platform::MouseEventType, platform::Point)>;
    // Replaces reading the pointer location when present.
    using PositionProvider = std::function<platform::Point()>;

    static constexpr double cursorScale = 1200.0;
    static constexpr double scrollScale = 200.0;
    static constexpr float circularScrollScale = 300.0f;
    static constexpr platform::Duration selectDownSafetyTimeout = platform::Duration{3.0};
    static constexpr platform::Duration dragLockLongPressDuration = platform::Duration{1.0};

    // The X11 backends.
    SiriRemoteGestureController();
    explicit SiriRemoteGestureController(Seams seams, MouseEventPoster syntheticMouseEventPoster = {},
                                         PositionProvider currentPositionProvider = {});
    // Posts nothing; a timer that fires afterwards does nothing.
    ~SiriRemoteGestureController();
    SiriRemoteGestureController(const SiriRemoteGestureController&) = delete;
    SiriRemoteGestureController& operator=(const SiriRemoteGestureController&) = delete;

    void handleTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches);
    // Acts on `select` only.
    void handleButton(keelbase::RemoteCommand command, RemoteButtonPhase phase);
    // Ends any press, drag or drag lock and cancels both timers.
    void resetButtonState();

    bool isDragging() const;
    bool isDragLocked() const;

    // Both are called with the lock held: they must return promptly and not call back in.
    // The speed multiplier of pointer moves, asked on every move; 1.0 when unset.
    void setCursorSpeedProvider(std::function<double()> provider);
    void setOnDragLockChargePhase(std::function<void(keelbase::DragLockChargePhase)> callback);

private:
    struct State;
    std::shared_ptr<State> state_;  // the timers hold it weakly
    platform::SerialQueue safetyQueue_;
};

}  // namespace pellucor
