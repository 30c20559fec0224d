#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>

#include <platform/EventTap.h>
#include <platform/Scheduler.h>

#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>

namespace mirelunefeature {

class MireluneDashboardModel;

// Lights the physical keyboard's keys on the on-screen keyboard while it shows: a listen-only tap
// writes the held keys, the highlight, the four modifiers, the press feedback and, for a key held
// half a second, its alternates into the dashboard. Keys the dashboard posted itself (tagged
// MireluneDashboardModel::keyEventTag) are ignored. It never holds an event back.
// Main thread; held by shared ownership, which every queued event and long-press check keeps.
class PhysicalKeyboardSync final : public std::enable_shared_from_this<PhysicalKeyboardSync> {
public:
    static constexpr std::uint64_t eventMask = platform::EventTap::maskBit(platform::TapEvent::keyDown) |
                                               platform::EventTap::maskBit(platform::TapEvent::keyUp) |
                                               platform::EventTap::maskBit(platform::TapEvent::flagsChanged);
    static constexpr platform::Duration longPressDelay{0.5};

    static std::shared_ptr<PhysicalKeyboardSync> make(platform::EventTapFactory makeEventTap, platform::Scheduler& scheduler);

    // Starts mirroring into `model`; nothing while a tap is installed. Without a tap (refused), a
    // later start tries again.
    void start(MireluneDashboardModel& model);
    // Stops mirroring and empties the held keys and the alternates; the highlight and the
    // modifiers stay as last written.
    void stop();
    bool hasEventTap() const { return eventTap != nullptr; }

    PhysicalKeyboardSync(platform::EventTapFactory makeEventTap, platform::Scheduler& scheduler);

private:
    void installEventTap();
    void handle(const platform::TapEvent& event, std::uint32_t type);
    void handleKeyDown(MireluneDashboardModel& dashboard, const platform::TapEvent& event);
    void handleKeyUp(MireluneDashboardModel& dashboard, std::uint16_t keyCode);
    void updateModifierState(std::uint64_t flags);
    void beginLongPressDetection(std::uint16_t keyCode);
    void cancelAllLongPressTasks();

    platform::EventTapFactory makeEventTap_;
    platform::Scheduler& scheduler_;
    QPointer<MireluneDashboardModel> model;
    std::unique_ptr<platform::EventTap> eventTap;
    std::map<std::uint16_t, DashboardTask> longPressTasks;
};

}  // namespace mirelunefeature
