#pragma once

#include <sonatra/runtime/TranscriptCleanupConfiguration.h>

#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace keelbase {
struct SonatraSettings;
}

namespace sonatra {

// The deterministic cleanup every final transcript goes through: invisible characters,
// stutters and fillers removed, dictionary terms forced into their spelling, whitespace
// normalised; then, as the stored settings say (read afresh on every call), autocorrection,
// inverse text normalisation and Chinese script conversion. Keeps no state; any thread.
class TranscriptCleanupEngine {
public:
    explicit TranscriptCleanupEngine(const platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                                     platform::Scheduler& scheduler = platform::Scheduler::shared());

    // The callbacks, when given, receive the autocorrection time in whole milliseconds and the
    // inverse text normalisation's time, each once and only when that step ran. Inverse text
    // normalisation gets "auto" without a language.
    std::string clean(std::string_view text, const TranscriptCleanupConfiguration& configuration,
                      const std::optional<std::string>& language = std::nullopt,
                      const std::function<void(std::int64_t)>& onAutocorrectDuration = {},
                      const std::function<void(platform::Duration)>& onNormalisationDuration = {}) const;

    // Builds, off the road of a request, what the first clean would build while the user waits:
    // the patterns of every step and, as `settings` turn them on, the autocorrection rules, every
    // language's normalisation tables and the Chinese conversion tables. Tens of milliseconds the
    // first time, next to nothing after; any thread.
    static void prepare(const keelbase::SonatraSettings& settings);

    // The text in the mode named by its stored form; unchanged for "none" or a name of no mode.
    static std::string convertChinese(std::string_view text, std::string_view openccMode);
    // "zh-Hans"/"zh-Hant" become "zh" for a local engine; "" becomes "auto".
    static std::string normalizeLanguageCode(std::string_view code, bool forLocalEngine);

    static const std::set<std::string, std::less<>>& fillerWords();

private:
    const platform::UserDefaults& defaults_;
    platform::Scheduler& scheduler_;
};

}  // namespace sonatra
