#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/AnalyticsUsageAggregator.h>

#include <keelbase/history/VoiceOperationTokenizer.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/runtime/SonatraError.h>

#include <algorithm>

namespace mirelunefeature {

std::string MireluneDashboardModel::sonatraFailureMessage(const std::exception& error) {
    // Every error of the voice road carries its user text as its message.
    return error.what();
}

bool MireluneDashboardModel::isASRStageError(const std::exception& error, bool asrSucceeded) {
    if (asrSucceeded) return false;
    if (const auto* workflow = dynamic_cast<const sonatra::SonatraError*>(&error)) {
        return workflow->kind() == sonatra::SonatraError::Kind::emptyAudio ||
               workflow->kind() == sonatra::SonatraError::Kind::missingTranscriptionProvider;
    }
    return true;
}

std::optional<double> MireluneDashboardModel::voiceOperationSpeechDurationSeconds(const dashboard::Frames& frames) {
    if (frames.empty() || !(frames.front().sampleRate > 0)) return std::nullopt;
    std::int64_t samples = 0;
    for (const auto& frame : frames) samples += frame.sampleCount;
    return static_cast<double>(samples) / frames.front().sampleRate;
}

void MireluneDashboardModel::recordDictationAnalytics(std::optional<double> durationSeconds, const std::string& asrModel,
                                                      keelbase::DictationAnalyticsEvent::Source source, bool success,
                                                      std::optional<std::string> failureReason,
                                                      const std::optional<std::string>& outputText) {
    std::optional<int> wordCount;
    if (success && outputText) wordCount = static_cast<int>(std::max<std::int64_t>(0, keelbase::VoiceOperationTokenizer::wordCount(*outputText)));
    const keelbase::DictationAnalyticsEvent event{durationSeconds.value_or(0.0), asrModel, source, success, std::move(failureReason), wordCount};
    if (!mirelunestorage::AppPrivacySettings::isAnalyticsCollectionEnabled(defaults_)) return;
    AnalyticsUsageAggregator& aggregator = analyticsAggregator();
    aggregator.reporter().recordDictation(event);
    if (wordCount) aggregator.recordOutputWords(*wordCount);
}

}  // namespace mirelunefeature
