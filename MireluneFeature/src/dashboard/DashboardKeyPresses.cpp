#include "dashboard/DashboardKeyboard.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunestorage/StorageKeys.h>
#include <tappelin/TappelinSound.h>
#include <tappelin/TappelinSoundEffects.h>

#include <platform/KeyCodes.h>
#include <platform/SyntheticInput.h>

#include "dashboard/DashboardTasks.h"

#include <algorithm>
#include <iostream>

namespace mirelunefeature {

namespace {

using mirelunestorage::StorageKeys;

using Flags = platform::KeyCodes::Flags;
constexpr std::uint16_t deleteKeyCode = 51;
constexpr platform::Duration repeatStartDelay{0.35};
constexpr platform::Duration repeatInterval{0.016};
constexpr platform::Duration backspaceStartDelay{0.5};
constexpr platform::Duration backspaceInterval{0.08};
constexpr platform::Duration batteryRevealDuration{1.6};

platform::Duration nanoseconds(std::uint64_t count) { return platform::Duration(double(count) / 1e9); }

}  // namespace

DashboardTask DashboardKeyboard::startRepeating(platform::Duration startDelay, platform::Duration interval, platform::Duration start,
                                                std::function<bool(double)> step) {
    const DashboardTask task;
    [](QPointer<MireluneDashboardModel> self, base::LivenessWatch alive, platform::Scheduler* scheduler, platform::Duration startDelay,
       platform::Duration interval, platform::Duration start, DashboardTask task, std::function<bool(double)> step) -> QCoro::Task<void> {
        const dashboard::TiedToDashboard tie(*self, task);
        auto firstPause = dashboard::sleepUnlessCancelled(*scheduler, startDelay, task);
        if (!co_await std::move(firstPause)) co_return;
        while (self && alive && !task.isCancelled()) {
            if (!step((scheduler->uptime() - start).count())) co_return;
            auto pause = dashboard::sleepUnlessCancelled(*scheduler, interval, task);
            if (!co_await std::move(pause)) co_return;
        }
    }(QPointer<MireluneDashboardModel>(&dashboard_), liveness_.watch(), seams_.scheduler, startDelay, interval, start, task, std::move(step));
    return task;
}

const std::set<std::uint16_t>& DashboardKeyboard::modifierToggleKeyCodes() {
    static const std::set<std::uint16_t> codes{56, 60, 55, 54, 58, 61, 59};
    return codes;
}

void DashboardKeyboard::pressKey(const tappelin::KeyItem& key) {
    const std::uint16_t code = key.keyCode;
    if (code == 56 || code == 60) return dashboard_.set_isShiftActive(!dashboard_.isShiftActive());
    if (code == 55 || code == 54) return dashboard_.set_isCommandActive(!dashboard_.isCommandActive());
    if (code == 58 || code == 61) return dashboard_.set_isOptionActive(!dashboard_.isOptionActive());
    if (code == 59) return dashboard_.set_isControlActive(!dashboard_.isControlActive());
    const std::uint64_t flags = (dashboard_.isCommandActive() ? Flags::command : 0) | (dashboard_.isOptionActive() ? Flags::option : 0) |
                                (dashboard_.isShiftActive() ? Flags::shift : 0) | (dashboard_.isControlActive() ? Flags::control : 0);
    registerKeyPressHighlight(code);
    if (seams_.input) {
        platform::KeyEventDetails tagged;
        tagged.tag = MireluneDashboardModel::keyEventTag;
        seams_.input->postKeyEvent(code, true, flags, tagged);
        seams_.input->postKeyEvent(code, false, flags, tagged);
    }
    releaseKeyPressHighlight(code);
    dashboard_.set_isShiftActive(false);
    dashboard_.set_isCommandActive(false);
    dashboard_.set_isOptionActive(false);
    dashboard_.set_isControlActive(false);
}

void DashboardKeyboard::pressHighlightedKey() {
    if (const auto confirmed = dashboard_.lastTranscriptionConfirmationTime();
        confirmed && (seams_.scheduler->uptime() - *confirmed).count() < 0.5)
        return;
    if (const std::optional<tappelin::KeyItem> key = dashboard_.highlightedKey()) pressKey(*key);
}

void DashboardKeyboard::registerKeyPressHighlight(std::uint16_t keyCode) {
    if (!modifierToggleKeyCodes().contains(keyCode)) {
        const auto sound = tappelin::TappelinSounds::fromRawValue(StorageKeys.keyboardSoundEffect.read(*seams_.defaults));
        tappelin::TappelinSoundEffects::play(sound.value_or(tappelin::TappelinSound::sound1));
    }
    if (const auto fade = dashboard_.backgroundFadeTasks().find(keyCode); fade != dashboard_.backgroundFadeTasks().end()) fade->second.cancel();
    dashboard_.modify_backgroundFadeTasks([&](dashboard::TaskMap& tasks) { tasks.erase(keyCode); });
    dashboard_.modify_keyBackgroundFadingKeyCodes([&](dashboard::KeyCodes& codes) { codes.erase(keyCode); });
    dashboard_.modify_keyBackgroundLitKeyCodes([&](dashboard::KeyCodes& codes) { codes.insert(keyCode); });
    if (const auto halo = dashboard_.haloDecayTasks().find(keyCode); halo != dashboard_.haloDecayTasks().end()) halo->second.cancel();
    dashboard_.modify_haloDecayTasks([&](dashboard::TaskMap& tasks) { tasks.erase(keyCode); });
    dashboard_.modify_keyHaloIntensity([&](dashboard::HaloIntensities& halos) { halos[keyCode] = 1.0; });
    if (!StorageKeys.keyPressBurstEffect.read(*seams_.defaults)) return;
    const tappelin::ActiveKeyBurst burst{base::UUID::random(), keyCode};
    dashboard_.modify_activeKeyBursts([&](std::vector<tappelin::ActiveKeyBurst>& bursts) { bursts.push_back(burst); });
    const DashboardTask removal = startDelayed(nanoseconds(MireluneDashboardModel::burstEffectDurationNanoseconds),
                                               [this, id = burst.id] { removeBurstLayer(id); });
    dashboard_.modify_burstRemovalTasks([&](dashboard::BurstTasks& tasks) { tasks.insert_or_assign(burst.id, removal); });
}

void DashboardKeyboard::releaseKeyPressHighlight(std::uint16_t keyCode) {
    dashboard_.modify_keyBackgroundLitKeyCodes([&](dashboard::KeyCodes& codes) { codes.erase(keyCode); });
    dashboard_.modify_keyBackgroundFadingKeyCodes([&](dashboard::KeyCodes& codes) { codes.insert(keyCode); });

    if (const auto fade = dashboard_.backgroundFadeTasks().find(keyCode); fade != dashboard_.backgroundFadeTasks().end()) fade->second.cancel();
    const DashboardTask fade = startDelayed(nanoseconds(MireluneDashboardModel::backgroundFadeDurationNanoseconds), [this, keyCode] {
        dashboard_.modify_keyBackgroundFadingKeyCodes([&](dashboard::KeyCodes& codes) { codes.erase(keyCode); });
        dashboard_.modify_backgroundFadeTasks([&](dashboard::TaskMap& tasks) { tasks.erase(keyCode); });
    });
    dashboard_.modify_backgroundFadeTasks([&](dashboard::TaskMap& tasks) { tasks.insert_or_assign(keyCode, fade); });

    if (const auto halo = dashboard_.haloDecayTasks().find(keyCode); halo != dashboard_.haloDecayTasks().end()) halo->second.cancel();
    const DashboardTask halo = startDelayed(nanoseconds(MireluneDashboardModel::haloDecayDelayNanoseconds), [this, keyCode] {
        dashboard_.modify_keyHaloIntensity([&](dashboard::HaloIntensities& halos) { halos.erase(keyCode); });
        dashboard_.modify_haloDecayTasks([&](dashboard::TaskMap& tasks) { tasks.erase(keyCode); });
    });
    dashboard_.modify_haloDecayTasks([&](dashboard::TaskMap& tasks) { tasks.insert_or_assign(keyCode, halo); });
}

void DashboardKeyboard::removeBurstLayer(const base::UUID& id) {
    dashboard_.modify_activeKeyBursts([&](std::vector<tappelin::ActiveKeyBurst>& bursts) {
        std::erase_if(bursts, [&](const tappelin::ActiveKeyBurst& burst) { return burst.id == id; });
    });
    if (const auto task = dashboard_.burstRemovalTasks().find(id); task != dashboard_.burstRemovalTasks().end()) task->second.cancel();
    dashboard_.modify_burstRemovalTasks([&](dashboard::BurstTasks& tasks) { tasks.erase(id); });
}

void DashboardKeyboard::clearKeyPressFeedback() {
    for (const auto& [code, task] : dashboard_.backgroundFadeTasks()) task.cancel();
    for (const auto& [code, task] : dashboard_.haloDecayTasks()) task.cancel();
    for (const auto& [id, task] : dashboard_.burstRemovalTasks()) task.cancel();
    dashboard_.modify_backgroundFadeTasks([](dashboard::TaskMap& tasks) { tasks.clear(); });
    dashboard_.modify_haloDecayTasks([](dashboard::TaskMap& tasks) { tasks.clear(); });
    dashboard_.modify_burstRemovalTasks([](dashboard::BurstTasks& tasks) { tasks.clear(); });
    dashboard_.modify_keyBackgroundLitKeyCodes([](dashboard::KeyCodes& codes) { codes.clear(); });
    dashboard_.modify_keyBackgroundFadingKeyCodes([](dashboard::KeyCodes& codes) { codes.clear(); });
    dashboard_.modify_keyHaloIntensity([](dashboard::HaloIntensities& halos) { halos.clear(); });
    dashboard_.modify_activeKeyBursts([](std::vector<tappelin::ActiveKeyBurst>& bursts) { bursts.clear(); });
}

void DashboardKeyboard::startResizeRepeating(bool increasing) {
    if (dashboard_.resizeRepeatTask()) dashboard_.resizeRepeatTask()->cancel();
    const platform::Duration start = seams_.scheduler->uptime();
    dashboard_.set_resizeStartTime(start);
    resizeKeyboard(increasing, 45, dashboard_.isKeyboardAnimationsEnabled());
    dashboard_.set_resizeRepeatTask(startRepeating(repeatStartDelay, repeatInterval, start, [this, increasing](double t) {
        resizeKeyboard(increasing, std::min(8 * t + 1.5, 15.0), false);
        return true;
    }));
}

void DashboardKeyboard::startDirectionRepeating(keelbase::RemoteCommand direction) {
    if (dashboard_.directionRepeatTask()) dashboard_.directionRepeatTask()->cancel();
    const platform::Duration start = seams_.scheduler->uptime();
    dashboard_.set_directionStartTime(start);
    moveKeyboardPanel(direction, 50, dashboard_.isKeyboardAnimationsEnabled());
    dashboard_.set_directionRepeatTask(startRepeating(repeatStartDelay, repeatInterval, start, [this, direction](double t) {
        moveKeyboardPanel(direction, std::min(10 * t + 1.5, 25.0), false);
        return true;
    }));
}

// Ends by itself after backspaceRepeatLimit: a release lost while the remote stays connected
// must not delete the user's text without end.
void DashboardKeyboard::startBackspaceRepeating() {
    if (dashboard_.backspaceRepeatTask()) dashboard_.backspaceRepeatTask()->cancel();
    postDeleteKeyPress();
    const platform::Duration start = seams_.scheduler->uptime();
    dashboard_.set_backspaceRepeatTask(startRepeating(backspaceStartDelay, backspaceInterval, start, [this](double elapsed) {
        if (elapsed > MireluneDashboardModel::backspaceRepeatLimit) {
            std::cout << "Mirelune: backspace repeat stopped after 10 s without a release" << std::endl;
            return false;
        }
        postDeleteKeyPress();
        return true;
    }));
}

void DashboardKeyboard::stopResizeRepeating() {
    if (dashboard_.resizeRepeatTask()) dashboard_.resizeRepeatTask()->cancel();
    dashboard_.set_resizeRepeatTask(std::nullopt);
    dashboard_.set_resizeStartTime(std::nullopt);
}

void DashboardKeyboard::stopDirectionRepeating() {
    if (dashboard_.directionRepeatTask()) dashboard_.directionRepeatTask()->cancel();
    dashboard_.set_directionRepeatTask(std::nullopt);
    dashboard_.set_directionStartTime(std::nullopt);
}

void DashboardKeyboard::stopBackspaceRepeating() {
    if (dashboard_.backspaceRepeatTask()) dashboard_.backspaceRepeatTask()->cancel();
    dashboard_.set_backspaceRepeatTask(std::nullopt);
}

void DashboardKeyboard::postDeleteKeyPress() {
    if (!seams_.input) return;
    seams_.input->postKeyEvent(deleteKeyCode, true, 0);
    seams_.input->postKeyEvent(deleteKeyCode, false, 0);
}

void DashboardKeyboard::triggerBatterySequence() {
    using tappelin::BatterySequenceState;
    if (!dashboard_.isTappelinActive()) return;
    if (dashboard_.batterySequenceState() == BatterySequenceState::batteryDisplay)
        dashboard_.set_batteryShakeTrigger(dashboard_.batteryShakeTrigger() + 1);
    if (dashboard_.batterySequenceTask()) dashboard_.batterySequenceTask()->cancel();
    dashboard_.set_batterySequenceState(BatterySequenceState::batteryDisplay);
    dashboard_.set_batterySequenceTask(startDelayed(batteryRevealDuration, [this] {
        dashboard_.set_batterySequenceState(BatterySequenceState::idle);
        dashboard_.set_batteryShakeTrigger(0);
    }));
}

}  // namespace mirelunefeature
