#pragma once

#include <keelbase/analytics/AnalyticsReporting.h>
#include <keelbase/remote/RemoteCommand.h>

#include <base/Calendar.h>
#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace mirelunefeature {

// The usage counters that the program reports about every six hours, the preference snapshots
// and the first remote connection, and the reporter that all usage events go through: one per
// process (shared()). The counting cycle lives in the user defaults, so it survives restarts.
// Nothing is counted, sent, opened or closed unless the collection gate says yes. Main thread;
// the preference observer may be called from any writing thread and only arms its debounce.
class AnalyticsUsageAggregator {
public:
    using CollectionGate = std::function<bool()>;
    using CalendarSource = std::function<base::Calendar()>;

    static constexpr double cycleLength = 21600.0;
    static constexpr double flushInterval = 900.0;
    static constexpr double preferenceDebounce = 1.0;

    // Over the standard defaults and the shared scheduler.
    static AnalyticsUsageAggregator& shared();

    // The gate defaults to the privacy switches of `defaults`, the calendar to the system's zone.
    AnalyticsUsageAggregator(platform::UserDefaults& defaults, platform::Scheduler& scheduler, CollectionGate isCollectionEnabled = {},
                             CalendarSource calendar = {});
    ~AnalyticsUsageAggregator();
    AnalyticsUsageAggregator(const AnalyticsUsageAggregator&) = delete;
    AnalyticsUsageAggregator& operator=(const AnalyticsUsageAggregator&) = delete;

    keelbase::AnalyticsReporting& reporter() const { return *reporter_; }
    // Null puts back the reporter that drops everything.
    void setReporter(std::shared_ptr<keelbase::AnalyticsReporting> reporter);

    // Once per object: the snapshots, the preference observation, the 900 s timer, a first flush
    // test, and "has_siri_remote" when a remote was ever reported.
    void start();
    bool isStarted() const { return isStarted_; }

    // Reports and closes the cycle once it is cycleLength old, or at once with `force`.
    void flushIfNeeded(bool force);

    void recordButtonPress(keelbase::RemoteCommand command);
    // Counts the moment the surface goes from no touch to touch.
    void recordTrackpadTouches(bool isActive);
    // Counts below 1 change nothing.
    void recordOutputWords(std::int64_t count);
    void recordSiriRemoteConnectedIfNeeded();

    keelbase::TappelinPreferencesAnalytics currentTappelinPreferences() const;
    keelbase::OverlayPreferencesAnalytics currentOverlayPreferences() const;

private:
    bool collecting() const { return isCollectionEnabled_(); }
    void observePreferenceChanges();
    void schedulePreferenceSnapshots();
    void sendPreferenceSnapshots();
    void scheduleFlushTimer();
    void ensureCycleStarted();
    void resetCycle(base::Date start);

    platform::UserDefaults& defaults_;
    platform::Scheduler& scheduler_;
    CollectionGate isCollectionEnabled_;
    CalendarSource calendar_;
    std::shared_ptr<keelbase::AnalyticsReporting> reporter_;
    platform::TimerHandle flushTimer_;
    std::optional<platform::UserDefaults::ObserverToken> preferenceObserver_;
    std::mutex debounceMutex_;  // the observer's writing thread and the main thread
    platform::TimerHandle preferenceDebounceTimer_;
    bool isStarted_ = false;
    bool trackpadWasActive_ = false;
};

}  // namespace mirelunefeature
