#include <pellucor/SiriRemoteGestureController.h>

#include <pellucor/DragWindowBoundsClamper.h>

#include <platform/Scheduler.h>

#include <cmath>
#include <mutex>
#include <optional>
#include <variant>

namespace pellucor {

namespace {

using platform::MouseEventType;
using platform::Point;

constexpr float rimRadius = 0.35f;
constexpr float circularScrollAngle = 0.28f;
constexpr float cursorRadiusChange = 0.12f;
constexpr float circularScrollExitRadius = 0.28f;
constexpr float pi = 3.1415925f;
constexpr float twoPi = 6.283185f;

// One correction at most.
float wrapped(float step) {
    if (step > pi) return step - twoPi;
    if (step < -pi) return step + twoPi;
    return step;
}

// Toward zero.
std::int32_t truncated(double value) { return static_cast<std::int32_t>(value); }

namespace mode {
struct None {};
// A rim finger not yet known to be a pointer move or a circular scroll.
struct Undecided {
    float rStart;
    float thetaStart;
    float accumulatedAngle;
    std::vector<Point> bufferedDeltas;
};
struct Cursor {};
struct CircularScroll {};
struct TwoFingerScroll {};
}  // namespace mode

using GestureMode = std::variant<mode::Undecided, mode::None, mode::Cursor, mode::CircularScroll, mode::TwoFingerScroll>;

}  // namespace

struct SiriRemoteGestureController::State : std::enable_shared_from_this<State> {
    State(Seams seams, MouseEventPoster poster, PositionProvider provider, platform::QueueHandle queue)
        : input(std::move(seams.input)),
          clamper(std::move(seams.accessibility), std::move(seams.displays)),
          syntheticMouseEventPoster(std::move(poster)),
          currentPositionProvider(std::move(provider)),
          safetyQueue(std::move(queue)) {}

    std::mutex lock;
    GestureMode mode = mode::None{};
    Point lastSingleFingerPos;
    Point lastTwoFingerPos;
    float lastTheta = 0;
    bool isDragging = false;
    bool isDragLocked = false;
    std::function<double()> cursorSpeedProvider;
    std::function<void(keelbase::DragLockChargePhase)> onDragLockChargePhase;
    std::optional<platform::TimerHandle> selectDownSafetyTimer;
    bool hasOutstandingSelectDown = false;
    std::optional<platform::TimerHandle> dragLockLongPressTimer;
    bool suppressNextSelectRelease = false;
    bool isChargeInProgress = false;
    bool showChargeRingForCurrentPress = false;
    std::optional<platform::AccessibilityElement> draggedWindow;

    const std::shared_ptr<platform::SyntheticInput> input;
    const DragWindowBoundsClamper clamper;
    const MouseEventPoster syntheticMouseEventPoster;
    const PositionProvider currentPositionProvider;
    const platform::QueueHandle safetyQueue;

    void handleTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches);
    void handleSingleTouch(const keelbase::SiriRemoteTouchPoint& touch);
    void touchDown(Point p, float r, float theta);
    void moveCursor(double deltaX, double deltaY);
    Point getCurrentPosition();
    void postButton(MouseEventType type, Point location);
    void pressed(Point p);
    void released(Point p);
    void endDragLockLocked(Point p);
    void armTimer(std::optional<platform::TimerHandle>& timer, platform::Duration delay, void (State::*handler)());
    static void cancel(std::optional<platform::TimerHandle>& timer);
    void emitChargePhase(keelbase::DragLockChargePhase phase);
    void activateDragLockIfStillPressed();
    void forceSelectReleaseIfOutstanding();
    void resetButtonState();
};

void SiriRemoteGestureController::State::handleTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches) {
    if (touches.empty()) {
        mode = mode::None{};
        return;
    }
    if (touches.size() >= 3) return;
    if (touches.size() == 1) return handleSingleTouch(touches[0]);
    const float sumX = touches[0].x + touches[1].x, sumY = touches[0].y + touches[1].y;
    const Point midpoint{static_cast<double>(sumX) * 0.5, static_cast<double>(sumY) * 0.5};
    if (!std::holds_alternative<mode::TwoFingerScroll>(mode)) {
        mode = mode::TwoFingerScroll{};
        lastTwoFingerPos = midpoint;
        return;
    }
    const Point step{midpoint.x - lastTwoFingerPos.x, midpoint.y - lastTwoFingerPos.y};
    lastTwoFingerPos = midpoint;
    input->postScroll(truncated(step.y * scrollScale), truncated(step.x * -scrollScale));
}

void SiriRemoteGestureController::State::handleSingleTouch(const keelbase::SiriRemoteTouchPoint& touch) {
    const Point p{touch.x, touch.y};
    const float dx = touch.x - 0.5f, dy = touch.y - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float theta = std::atan2(dy, dx);
    if (std::holds_alternative<mode::TwoFingerScroll>(mode)) mode = mode::None{};

    if (std::holds_alternative<mode::None>(mode)) return touchDown(p, r, theta);
    if (std::holds_alternative<mode::Cursor>(mode)) {
        const Point delta{p.x - lastSingleFingerPos.x, p.y - lastSingleFingerPos.y};
        lastSingleFingerPos = p;
        return moveCursor(delta.x, delta.y);
    }
    if (std::holds_alternative<mode::CircularScroll>(mode)) {
        if (r < circularScrollExitRadius) {
            mode = mode::Cursor{};
            lastSingleFingerPos = p;
            return;
        }
        const float step = wrapped(theta - lastTheta);
        lastTheta = theta;
        input->postScroll(truncated(step * -circularScrollScale), 0);
        return;
    }
    auto& undecided = std::get<mode::Undecided>(mode);
    const float step = wrapped(theta - lastTheta);
    lastTheta = theta;
    undecided.bufferedDeltas.push_back({p.x - lastSingleFingerPos.x, p.y - lastSingleFingerPos.y});
    lastSingleFingerPos = p;
    const float accumulated = undecided.accumulatedAngle + step;
    if (std::abs(accumulated) > circularScrollAngle) {
        mode = mode::CircularScroll{};
    } else if (std::abs(r - undecided.rStart) > cursorRadiusChange) {
        const std::vector<Point> deltas = std::move(undecided.bufferedDeltas);
        mode = mode::Cursor{};
        for (const Point& delta : deltas) moveCursor(delta.x, delta.y);
    } else {
        undecided.accumulatedAngle = accumulated;
    }
}

void SiriRemoteGestureController::State::touchDown(Point p, float r, float theta) {
    lastSingleFingerPos = p;
    if (r > rimRadius) {
        mode = mode::Undecided{r, theta, 0, {}};
        lastTheta = theta;
    } else {
        mode = mode::Cursor{};
    }
}

void SiriRemoteGestureController::State::moveCursor(double deltaX, double deltaY) {
    const double speed = cursorSpeedProvider ? cursorSpeedProvider() : 1.0;
    const Point p = getCurrentPosition();
    const Point target = clamper.clampQuartzPointToScreens(
        {p.x + deltaX * cursorScale * speed, p.y - deltaY * cursorScale * speed});
    if (!input->postMouseEvent(isDragging ? MouseEventType::leftMouseDragged : MouseEventType::mouseMoved, target))
        return;
    if (!isDragging) return;
    if (!draggedWindow)
        draggedWindow = clamper.windowElement(target);
    else
        clamper.clampWindowToScreens(*draggedWindow);
}

Point SiriRemoteGestureController::State::getCurrentPosition() {
    if (currentPositionProvider) return currentPositionProvider();
    return input->pointerLocation().value_or(Point{});
}

void SiriRemoteGestureController::State::postButton(MouseEventType type, Point location) {
    if (syntheticMouseEventPoster)
        syntheticMouseEventPoster(type, location);
    else
        input->postMouseEvent(type, location);
}

void SiriRemoteGestureController::State::pressed(Point p) {
    if (isDragLocked) {
        endDragLockLocked(p);
        suppressNextSelectRelease = true;
        return;
    }
    if (hasOutstandingSelectDown) return;
    isDragging = true;
    hasOutstandingSelectDown = true;
    suppressNextSelectRelease = false;
    draggedWindow = clamper.windowElement(p);
    showChargeRingForCurrentPress = clamper.isTitleBarRegion(p);
    armTimer(dragLockLongPressTimer, dragLockLongPressDuration, &State::activateDragLockIfStillPressed);
    armTimer(selectDownSafetyTimer, selectDownSafetyTimeout, &State::forceSelectReleaseIfOutstanding);
    if (showChargeRingForCurrentPress) emitChargePhase(keelbase::DragLockChargePhase::started);
    postButton(MouseEventType::leftMouseDown, clamper.clampQuartzPointToScreens(p));
}

void SiriRemoteGestureController::State::released(Point p) {
    if (suppressNextSelectRelease) {
        suppressNextSelectRelease = false;
        return;
    }
    if (!hasOutstandingSelectDown) return;
    cancel(dragLockLongPressTimer);
    if (isDragLocked) {
        hasOutstandingSelectDown = false;
        cancel(selectDownSafetyTimer);
        return;
    }
    if (showChargeRingForCurrentPress) emitChargePhase(keelbase::DragLockChargePhase::cancelled);
    showChargeRingForCurrentPress = false;
    isDragging = false;
    hasOutstandingSelectDown = false;
    draggedWindow.reset();
    cancel(selectDownSafetyTimer);
    postButton(MouseEventType::leftMouseUp, clamper.clampQuartzPointToScreens(p));
}

void SiriRemoteGestureController::State::endDragLockLocked(Point p) {
    cancel(dragLockLongPressTimer);
    cancel(selectDownSafetyTimer);
    hasOutstandingSelectDown = false;
    isDragLocked = false;
    isDragging = false;
    showChargeRingForCurrentPress = false;
    draggedWindow.reset();
    postButton(MouseEventType::leftMouseUp, clamper.clampQuartzPointToScreens(p));
}

void SiriRemoteGestureController::State::armTimer(std::optional<platform::TimerHandle>& timer,
                                                  platform::Duration delay, void (State::*handler)()) {
    cancel(timer);
    std::weak_ptr<State> weak = weak_from_this();
    timer = platform::Scheduler::shared().after(
        delay,
        [weak, handler] {
            if (auto state = weak.lock()) (state.get()->*handler)();
        },
        safetyQueue);
}

void SiriRemoteGestureController::State::cancel(std::optional<platform::TimerHandle>& timer) {
    if (timer) timer->cancel();
    timer.reset();
}

void SiriRemoteGestureController::State::emitChargePhase(keelbase::DragLockChargePhase phase) {
    using enum keelbase::DragLockChargePhase;
    if (phase == cancelled && !isChargeInProgress) return;
    isChargeInProgress = phase == started;
    if (onDragLockChargePhase) onDragLockChargePhase(phase);
}

void SiriRemoteGestureController::State::activateDragLockIfStillPressed() {
    std::lock_guard guard(lock);
    if (!hasOutstandingSelectDown || isDragLocked) return;
    isDragLocked = true;
    isDragging = true;
    cancel(selectDownSafetyTimer);
    if (showChargeRingForCurrentPress) emitChargePhase(keelbase::DragLockChargePhase::completed);
}

void SiriRemoteGestureController::State::forceSelectReleaseIfOutstanding() {
    Point p;
    {
        std::lock_guard guard(lock);
        if (!hasOutstandingSelectDown || isDragLocked) return;
        hasOutstandingSelectDown = false;
        isDragging = false;
        if (showChargeRingForCurrentPress) emitChargePhase(keelbase::DragLockChargePhase::cancelled);
        showChargeRingForCurrentPress = false;
        draggedWindow.reset();
        cancel(dragLockLongPressTimer);
        cancel(selectDownSafetyTimer);
        p = getCurrentPosition();
    }
    postButton(MouseEventType::leftMouseUp, clamper.clampQuartzPointToScreens(p));
}

void SiriRemoteGestureController::State::resetButtonState() {
    cancel(dragLockLongPressTimer);
    cancel(selectDownSafetyTimer);
    suppressNextSelectRelease = false;
    hasOutstandingSelectDown = false;
    if (showChargeRingForCurrentPress) emitChargePhase(keelbase::DragLockChargePhase::cancelled);
    showChargeRingForCurrentPress = false;
    draggedWindow.reset();
    if (!isDragging && !isDragLocked) return;
    const Point p = getCurrentPosition();
    isDragging = false;
    isDragLocked = false;
    postButton(MouseEventType::leftMouseUp, clamper.clampQuartzPointToScreens(p));
}

SiriRemoteGestureController::SiriRemoteGestureController()
    : SiriRemoteGestureController(
          {platform::makeSyntheticInput(), platform::makeX11Accessibility(), platform::makeX11Displays()}) {}

SiriRemoteGestureController::SiriRemoteGestureController(Seams seams, MouseEventPoster syntheticMouseEventPoster,
                                                         PositionProvider currentPositionProvider)
    : safetyQueue_("com.mirelune.gesture.select-safety") {
    state_ = std::make_shared<State>(std::move(seams), std::move(syntheticMouseEventPoster),
                                     std::move(currentPositionProvider), safetyQueue_.handle());
}

SiriRemoteGestureController::~SiriRemoteGestureController() {
    std::lock_guard guard(state_->lock);
    State::cancel(state_->dragLockLongPressTimer);
    State::cancel(state_->selectDownSafetyTimer);
}

void SiriRemoteGestureController::handleTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches) {
    std::lock_guard guard(state_->lock);
    state_->handleTouches(touches);
}

void SiriRemoteGestureController::handleButton(keelbase::RemoteCommand command, RemoteButtonPhase phase) {
    if (command != keelbase::RemoteCommand::select) return;
    std::lock_guard guard(state_->lock);
    const Point p = state_->getCurrentPosition();
    if (phase == RemoteButtonPhase::released) return state_->released(p);
    state_->pressed(p);
}

void SiriRemoteGestureController::resetButtonState() {
    std::lock_guard guard(state_->lock);
    state_->resetButtonState();
}

bool SiriRemoteGestureController::isDragging() const {
    std::lock_guard guard(state_->lock);
    return state_->isDragging;
}

bool SiriRemoteGestureController::isDragLocked() const {
    std::lock_guard guard(state_->lock);
    return state_->isDragLocked;
}

void SiriRemoteGestureController::setCursorSpeedProvider(std::function<double()> provider) {
    std::lock_guard guard(state_->lock);
    state_->cursorSpeedProvider = std::move(provider);
}

void SiriRemoteGestureController::setOnDragLockChargePhase(std::function<void(keelbase::DragLockChargePhase)> callback) {
    std::lock_guard guard(state_->lock);
    state_->onDragLockChargePhase = std::move(callback);
}

}  // namespace pellucor
