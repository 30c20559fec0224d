/*
 * Turns key presses on the on-screen keyboard into synthetic key events and keeps the timed
 * feedback that goes with them. A press first toggles a modifier or, for other keys, posts down
 * and up with the active modifiers, and its highlight then moves from lit to fading until a timer
 * removes it. Held actions (resize, move, backspace) act once at once and then hand a step
 * function to one shared repeat loop. Timers are kept in task slots or maps, so whoever starts a
 * new one must first cancel the one it replaces.
 */
#include "dashboard/keyboard/DashboardKeyboard.h"

#include <mirelunestorage/StorageKeys.h>
#include <tappelin/TappelinSound.h>
#include <tappelin/TappelinSoundEffects.h>

#include <platform/KeyCodes.h>
#include <platform/SyntheticInput.h>

#include "dashboard/DashboardTaskLifetime.h"

#include <algorithm>
#include <iostream>

namespace mirelunefeature {

namespace {

using mirelunestorage::StorageKeys;

using Flags = platform::KeyCodes::Flags;
constexpr std::uint16_t deleteKeyCode = 51;
// Durations are in seconds. A held resize or move waits 0.35 s, then steps about 60 times a
// second; backspace waits 0.5 s, then deletes about 12 times a second.
constexpr platform::Duration repeatStartDelay{0.35};
constexpr platform::Duration repeatInterval{0.016};
constexpr platform::Duration backspaceStartDelay{0.5};
constexpr platform::Duration backspaceInterval{0.08};
constexpr platform::Duration batteryRevealDuration{1.6};

platform::Duration nanoseconds(std::uint64_t count) { return platform::Duration(double(count) / 1e9); }

}  // namespace

// Calls `step` after `startDelay` and then after each `interval`, until it returns false, the task
// is cancelled or the keyboard is gone. `step` receives the seconds since `start`, which the
// callers take before the delay, so the first value is already about `startDelay`, not 0.
DashboardTask DashboardKeyboard::startRepeating(platform::Duration startDelay, platform::Duration interval, platform::Duration start,
                                                std::function<bool(double)> step) {
    const DashboardTask task;
    // The coroutine outlives this call, so it takes everything as parameters, which are copied
    // into its frame. Captures would live in the temporary lambda and dangle after the first
    // suspension. `alive` is tested before each step because the steps use the keyboard's `this`.
    [](base::CancellationToken lifetime, base::LivenessWatch alive, platform::Scheduler* scheduler, platform::Duration startDelay,
       platform::Duration interval, platform::Duration start, DashboardTask task, std::function<bool(double)> step) -> QCoro::Task<void> {
        const dashboard::TiedToLifetime tie(std::move(lifetime), task);
        auto firstPause = dashboard::sleepUnlessCancelled(*scheduler, startDelay, task);
        if (!co_await std::move(firstPause)) co_return;
        while (alive && !task.isCancelled()) {
            if (!step((scheduler->uptime() - start).count())) co_return;
            auto pause = dashboard::sleepUnlessCancelled(*scheduler, interval, task);
            if (!co_await std::move(pause)) co_return;
        }
    }(seams_.lifetime, liveness_.watch(), seams_.scheduler, startDelay, interval, start, task, std::move(step));
    // The loop holds a copy of this same task, so cancelling the returned one ends it.
    return task;
}

// macOS codes of both shift, command and option keys, and of one control key. Keep them in step
// with the branches in `pressKey`.
const std::set<std::uint16_t>& DashboardKeyboardConstants::modifierToggleKeyCodes() {
    static const std::set<std::uint16_t> codes{56, 60, 55, 54, 58, 61, 59};
    return codes;
}

void DashboardKeyboard::pressKey(const tappelin::KeyItem& key) {
    const std::uint16_t code = key.keyCode;
    // Modifiers latch: pressing one flips its state and returns with no event posted and no
    // highlight. Shift followed by another key therefore sends that key with the shift flag.
    if (code == 56 || code == 60) return set_isShiftActive(!isShiftActive());
    if (code == 55 || code == 54) return set_isCommandActive(!isCommandActive());
    if (code == 58 || code == 61) return set_isOptionActive(!isOptionActive());
    if (code == 59) return set_isControlActive(!isControlActive());
    const std::uint64_t flags = (isCommandActive() ? Flags::command : 0) | (isOptionActive() ? Flags::option : 0) |
                                (isShiftActive() ? Flags::shift : 0) | (isControlActive() ? Flags::control : 0);
    registerKeyPressHighlight(code);
    if (seams_.input) {
        // The tag marks these events as coming from this keyboard; the deletes of
        // `postDeleteKeyPress` go out without it.
        platform::KeyEventDetails tagged;
        tagged.tag = keyEventTag;
        seams_.input->postKeyEvent(code, true, flags, tagged);
        seams_.input->postKeyEvent(code, false, flags, tagged);
    }
    releaseKeyPressHighlight(code);
    // Latched modifiers last for one key, and are dropped even when there is no input to post to.
    set_isShiftActive(false);
    set_isCommandActive(false);
    set_isOptionActive(false);
    set_isControlActive(false);
}

void DashboardKeyboard::pressHighlightedKey() {
    // A press within half a second of the last confirmation is ignored. Confirmed at 12.0, a press
    // at 12.3 does nothing, while one at 12.5 goes through.
    if (const auto confirmed = seams_.lastResultConfirmation ? seams_.lastResultConfirmation() : std::nullopt;
        confirmed && (seams_.scheduler->uptime() - *confirmed).count() < 0.5)
        return;
    if (const std::optional<tappelin::KeyItem> key = highlightedKey()) pressKey(*key);
}

void DashboardKeyboard::registerKeyPressHighlight(std::uint16_t keyCode) {
    if (!modifierToggleKeyCodes().contains(keyCode)) {
        // A stored value that names no known sound falls back to `sound1`.
        const auto sound = tappelin::TappelinSounds::fromRawValue(StorageKeys.keyboardSoundEffect.read(*seams_.defaults));
        tappelin::TappelinSoundEffects::play(sound.value_or(tappelin::TappelinSound::sound1));
    }
    // On a quick second press the timers of the first are still pending. Left running, they would
    // remove the fading mark or the full halo that belongs to the newer press.
    if (const auto fade = backgroundFadeTasks().find(keyCode); fade != backgroundFadeTasks().end()) fade->second.cancel();
    modify_backgroundFadeTasks([&](dashboard::TaskMap& tasks) { tasks.erase(keyCode); });
    modify_keyBackgroundFadingKeyCodes([&](dashboard::KeyCodes& codes) { codes.erase(keyCode); });
    modify_keyBackgroundLitKeyCodes([&](dashboard::KeyCodes& codes) { codes.insert(keyCode); });
    if (const auto halo = haloDecayTasks().find(keyCode); halo != haloDecayTasks().end()) halo->second.cancel();
    modify_haloDecayTasks([&](dashboard::TaskMap& tasks) { tasks.erase(keyCode); });
    modify_keyHaloIntensity([&](dashboard::HaloIntensities& halos) { halos[keyCode] = 1.0; });
    // The setting governs the burst alone; sound, background and halo have been dealt with by now.
    if (!StorageKeys.keyPressBurstEffect.read(*seams_.defaults)) return;
    // Bursts are told apart by id rather than key code, as one key pressed rapidly can have
    // several showing at once.
    const tappelin::ActiveKeyBurst burst{base::UUID::random(), keyCode};
    modify_activeKeyBursts([&](std::vector<tappelin::ActiveKeyBurst>& bursts) { bursts.push_back(burst); });
    const DashboardTask removal = startDelayed(nanoseconds(burstEffectDurationNanoseconds),
                                               [this, id = burst.id] { removeBurstLayer(id); });
    modify_burstRemovalTasks([&](dashboard::BurstTasks& tasks) { tasks.insert_or_assign(burst.id, removal); });
}

// Moves the key from lit to fading and starts two independent timers, one ending the fade and one
// dropping the halo. Each removes its own map entry when it fires, so the maps hold pending timers
// only.
void DashboardKeyboard::releaseKeyPressHighlight(std::uint16_t keyCode) {
    modify_keyBackgroundLitKeyCodes([&](dashboard::KeyCodes& codes) { codes.erase(keyCode); });
    modify_keyBackgroundFadingKeyCodes([&](dashboard::KeyCodes& codes) { codes.insert(keyCode); });

    if (const auto fade = backgroundFadeTasks().find(keyCode); fade != backgroundFadeTasks().end()) fade->second.cancel();
    const DashboardTask fade = startDelayed(nanoseconds(backgroundFadeDurationNanoseconds), [this, keyCode] {
        modify_keyBackgroundFadingKeyCodes([&](dashboard::KeyCodes& codes) { codes.erase(keyCode); });
        modify_backgroundFadeTasks([&](dashboard::TaskMap& tasks) { tasks.erase(keyCode); });
    });
    modify_backgroundFadeTasks([&](dashboard::TaskMap& tasks) { tasks.insert_or_assign(keyCode, fade); });

    if (const auto halo = haloDecayTasks().find(keyCode); halo != haloDecayTasks().end()) halo->second.cancel();
    const DashboardTask halo = startDelayed(nanoseconds(haloDecayDelayNanoseconds), [this, keyCode] {
        modify_keyHaloIntensity([&](dashboard::HaloIntensities& halos) { halos.erase(keyCode); });
        modify_haloDecayTasks([&](dashboard::TaskMap& tasks) { tasks.erase(keyCode); });
    });
    modify_haloDecayTasks([&](dashboard::TaskMap& tasks) { tasks.insert_or_assign(keyCode, halo); });
}

// Runs from the burst's own timer, but also works earlier: the pending timer is then cancelled. An
// unknown id changes nothing.
void DashboardKeyboard::removeBurstLayer(const base::UUID& id) {
    modify_activeKeyBursts([&](std::vector<tappelin::ActiveKeyBurst>& bursts) {
        std::erase_if(bursts, [&](const tappelin::ActiveKeyBurst& burst) { return burst.id == id; });
    });
    if (const auto task = burstRemovalTasks().find(id); task != burstRemovalTasks().end()) task->second.cancel();
    modify_burstRemovalTasks([&](dashboard::BurstTasks& tasks) { tasks.erase(id); });
}

void DashboardKeyboard::clearKeyPressFeedback() {
    // Cancel before clearing: dropping the map entries first would lose the handles needed to stop
    // the timers.
    for (const auto& [code, task] : backgroundFadeTasks()) task.cancel();
    for (const auto& [code, task] : haloDecayTasks()) task.cancel();
    for (const auto& [id, task] : burstRemovalTasks()) task.cancel();
    modify_backgroundFadeTasks([](dashboard::TaskMap& tasks) { tasks.clear(); });
    modify_haloDecayTasks([](dashboard::TaskMap& tasks) { tasks.clear(); });
    modify_burstRemovalTasks([](dashboard::BurstTasks& tasks) { tasks.clear(); });
    modify_keyBackgroundLitKeyCodes([](dashboard::KeyCodes& codes) { codes.clear(); });
    modify_keyBackgroundFadingKeyCodes([](dashboard::KeyCodes& codes) { codes.clear(); });
    modify_keyHaloIntensity([](dashboard::HaloIntensities& halos) { halos.clear(); });
    modify_activeKeyBursts([](std::vector<tappelin::ActiveKeyBurst>& bursts) { bursts.clear(); });
}

void DashboardKeyboard::startResizeRepeating(bool increasing) {
    if (resizeRepeatTask()) resizeRepeatTask()->cancel();
    const platform::Duration start = seams_.scheduler->uptime();
    set_resizeStartTime(start);
    // The first step is large and may be animated; the repeats are small and come too quickly for
    // animation.
    resizeKeyboard(increasing, 45, isKeyboardAnimationsEnabled());
    set_resizeRepeatTask(startRepeating(repeatStartDelay, repeatInterval, start, [this, increasing](double t) {
        // Steps grow with holding time up to a cap: 8 * 0.35 + 1.5 = 4.3 at the first repeat, and
        // 15 from about 1.7 s on.
        resizeKeyboard(increasing, std::min(8 * t + 1.5, 15.0), false);
        return true;
    }));
}

void DashboardKeyboard::startDirectionRepeating(keelbase::RemoteCommand direction) {
    if (directionRepeatTask()) directionRepeatTask()->cancel();
    const platform::Duration start = seams_.scheduler->uptime();
    set_directionStartTime(start);
    moveKeyboardPanel(direction, 50, isKeyboardAnimationsEnabled());
    set_directionRepeatTask(startRepeating(repeatStartDelay, repeatInterval, start, [this, direction](double t) {
        // Same ramp, but steeper: 5 at the first repeat, reaching the cap of 25 after 2.35 s.
        moveKeyboardPanel(direction, std::min(10 * t + 1.5, 25.0), false);
        return true;
    }));
}

// Ends by itself after backspaceRepeatLimit: a release lost while the remote stays connected
// must not delete the user's text without end.
void DashboardKeyboard::startBackspaceRepeating() {
    if (backspaceRepeatTask()) backspaceRepeatTask()->cancel();
    postDeleteKeyPress();
    const platform::Duration start = seams_.scheduler->uptime();
    set_backspaceRepeatTask(startRepeating(backspaceStartDelay, backspaceInterval, start, [this](double elapsed) {
        // Returning false ends the loop, but the finished task stays in its slot until the next
        // start or stop, where cancelling it is harmless.
        if (elapsed > backspaceRepeatLimit) {
            std::cout << "Mirelune: backspace repeat stopped after 10 s without a release" << std::endl;
            return false;
        }
        postDeleteKeyPress();
        return true;
    }));
}

void DashboardKeyboard::stopResizeRepeating() {
    if (resizeRepeatTask()) resizeRepeatTask()->cancel();
    // An empty slot and an empty start time together mean that no resize is being held.
    set_resizeRepeatTask(std::nullopt);
    set_resizeStartTime(std::nullopt);
}

void DashboardKeyboard::stopDirectionRepeating() {
    if (directionRepeatTask()) directionRepeatTask()->cancel();
    set_directionRepeatTask(std::nullopt);
    set_directionStartTime(std::nullopt);
}

void DashboardKeyboard::stopBackspaceRepeating() {
    if (backspaceRepeatTask()) backspaceRepeatTask()->cancel();
    set_backspaceRepeatTask(std::nullopt);
}

// Sends no flags, so latched modifiers neither alter the deletion nor get used up by it.
void DashboardKeyboard::postDeleteKeyPress() {
    if (!seams_.input) return;
    seams_.input->postKeyEvent(deleteKeyCode, true, 0);
    seams_.input->postKeyEvent(deleteKeyCode, false, 0);
}

void DashboardKeyboard::triggerBatterySequence() {
    using tappelin::BatterySequenceState;
    if (!isTappelinActive()) return;
    // Must be checked before the state is set below, or the first call would shake too. Calls at 0
    // s and 1 s give one shake, and the display then ends at 2.6 s because the timer restarts.
    if (batterySequenceState() == BatterySequenceState::batteryDisplay)
        set_batteryShakeTrigger(batteryShakeTrigger() + 1);
    if (batterySequenceTask()) batterySequenceTask()->cancel();
    set_batterySequenceState(BatterySequenceState::batteryDisplay);
    set_batterySequenceTask(startDelayed(batteryRevealDuration, [this] {
        set_batterySequenceState(BatterySequenceState::idle);
        set_batteryShakeTrigger(0);
    }));
}

}  // namespace mirelunefeature
