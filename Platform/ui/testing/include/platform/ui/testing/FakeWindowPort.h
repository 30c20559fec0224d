/*
 * Stands in for a real window in controller tests. Most setters only store the last value given,
 * and the matching getter hands it back; the ordering calls also raise counters. Frame and alpha
 * live in animated values instead, so a test can read both where they are now and, for alpha,
 * where they are heading. Frame requests are logged as well, while alpha requests leave no
 * history. Control also runs the other way: deliver() and requestClose() call the hook and the
 * handler that the controller installed.
 */
#pragma once

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/WindowPort.h>

#include <string>
#include <vector>

namespace platform::ui::testing {

// A window that records what a controller asks of it; animations run on the frame clock, so a
// test's ManualScheduler moves them.
class FakeWindowPort final : public WindowPort {
public:
    // One request for a frame, logged when it is made, so `frame` is the one asked for and not a
    // step on the way there. Equality compares the doubles exactly, so an expected duration must
    // be the very value the controller passes.
    struct FrameChange {
        Rect frame;
        bool animated = false;
        double duration = 0;
        friend bool operator==(const FrameChange&, const FrameChange&) = default;
    };

    FakeWindowPort();

    Rect frame() const override;
    void setFrame(const Rect& frame) override;
    double alpha() const override;
    void setAlpha(double alpha) override;
    bool isVisible() const override { return visible_; }
    void orderFrontRegardless() override;
    void makeKeyAndOrderFront() override {
        // Counts as ordering front too: one call raises both orderFrontCount() and makeKeyCount()
        // by one.
        orderFrontRegardless();
        ++makeKeyCount_;
    }
    void orderOut() override;
    void animateFrame(const Rect& frame, const Animation& animation, std::function<void()> completion = {}) override;
    void animateAlpha(double alpha, const Animation& animation, std::function<void()> completion = {}) override;

    void setLevel(int level) override { level_ = level; }
    void setIgnoresMouseEvents(bool ignores) override { ignoresMouseEvents_ = ignores; }
    void setInputRegion(std::optional<std::vector<Rect>> region) override { inputRegion_ = std::move(region); }
    void setTakesKeyboardOnClick(bool takes) override { takesKeyboardOnClick_ = takes; }
    void setMovableByBackground(bool movable) override { movableByBackground_ = movable; }
    void setManagedResizing(std::optional<ManagedResizing> resizing) override { managed_ = std::move(resizing); }
    Notifier& moves() override { return moves_; }
    void setEventHook(std::function<void(const WindowEvent&)> hook) override { hook_ = std::move(hook); }
    void setCloseRequestHandler(std::function<bool()> handler) override { closeHandler_ = std::move(handler); }
    void configureTransparentHosting(QWidget* content) override { hosted_ = content; }

    // What the controller asked, in order.
    const std::vector<FrameChange>& frameChanges() const { return frameChanges_; }
    int orderFrontCount() const { return orderFrontCount_; }
    int orderOutCount() const { return orderOutCount_; }
    int makeKeyCount() const { return makeKeyCount_; }
    int level() const { return level_; }
    bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
    const std::optional<std::vector<Rect>>& inputRegion() const { return inputRegion_; }
    const std::optional<ManagedResizing>& managedResizing() const { return managed_; }
    bool takesKeyboardOnClick() const { return takesKeyboardOnClick_; }
    bool movableByBackground() const { return movableByBackground_; }
    QWidget* hosted() const { return hosted_; }
    // The alpha an animation is heading to (the current one when none runs).
    double targetAlpha() const { return alpha_.target(); }
    bool isAnimatingFrame() const { return frame_.isAnimating(); }
    // Sends an event to the hook, as the real window does before dispatch.
    void deliver(const WindowEvent& event) {
        // Calling an empty std::function throws, so without a hook the event is dropped.
        if (hook_) hook_(event);
    }
    // Asks the window to close, as the window manager does; whether it closed (ordered out).
    bool requestClose() {
        // A handler that answers false keeps the window as it is; without a handler the close goes
        // ahead. The orderOut() below is counted like the controller's own, so a handler that
        // orders the window out and then answers true raises orderOutCount() by two.
        if (closeHandler_ && !closeHandler_()) return false;
        orderOut();
        return true;
    }

private:
    AnimatedValue<QRectF> frame_;
    AnimatedValue<double> alpha_;
    bool visible_ = false;
    int level_ = statusWindowLevel;
    bool ignoresMouseEvents_ = false;
    bool takesKeyboardOnClick_ = false;
    bool movableByBackground_ = false;
    // Having no value means either that no region was set or that nullopt was passed; an empty
    // vector is a different state.
    std::optional<std::vector<Rect>> inputRegion_;
    std::optional<ManagedResizing> managed_;
    Notifier moves_;
    std::function<void(const WindowEvent&)> hook_;
    std::function<bool()> closeHandler_;
    // Only the pointer is kept: the fake neither reparents nor deletes the widget.
    QWidget* hosted_ = nullptr;
    std::vector<FrameChange> frameChanges_;
    int orderFrontCount_ = 0;
    int orderOutCount_ = 0;
    int makeKeyCount_ = 0;
};

}  // namespace platform::ui::testing
