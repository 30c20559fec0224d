/*
 * Turns touches on the remote into a moving focus and key taps. A first contact is only recorded;
 * later ones shift the focus by their distance from the previous point and pick the key beneath
 * it; an empty list ends the gesture and may press the highlighted key. The gesture's progress is
 * kept in the dashboard between calls. A glow accompanies movement and fades once the finger rests
 * or lifts.
 */
#include "dashboard/DashboardKeyboard.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <tappelin/KeyItemLookup.h>

#include <platform/Scheduler.h>

#include <algorithm>
#include <cmath>

namespace mirelunefeature {

namespace {

constexpr double tapDuration = 0.35;
constexpr double tapRadius = 0.06;
constexpr double glowMovement = 0.001;
constexpr platform::Duration glowLinger{1.2};

// The key under the focus: the row by height, top row at focus 1, then the first key whose span
// (ends included) holds the focus, the row's last one when none does. The bottom row's arrow key
// is split by height into up and down.
std::optional<tappelin::KeyItem> keyUnderFocus(double focusX, double focusY) {
    const auto& rows = tappelin::keyboardLayout();
    if (rows.empty()) return std::nullopt;
    const int count = static_cast<int>(rows.size());
    // Focus 1 is the top. With six rows, a focus of 0.5 gives index 3, while 0 gives 6, which the
    // clamp brings back to the last row, 5.
    const int index = std::clamp(static_cast<int>(std::floor((1 - focusY) * count)), 0, count - 1);
    const tappelin::KeyboardRow& row = rows[static_cast<std::size_t>(index)];
    if (row.empty()) return std::nullopt;
    double total = 0;
    for (const auto& key : row) total += key.width;
    const double target = total * focusX;
    const tappelin::KeyItem* chosen = &row.back();
    double start = 0;
    for (const auto& key : row) {
        // For widths 1, 1 and 2, a focus of 0.25 gives a target of 1, on the border of the first
        // two keys; the first one wins.
        if (target >= start && target <= start + key.width) {
            chosen = &key;
            break;
        }
        start += key.width;
    }
    // With six rows the bottom one covers focus 0 to 1/6, so 1/12 is its middle.
    if (chosen->keyCode == 126) return focusY >= 1.0 / 12 ? tappelin::KeyItem("▲", 126, 1.0) : tappelin::KeyItem("▼", 125, 1.0);
    return *chosen;
}

}  // namespace

void DashboardKeyboard::handleKeyboardTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches) {
    if (!dashboard_.isTappelinActive()) return;
    const platform::Duration now = seams_.scheduler->uptime();
    if (touches.empty()) {
        cancelGlowFadeTask();
        dashboard_.set_isTouchGlowVisible(false);
        // Judged before the gesture's fields are cleared below, since it depends on them. A tap
        // presses the key highlighted earlier, because first contact does not choose one.
        const bool isTap = dashboard_.touchStartTime() && dashboard_.touchStartPos() &&
                           (now - *dashboard_.touchStartTime()).count() < tapDuration && !dashboard_.hasMovedSignificantly() &&
                           !dashboard_.transcriptionResultPresentation();
        if (isTap) pressHighlightedKey();
        dashboard_.set_touchStartTime(std::nullopt);
        dashboard_.set_touchStartPos(std::nullopt);
        dashboard_.set_lastTouchPos(std::nullopt);
        dashboard_.set_hasMovedSignificantly(false);
        return;
    }
    // Only the first touch steers; further fingers are ignored.
    const platform::Point point{double(touches.front().x), double(touches.front().y)};
    if (!dashboard_.touchStartTime()) {
        dashboard_.set_touchStartTime(now);
        dashboard_.set_touchStartPos(point);
        dashboard_.set_lastTouchPos(point);
        dashboard_.set_hasMovedSignificantly(false);
        restartGlowFadeTask();
        return;
    }
    if (const auto last = dashboard_.lastTouchPos()) {
        const double dx = point.x - last->x, dy = point.y - last->y;
        // Measured from the start of the gesture and kept once set, so a finger that strays 0.07
        // and comes back is still no tap.
        if (const auto start = dashboard_.touchStartPos(); start && std::hypot(point.x - start->x, point.y - start->y) > tapRadius)
            dashboard_.set_hasMovedSignificantly(true);
        const double speed = dashboard_.keyboardTrackpadSpeed();
        // At speed 2, a move of 0.1 takes the focus from 0.5 to 0.7.
        dashboard_.set_keyboardFocusX(std::clamp(dashboard_.keyboardFocusX() + dx * speed, 0.0, 1.0));
        dashboard_.set_keyboardFocusY(std::clamp(dashboard_.keyboardFocusY() + dy * speed, 0.0, 1.0));
        dashboard_.set_lastTouchPos(point);
        if (std::hypot(dx, dy) > glowMovement) restartGlowFadeTask();
    } else {
        // Activation clears the last point, so a finger already down sets a new reference here and
        // the focus does not jump.
        dashboard_.set_lastTouchPos(point);
    }
    chooseHighlightedKey();
}

void DashboardKeyboard::chooseHighlightedKey() {
    auto key = keyUnderFocus(dashboard_.keyboardFocusX(), dashboard_.keyboardFocusY());
    // Written only on a change, to avoid needless signals; when no key is found, the previous one
    // stays.
    if (key && key != dashboard_.highlightedKey()) dashboard_.set_highlightedKey(std::move(key));
}

void DashboardKeyboard::cancelGlowFadeTask() {
    if (dashboard_.glowFadeTask()) dashboard_.glowFadeTask()->cancel();
    dashboard_.set_glowFadeTask(std::nullopt);
}

void DashboardKeyboard::restartGlowFadeTask() {
    // The old timer must go first, or it would hide the new glow early.
    cancelGlowFadeTask();
    dashboard_.set_isTouchGlowVisible(true);
    dashboard_.set_glowFadeTask(startDelayed(glowLinger, [this] { dashboard_.set_isTouchGlowVisible(false); }));
}

}  // namespace mirelunefeature
