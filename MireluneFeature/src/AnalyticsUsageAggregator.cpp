/*
 * Keeps usage counts (button presses, trackpad touches, output words) in the user defaults and
 * hands them to the reporter as one aggregated event when a cycle has run its length. Because the
 * counts are stored, a cycle goes on across restarts of the program. Each counting method checks
 * the collection gate, makes sure the cycle has a start, rewrites the stored value and then tries
 * a flush; a timer does the same in quiet times. Snapshots of the keyboard and overlay preferences
 * go out at the start and, debounced, after a change. Until setReporter() is called, everything
 * goes to a no-op reporter, so it belongs before start().
 */
#include <mirelunefeature/AnalyticsUsageAggregator.h>

#include <mirelunefeature/AnalyticsUsageCounters.h>

#include <keelbase/analytics/NoOpAnalyticsReporter.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>

#include <base/RawValues.h>

#include <algorithm>
#include <string_view>

namespace mirelunefeature {

namespace {

using mirelunestorage::StorageKeys;

// The keyboard keys first, then the overlay keys: a change of any of them sends both snapshots.
bool isObservedPreference(std::string_view name) {
    // Built on the first call and then kept. A preference added to one of the two snapshots needs
    // its key here too, or a change of it waits for the next snapshot that something else causes.
    static const std::string_view names[] = {
        StorageKeys.keyboardTheme.name(),         StorageKeys.showTouchGlow.name(),
        StorageKeys.enableKeyboardAnimations.name(), StorageKeys.keyPressBurstEffect.name(),
        StorageKeys.keyboardSoundEffectsEnabled.name(), StorageKeys.simulateTyping.name(),
        StorageKeys.keyboardTrackpadSpeed.name(), StorageKeys.keyboardWidth.name(),
        StorageKeys.keyboardHaloColor.name(),     StorageKeys.overlayStyle.name(),
        StorageKeys.overlayOnAllScreens.name(),   StorageKeys.overlaySoundEffectsEnabled.name(),
        StorageKeys.showOverlayPromptName.name(), StorageKeys.showOverlayMicrophoneName.name(),
        StorageKeys.overlayGlassMode.name(),      StorageKeys.overlayLiquidGradientEnabled.name(),
        StorageKeys.transcriptionFontSize.name(), StorageKeys.panelFontSize.name(),
    };
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Shared by start() and recordSiriRemoteConnectedIfNeeded(), so that both set the same user
// property.
constexpr const char* hasSiriRemoteProperty = "has_siri_remote";

}  // namespace

AnalyticsUsageAggregator& AnalyticsUsageAggregator::shared() {
    // Never deleted, so its destructor does not run at exit, when the defaults and the scheduler
    // it uses could already be gone.
    static AnalyticsUsageAggregator* const instance =
        new AnalyticsUsageAggregator(platform::UserDefaults::standard(), platform::Scheduler::shared());
    return *instance;
}

// An empty gate falls back to the privacy setting in the same defaults, an empty calendar source
// to the current calendar. The calendar is asked for anew with each recorded output, so a change
// of it applies from the next words on.
AnalyticsUsageAggregator::AnalyticsUsageAggregator(platform::UserDefaults& defaults, platform::Scheduler& scheduler,
                                                   CollectionGate isCollectionEnabled, CalendarSource calendar)
    : defaults_(defaults),
      scheduler_(scheduler),
      isCollectionEnabled_(isCollectionEnabled ? std::move(isCollectionEnabled)
                                               : CollectionGate([&defaults] {
                                                     // The defaults are captured by reference and must
                                                     // outlive this object.
                                                     return mirelunestorage::AppPrivacySettings::isAnalyticsCollectionEnabled(defaults);
                                                 })),
      calendar_(calendar ? std::move(calendar) : CalendarSource(&base::Calendar::current)),
      reporter_(std::make_shared<keelbase::NoOpAnalyticsReporter>()) {}

AnalyticsUsageAggregator::~AnalyticsUsageAggregator() {
    // The observer goes first: a preference change reported after the timers were cancelled would
    // start the debounce timer again, with a callback into a destroyed object.
    if (preferenceObserver_) defaults_.removeObserver(*preferenceObserver_);
    flushTimer_.cancel();
    const std::lock_guard lock(debounceMutex_);
    preferenceDebounceTimer_.cancel();
}

// Null brings the no-op reporter back, so reporter_ is never null and is called without a test
// elsewhere.
void AnalyticsUsageAggregator::setReporter(std::shared_ptr<keelbase::AnalyticsReporting> reporter) {
    reporter_ = reporter ? std::move(reporter) : std::make_shared<keelbase::NoOpAnalyticsReporter>();
}

// Works once; later calls return at the first line. The cycle's start is written even while
// collection is off, whereas the snapshots and the flush are gated.
void AnalyticsUsageAggregator::start() {
    if (isStarted_) return;
    isStarted_ = true;
    ensureCycleStarted();
    if (collecting()) sendPreferenceSnapshots();
    observePreferenceChanges();
    scheduleFlushTimer();
    // Sends a cycle that ran out while the program was not running, without waiting for the timer.
    flushIfNeeded(false);
    // Not gated here: the program's reporter applies its own privacy test to user properties.
    if (StorageKeys.analyticsSiriRemoteBoundReported.read(defaults_)) reporter_->setUserProperty(hasSiriRemoteProperty, "true");
}

void AnalyticsUsageAggregator::observePreferenceChanges() {
    if (preferenceObserver_) defaults_.removeObserver(*preferenceObserver_);
    preferenceObserver_ = defaults_.addObserver([this](const std::string& name) {
        // This object's own writes of the counters pass through the same defaults; the filter
        // keeps them from causing snapshots.
        if (isObservedPreference(name)) schedulePreferenceSnapshots();
    });
}

// Every change restarts the delay, so a burst of changes ends in one pair of snapshots after the
// last of them. The lock keeps changes arriving on different threads from replacing the timer at
// the same time.
void AnalyticsUsageAggregator::schedulePreferenceSnapshots() {
    const std::lock_guard lock(debounceMutex_);
    preferenceDebounceTimer_.cancel();
    preferenceDebounceTimer_ = scheduler_.after(platform::Duration(preferenceDebounce), [this] {
        // The gate is asked when the timer fires, so collection switched off during the delay
        // stops the snapshots.
        if (collecting()) sendPreferenceSnapshots();
    });
}

void AnalyticsUsageAggregator::sendPreferenceSnapshots() {
    reporter_->recordTappelinPreferences(currentTappelinPreferences());
    reporter_->recordOverlayPreferences(currentOverlayPreferences());
}

// A one-shot timer that arms its successor each time it fires; cancelling the old one first leaves
// at most one pending.
void AnalyticsUsageAggregator::scheduleFlushTimer() {
    flushTimer_.cancel();
    flushTimer_ = scheduler_.after(platform::Duration(flushInterval), [this] {
        scheduleFlushTimer();
        flushIfNeeded(false);
    });
}

// A stored start of distantPast stands for "no cycle yet". Without a real start the elapsed time
// would be huge and the first count would be flushed at once.
void AnalyticsUsageAggregator::ensureCycleStarted() {
    if (StorageKeys.analyticsUsageCycleStartedAt.read(defaults_) == base::Date::distantPast())
        StorageKeys.analyticsUsageCycleStartedAt.write(scheduler_.now(), defaults_);
}

// Clears the four counters along with the new start; the flag for the reported remote is left
// alone, since it is not bound to a cycle.
void AnalyticsUsageAggregator::resetCycle(base::Date start) {
    StorageKeys.analyticsUsageCycleStartedAt.write(start, defaults_);
    StorageKeys.analyticsButtonPressCountsJSON.write("{}", defaults_);
    StorageKeys.analyticsTrackpadInteractionCount.write(0, defaults_);
    StorageKeys.analyticsOutputWordCount.write(0, defaults_);
    StorageKeys.analyticsOutputWordsByDayJSON.write("{}", defaults_);
}

// With force the cycle's length is not tested, but the collection gate still is. A cycle without
// any counts sends no event and yet is reset, so the next period starts now.
void AnalyticsUsageAggregator::flushIfNeeded(bool force) {
    if (!collecting()) return;
    ensureCycleStarted();
    const base::Date now = scheduler_.now();
    const double elapsed = now.secondsSince(StorageKeys.analyticsUsageCycleStartedAt.read(defaults_));
    if (!force && elapsed < cycleLength) return;

    const UsageCounts presses = decodeIntDictionary(StorageKeys.analyticsButtonPressCountsJSON.read(defaults_));
    const std::int64_t touches = StorageKeys.analyticsTrackpadInteractionCount.read(defaults_);
    const std::int64_t words = StorageKeys.analyticsOutputWordCount.read(defaults_);
    if (!presses.empty() || touches > 0 || words >= 1) {
        const UsageCounts wordsByDay = decodeIntDictionary(StorageKeys.analyticsOutputWordsByDayJSON.read(defaults_));
        reporter_->recordAggregatedRemoteUsage(aggregatedUsageEvent(elapsed, presses, touches, words, wordsByDay));
    }
    // Uses the same instant the elapsed time was measured to, so periods join without gap or
    // overlap, and comes after the report, which needs the old counts.
    resetCycle(now);
    StorageKeys.analyticsUsageLastFlushAt.write(now, defaults_);
}

void AnalyticsUsageAggregator::recordButtonPress(keelbase::RemoteCommand command) {
    if (!collecting()) return;
    ensureCycleStarted();
    UsageCounts presses = decodeIntDictionary(StorageKeys.analyticsButtonPressCountsJSON.read(defaults_));
    // A command not yet in the dictionary starts at 0, so its first press is stored as 1. Stored
    // text that cannot be decoded counts as an empty dictionary.
    ++presses[std::string(base::rawValue(command))];
    StorageKeys.analyticsButtonPressCountsJSON.write(encodeIntDictionary(presses), defaults_);
    flushIfNeeded(false);
}

// Counts the starts of touches, not the reports: false, true, true, false, true adds 2.
void AnalyticsUsageAggregator::recordTrackpadTouches(bool isActive) {
    if (isActive && !trackpadWasActive_ && collecting()) {
        ensureCycleStarted();
        StorageKeys.analyticsTrackpadInteractionCount.write(StorageKeys.analyticsTrackpadInteractionCount.read(defaults_) + 1, defaults_);
        flushIfNeeded(false);
    }
    // Remembered even while collection is off, so a touch already under way when it is switched on
    // is not counted as a new one.
    trackpadWasActive_ = isActive;
}

// Keeps a total and a count per calendar day in step: 30 and then 20 words on one day add 50 to
// both. Counts below 1 are ignored.
void AnalyticsUsageAggregator::recordOutputWords(std::int64_t count) {
    if (count < 1 || !collecting()) return;
    ensureCycleStarted();
    StorageKeys.analyticsOutputWordCount.write(StorageKeys.analyticsOutputWordCount.read(defaults_) + count, defaults_);
    UsageCounts byDay = decodeIntDictionary(StorageKeys.analyticsOutputWordsByDayJSON.read(defaults_));
    byDay[usageDayKey(scheduler_.now(), calendar_())] += count;
    StorageKeys.analyticsOutputWordsByDayJSON.write(encodeIntDictionary(byDay), defaults_);
    flushIfNeeded(false);
}

// The binding is reported once for these defaults, guarded by a stored flag, while the user
// property is set again on every call.
void AnalyticsUsageAggregator::recordSiriRemoteConnectedIfNeeded() {
    if (!collecting()) return;
    if (!StorageKeys.analyticsSiriRemoteBoundReported.read(defaults_)) {
        StorageKeys.analyticsSiriRemoteBoundReported.write(true, defaults_);
        reporter_->recordSiriRemoteBound();
    }
    reporter_->setUserProperty(hasSiriRemoteProperty, "true");
}

// Reads the values at the moment of sending, so after a debounce it carries the final state.
// Designated initialisers must follow the order of the struct's declaration; a field moved there
// has to move here.
keelbase::TappelinPreferencesAnalytics AnalyticsUsageAggregator::currentTappelinPreferences() const {
    return {
        .theme = StorageKeys.keyboardTheme.read(defaults_),
        .showTouchGlow = StorageKeys.showTouchGlow.read(defaults_),
        .animationsEnabled = StorageKeys.enableKeyboardAnimations.read(defaults_),
        .keyPressBurstEffect = StorageKeys.keyPressBurstEffect.read(defaults_),
        .soundEffectsEnabled = StorageKeys.keyboardSoundEffectsEnabled.read(defaults_),
        .simulateTyping = StorageKeys.simulateTyping.read(defaults_),
        .trackpadSpeed = StorageKeys.keyboardTrackpadSpeed.read(defaults_),
        .keyboardWidth = StorageKeys.keyboardWidth.read(defaults_),
        .haloColor = StorageKeys.keyboardHaloColor.read(defaults_),
    };
}

keelbase::OverlayPreferencesAnalytics AnalyticsUsageAggregator::currentOverlayPreferences() const {
    return {
        .style = StorageKeys.overlayStyle.read(defaults_),
        .onAllScreens = StorageKeys.overlayOnAllScreens.read(defaults_),
        .soundEffectsEnabled = StorageKeys.overlaySoundEffectsEnabled.read(defaults_),
        .showPromptName = StorageKeys.showOverlayPromptName.read(defaults_),
        .showMicrophoneName = StorageKeys.showOverlayMicrophoneName.read(defaults_),
        .glassMode = StorageKeys.overlayGlassMode.read(defaults_),
        .liquidGradientEnabled = StorageKeys.overlayLiquidGradientEnabled.read(defaults_),
        .transcriptionFontSize = StorageKeys.transcriptionFontSize.read(defaults_),
        .panelFontSize = StorageKeys.panelFontSize.read(defaults_),
    };
}

}  // namespace mirelunefeature
