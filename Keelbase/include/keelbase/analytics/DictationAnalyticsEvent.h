#pragma once

#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace keelbase {

// One finished dictation, as it is reported to usage analytics.
struct DictationAnalyticsEvent {
    // Where the audio came from; the raw values are the texts the reporter sends.
    enum class Source { siriRemote, systemMic };

    double durationSeconds = 0;
    std::string asrModel;
    Source source = Source::siriRemote;
    bool success = false;
    std::optional<std::string> failureReason;
    std::optional<int> outputWordCount;

    friend bool operator==(const DictationAnalyticsEvent&, const DictationAnalyticsEvent&) = default;
};

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::DictationAnalyticsEvent::Source> {
    using enum keelbase::DictationAnalyticsEvent::Source;
    static constexpr base::RawCase<keelbase::DictationAnalyticsEvent::Source> cases[] = {{siriRemote, "siri_remote"},
                                                                                        {systemMic, "system_mic"}};
};
