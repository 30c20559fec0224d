#include "dashboard/keyboard/DashboardKeyboard.h"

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
    const int index = std::clamp(static_cast<int>(std::floor((1 - focusY) * count)), 0, count - 1);
    const tappelin::KeyboardRow& row = rows[static_cast<std::size_t>(index)];
    if (row.empty()) return std::nullopt;
    double total = 0;
    for (const auto& key : row) total += key.width;
    const double target = total * focusX;
    const tappelin::KeyItem* chosen = &row.back();
    double start = 0;
    for (const auto& key : row) {
        if (target >= start && target <= start + key.width) {
            chosen = &key;
            break;
        }
        start += key.width;
    }
    if (chosen->keyCode == 126) return focusY >= 1.0 / 12 ? tappelin::KeyItem("▲", 126, 1.0) : tappelin::KeyItem("▼", 125, 1.0);
    return *chosen;
}

}  // namespace

void DashboardKeyboard::handleKeyboardTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches) {
    if (!isTappelinActive()) return;
    const platform::Duration now = seams_.scheduler->uptime();
    if (touches.empty()) {
        cancelGlowFadeTask();
        set_isTouchGlowVisible(false);
        const bool isTap = touchStartTime() && touchStartPos() &&
                           (now - *touchStartTime()).count() < tapDuration && !hasMovedSignificantly() &&
                           !(seams_.isResultShown && seams_.isResultShown());
        if (isTap) pressHighlightedKey();
        set_touchStartTime(std::nullopt);
        set_touchStartPos(std::nullopt);
        set_lastTouchPos(std::nullopt);
        set_hasMovedSignificantly(false);
        return;
    }
    const platform::Point point{double(touches.front().x), double(touches.front().y)};
    if (!touchStartTime()) {
        set_touchStartTime(now);
        set_touchStartPos(point);
        set_lastTouchPos(point);
        set_hasMovedSignificantly(false);
        restartGlowFadeTask();
        return;
    }
    if (const auto last = lastTouchPos()) {
        const double dx = point.x - last->x, dy = point.y - last->y;
        if (const auto start = touchStartPos(); start && std::hypot(point.x - start->x, point.y - start->y) > tapRadius)
            set_hasMovedSignificantly(true);
        const double speed = keyboardTrackpadSpeed();
        set_keyboardFocusX(std::clamp(keyboardFocusX() + dx * speed, 0.0, 1.0));
        set_keyboardFocusY(std::clamp(keyboardFocusY() + dy * speed, 0.0, 1.0));
        set_lastTouchPos(point);
        if (std::hypot(dx, dy) > glowMovement) restartGlowFadeTask();
    } else {
        set_lastTouchPos(point);
    }
    chooseHighlightedKey();
}

void DashboardKeyboard::chooseHighlightedKey() {
    auto key = keyUnderFocus(keyboardFocusX(), keyboardFocusY());
    if (key && key != highlightedKey()) set_highlightedKey(std::move(key));
}

void DashboardKeyboard::cancelGlowFadeTask() {
    if (glowFadeTask()) glowFadeTask()->cancel();
    set_glowFadeTask(std::nullopt);
}

void DashboardKeyboard::restartGlowFadeTask() {
    cancelGlowFadeTask();
    set_isTouchGlowVisible(true);
    set_glowFadeTask(startDelayed(glowLinger, [this] { set_isTouchGlowVisible(false); }));
}

}  // namespace mirelunefeature
