#include <mirelune/ProductAnalyticsReporter.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <base/Text.h>
#include <platform/UserDefaults.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace mirelune {

namespace {

std::string cut(const std::string& text, std::size_t length) { return base::graphemePrefix(text, length); }

std::int64_t flag(bool value) { return value ? 1 : 0; }

bool collectionEnabled(const platform::UserDefaults& defaults) {
    return mirelunestorage::AppPrivacySettings::isAnalyticsCollectionEnabled(defaults);
}

}  // namespace

ProductAnalyticsReporter::ProductAnalyticsReporter()
    : ProductAnalyticsReporter(AnalyticsSdk::shared(), platform::UserDefaults::standard()) {}

ProductAnalyticsReporter::ProductAnalyticsReporter(AnalyticsSdk& sdk, const platform::UserDefaults& defaults)
    : sdk_(sdk), defaults_(defaults) {}

bool ProductAnalyticsReporter::isEnabled() const { return collectionEnabled(defaults_); }

void ProductAnalyticsReporter::log(const std::string& name, const AnalyticsParameters& parameters) {
    if (isEnabled()) sdk_.logEvent(name, parameters);
}

void ProductAnalyticsReporter::setProperty(const std::string& name, const std::optional<std::string>& value) {
    if (isEnabled()) sdk_.setUserProperty(name, value);
}

void ProductAnalyticsReporter::recordDictation(const keelbase::DictationAnalyticsEvent& event) {
    using Source = keelbase::DictationAnalyticsEvent::Source;
    AnalyticsParameters parameters{
        {"duration_seconds", event.durationSeconds},
        {"asr_model", cut(event.asrModel, 100)},
        {"source", std::string(event.source == Source::siriRemote ? "siri_remote" : "system_mic")},
        {"success", flag(event.success)},
    };
    if (event.failureReason && !event.failureReason->empty()) parameters["failure_reason"] = cut(*event.failureReason, 100);
    if (event.outputWordCount) parameters["output_word_count"] = std::int64_t(*event.outputWordCount);
    log("dictation", parameters);
}

void ProductAnalyticsReporter::recordSiriRemoteBound() { log("siri_remote_bound", {}); }

void ProductAnalyticsReporter::recordTappelinPreferences(const keelbase::TappelinPreferencesAnalytics& preferences) {
    if (!isEnabled()) return;
    sdk_.logEvent("tappelin_preferences", {
                                              {"theme", cut(preferences.theme, 40)},
                                              {"show_touch_glow", flag(preferences.showTouchGlow)},
                                              {"animations_enabled", flag(preferences.animationsEnabled)},
                                              {"key_press_burst", flag(preferences.keyPressBurstEffect)},
                                              {"sound_effects", flag(preferences.soundEffectsEnabled)},
                                              {"simulate_typing", flag(preferences.simulateTyping)},
                                              {"trackpad_speed", preferences.trackpadSpeed},
                                              {"keyboard_width", preferences.keyboardWidth},
                                              {"halo_color", cut(preferences.haloColor, 40)},
                                          });
    sdk_.setUserProperty("tappelin_theme", cut(preferences.theme, 36));
    sdk_.setUserProperty("tappelin_simulate_typing", std::string(preferences.simulateTyping ? "true" : "false"));
}

void ProductAnalyticsReporter::recordOverlayPreferences(const keelbase::OverlayPreferencesAnalytics& preferences) {
    if (!isEnabled()) return;
    sdk_.logEvent("overlay_preferences", {
                                             {"style", cut(preferences.style, 40)},
                                             {"on_all_screens", flag(preferences.onAllScreens)},
                                             {"sound_effects", flag(preferences.soundEffectsEnabled)},
                                             {"show_prompt_name", flag(preferences.showPromptName)},
                                             {"show_mic_name", flag(preferences.showMicrophoneName)},
                                             {"glass_mode", cut(preferences.glassMode, 40)},
                                             {"liquid_gradient", flag(preferences.liquidGradientEnabled)},
                                             {"transcription_font_size", preferences.transcriptionFontSize},
                                             {"panel_font_size", preferences.panelFontSize},
                                         });
    sdk_.setUserProperty("overlay_style", cut(preferences.style, 36));
    sdk_.setUserProperty("overlay_glass_mode", cut(preferences.glassMode, 36));
}

void ProductAnalyticsReporter::recordAggregatedRemoteUsage(const keelbase::AggregatedRemoteUsageAnalyticsEvent& event) {
    AnalyticsParameters parameters{
        {"period_seconds", std::int64_t(event.periodSeconds)},
        {"trackpad_interactions", std::int64_t(event.trackpadInteractionCount)},
        {"output_word_count", std::int64_t(event.outputWordCount)},
        {"active_output_days", std::int64_t(event.activeOutputDays)},
        {"avg_words_per_day", event.averageOutputWordsPerDay},
    };
    const auto& counts = event.buttonPressCounts;
    parameters["button_press_total"] =
        std::accumulate(counts.begin(), counts.end(), std::int64_t(0), [](std::int64_t sum, const auto& entry) { return sum + entry.second; });
    std::vector<std::pair<std::string, int>> pressed;
    std::copy_if(counts.begin(), counts.end(), std::back_inserter(pressed), [](const auto& entry) { return entry.second > 0; });
    std::stable_sort(pressed.begin(), pressed.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (pressed.size() > std::size_t(maximumButtonKeys)) pressed.resize(maximumButtonKeys);
    for (const auto& [key, count] : pressed) parameters[cut("btn_" + key, 40)] = std::int64_t(count);
    log("remote_usage_aggregate", parameters);
}

void ProductAnalyticsReporter::setUserProperty(const std::string& name, const std::optional<std::string>& value) {
    setProperty(cut(name, 24), value ? std::optional(cut(*value, 36)) : std::nullopt);
}

namespace AnalyticsScreenReporter {

void recordScreen(const std::string& screenName, const std::string& screenClass) {
    recordScreen(screenName, screenClass, AnalyticsSdk::shared(), platform::UserDefaults::standard());
}

void recordScreen(const std::string& screenName, const std::string& screenClass, AnalyticsSdk& sdk,
                  const platform::UserDefaults& defaults) {
    if (!collectionEnabled(defaults)) return;
    sdk.logEvent("screen_view", {{"screen_name", screenName}, {"screen_class", screenClass}});
}

}  // namespace AnalyticsScreenReporter

namespace AnalyticsBootstrap {

bool configured() {
    static const bool value = configure(AnalyticsSdk::shared(), platform::UserDefaults::standard());
    return value;
}

bool configure(AnalyticsSdk& sdk, const platform::UserDefaults& defaults) {
    if (!sdk.configureFromResource()) return false;
    applyAnalyticsCollectionSwitches(sdk, defaults);
    return true;
}

}  // namespace AnalyticsBootstrap

}  // namespace mirelune
