/*
 * Keeps the frame as a QRectF in an animated value and converts from and to Rect at the edges, so
 * direct and animated changes go through one value and one move notification. Frame requests are
 * logged before the value is touched, so a listener on moves() already finds the request that
 * moved the window.
 */
#include <platform/ui/testing/FakeWindowPort.h>

namespace platform::ui::testing {

namespace {

QRectF qRect(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
Rect rect(const QRectF& r) { return {{r.x(), r.y()}, {r.width(), r.height()}}; }

}  // namespace

// Starts 1 by 1 at the origin and opaque. The callback is what reports moves, so the setters need
// not notify.
FakeWindowPort::FakeWindowPort() : frame_(QRectF(0, 0, 1, 1), [this](const QRectF&) { moves_.notify(); }), alpha_(1.0) {}

Rect FakeWindowPort::frame() const { return rect(frame_.value()); }

void FakeWindowPort::setFrame(const Rect& frame) {
    frameChanges_.push_back({frame, false, 0});
    frame_.set(qRect(frame));
}

double FakeWindowPort::alpha() const { return alpha_.value(); }
void FakeWindowPort::setAlpha(double alpha) { alpha_.set(alpha); }

void FakeWindowPort::orderFrontRegardless() {
    visible_ = true;
    ++orderFrontCount_;
}

void FakeWindowPort::orderOut() {
    visible_ = false;
    ++orderOutCount_;
}

void FakeWindowPort::animateFrame(const Rect& frame, const Animation& animation, std::function<void()> completion) {
    // A curve of none is logged as not animated but keeps its duration, so it equals setFrame()'s
    // entry only when that duration is 0.
    frameChanges_.push_back({frame, animation.curve != Animation::Curve::none, animation.duration});
    frame_.animate(qRect(frame), animation, std::move(completion));
}

void FakeWindowPort::animateAlpha(double alpha, const Animation& animation, std::function<void()> completion) {
    alpha_.animate(alpha, animation, std::move(completion));
}

}  // namespace platform::ui::testing
