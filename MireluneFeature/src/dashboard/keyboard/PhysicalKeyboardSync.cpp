#include <mirelunefeature/dashboard/PhysicalKeyboardSync.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <base/CancellationToken.h>
#include <base/Error.h>
#include <platform/KeyCodes.h>
#include <platform/ModifierKeyState.h>
#include <tappelin/KeyItemLookup.h>
#include <tappelin/KeyboardLongPressAlternates.h>

#include <QCoro/QCoroTask>

#include <iostream>

namespace mirelunefeature {

namespace {

using Flags = platform::KeyCodes::Flags;

// The keyboard's modifier state now, as event flags.
std::uint64_t currentModifierFlags() {
    std::set<std::uint16_t> down;
    for (std::uint16_t keyCode = 54; keyCode <= 62; ++keyCode)  // the modifier keys' codes
        if (platform::KeyCodes::isModifierKey(keyCode) && platform::ModifierKeyState::current().isKeyDown(keyCode)) down.insert(keyCode);
    return platform::KeyCodes::modifierFlags(down);
}

// The held key with the highest key code that the on-screen layout has.
std::optional<tappelin::KeyItem> highestHeldKey(const std::set<std::uint16_t>& held) {
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        if (auto item = tappelin::keyItem(*it)) return item;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<PhysicalKeyboardSync> PhysicalKeyboardSync::make(platform::EventTapFactory makeEventTap, platform::Scheduler& scheduler) {
    return std::make_shared<PhysicalKeyboardSync>(std::move(makeEventTap), scheduler);
}

PhysicalKeyboardSync::PhysicalKeyboardSync(platform::EventTapFactory makeEventTap, platform::Scheduler& scheduler)
    : makeEventTap_(std::move(makeEventTap)), scheduler_(scheduler) {}

void PhysicalKeyboardSync::start(MireluneDashboardModel& dashboard) {
    if (eventTap) return;
    model = &dashboard;
    updateModifierState(currentModifierFlags());
    installEventTap();
}

void PhysicalKeyboardSync::stop() {
    cancelAllLongPressTasks();
    if (eventTap) {
        eventTap->enable(false);
        eventTap.reset();
    }
    if (model) {
        model->set_physicallyPressedKeyCodes({});
        model->set_longPressKeyCode(std::nullopt);
        model->set_longPressAlternates({});
    }
    model.clear();
}

void PhysicalKeyboardSync::installEventTap() {
    const platform::EventTap::Request request{platform::EventTap::Location::hid, platform::EventTap::Placement::headInsert,
                                              platform::EventTap::Mode::listenOnly, eventMask};
    // Each event is applied in a main-thread call of its own; the tap hands it on at once.
    std::weak_ptr<PhysicalKeyboardSync> weak = weak_from_this();
    auto tap = makeEventTap_ ? makeEventTap_(request,
                                             [weak](const platform::TapEvent& event) {
                                                 if (auto self = weak.lock())
                                                     platform::postToMainThread([self, event] { self->handle(event, event.type); });
                                                 return platform::EventTap::Verdict::pass;
                                             })
                             : nullptr;
    if (!tap) {
        std::cout << "Mirelune: Failed to create physical keyboard sync tap. Accessibility permission may be missing." << std::endl;
        return;
    }
    tap->enable(true);
    eventTap = std::move(tap);
}

void PhysicalKeyboardSync::handle(const platform::TapEvent& event, std::uint32_t type) {
    if (!model || !model->isTappelinActive()) return;
    if (event.eventSourceUserData == MireluneDashboardModel::keyEventTag) return;
    switch (type) {
    case platform::TapEvent::keyDown: handleKeyDown(*model, event); break;
    case platform::TapEvent::keyUp: handleKeyUp(*model, event.keyCode); break;
    case platform::TapEvent::flagsChanged: updateModifierState(event.flags); break;
    default: break;  // the disable notices too: mirroring stays off until the next start
    }
}

void PhysicalKeyboardSync::handleKeyDown(MireluneDashboardModel& dashboard, const platform::TapEvent& event) {
    dashboard.modify_physicallyPressedKeyCodes([&](auto& held) { held.insert(event.keyCode); });
    dashboard.set_highlightedKey(tappelin::keyItem(event.keyCode));
    if (event.isAutoRepeat) return;
    dashboard.registerKeyPressHighlight(event.keyCode);
    beginLongPressDetection(event.keyCode);
}

void PhysicalKeyboardSync::handleKeyUp(MireluneDashboardModel& dashboard, std::uint16_t keyCode) {
    if (const auto pending = longPressTasks.find(keyCode); pending != longPressTasks.end()) {
        pending->second.cancel();
        longPressTasks.erase(pending);
    }
    dashboard.modify_physicallyPressedKeyCodes([&](auto& held) { held.erase(keyCode); });
    dashboard.releaseKeyPressHighlight(keyCode);
    if (dashboard.longPressKeyCode() == keyCode) {
        dashboard.set_longPressKeyCode(std::nullopt);
        dashboard.set_longPressAlternates({});
    }
    if (!dashboard.highlightedKey() || dashboard.highlightedKey()->keyCode != keyCode) return;
    dashboard.set_highlightedKey(highestHeldKey(dashboard.physicallyPressedKeyCodes()));
}

void PhysicalKeyboardSync::updateModifierState(std::uint64_t flags) {
    if (!model) return;
    MireluneDashboardModel& dashboard = *model;
    if (const bool on = (flags & Flags::shift) != 0; dashboard.isShiftActive() != on) dashboard.set_isShiftActive(on);
    if (const bool on = (flags & Flags::option) != 0; dashboard.isOptionActive() != on) dashboard.set_isOptionActive(on);
    if (const bool on = (flags & Flags::command) != 0; dashboard.isCommandActive() != on) dashboard.set_isCommandActive(on);
    if (const bool on = (flags & Flags::control) != 0; dashboard.isControlActive() != on) dashboard.set_isControlActive(on);
}

void PhysicalKeyboardSync::beginLongPressDetection(std::uint16_t keyCode) {
    if (const auto pending = longPressTasks.find(keyCode); pending != longPressTasks.end()) {
        pending->second.cancel();
        longPressTasks.erase(pending);
    }
    const DashboardTask task;
    longPressTasks.emplace(keyCode, task);
    [](std::shared_ptr<PhysicalKeyboardSync> self, std::uint16_t keyCode, DashboardTask task) -> QCoro::Task<void> {
        try {
            auto pause = self->scheduler_.sleep(longPressDelay, task.token());
            co_await std::move(pause);
        } catch (const base::CancellationError&) {
            co_return;
        }
        if (task.isCancelled() || !self->model) co_return;
        MireluneDashboardModel& dashboard = *self->model;
        if (!dashboard.physicallyPressedKeyCodes().contains(keyCode)) co_return;
        const auto alternates = tappelin::KeyboardLongPressAlternates::alternates(keyCode);
        if (!alternates || alternates->size() < 2) co_return;
        dashboard.set_longPressKeyCode(keyCode);
        dashboard.set_longPressAlternates(*alternates);
    }(shared_from_this(), keyCode, task);
}

void PhysicalKeyboardSync::cancelAllLongPressTasks() {
    for (auto& [keyCode, task] : longPressTasks) task.cancel();
    longPressTasks.clear();
}

}  // namespace mirelunefeature
