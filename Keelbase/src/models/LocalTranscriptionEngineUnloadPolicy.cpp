/*
 * Lists the idle times after which a local engine may be unloaded and gives each policy a
 * localized name. Common policies use texts that are looked up once and cached, while other
 * durations are formatted on each call as minutes or seconds. The cache is indexed by an enum, so
 * the enum and the key table have to stay in step.
 */
#include <keelbase/models/LocalTranscriptionEngineUnloadPolicy.h>

#include <base/JsonCoding.h>
#include <base/Localizer.h>

#include <array>
#include <iterator>
#include <limits>

namespace keelbase {

namespace {

std::string text(std::string_view key) { return base::Localizer::string("Keelbase", key); }

// The position of each enumerator is its index in the key table below, so a new entry must go at
// the same place in both.
enum class FixedText { never, immediately, thirtySeconds, oneMinute, threeMinutes, fiveMinutes, tenMinutes };

// The texts that take no argument are resolved once and kept for the process.
const std::string& fixedText(FixedText which) {
    static const auto texts = [] {
        constexpr std::string_view keys[] = {
            "TranscriptionModelUnloadPolicy.Never",        "TranscriptionModelUnloadPolicy.Immediately",
            "TranscriptionModelUnloadPolicy.ThirtySeconds", "TranscriptionModelUnloadPolicy.OneMinute",
            "TranscriptionModelUnloadPolicy.ThreeMinutes",  "TranscriptionModelUnloadPolicy.FiveMinutes",
            "TranscriptionModelUnloadPolicy.TenMinutes",
        };
        std::array<std::string, std::size(keys)> resolved;
        for (std::size_t index = 0; index < resolved.size(); ++index) resolved[index] = base::formatLocalized(text(keys[index]), {});
        return resolved;
    }();
    return texts[static_cast<std::size_t>(which)];
}

}  // namespace

// The choices are never and idle waits from 30 to 600 seconds. Immediate unloading is not among
// them, although displayName can still name it.
const std::vector<LocalTranscriptionEngineUnloadPolicy>& LocalTranscriptionEngineUnloadPolicy::options() {
    static const std::vector<LocalTranscriptionEngineUnloadPolicy> choices{never(),        afterIdle(30),  afterIdle(60),
                                                                           afterIdle(180), afterIdle(300), afterIdle(600)};
    return choices;
}

std::string LocalTranscriptionEngineUnloadPolicy::displayName() const {
    if (std::holds_alternative<Never>(value)) return fixedText(FixedText::never);
    if (std::holds_alternative<Immediately>(value)) return fixedText(FixedText::immediately);
    // What is neither Never nor Immediately is taken to be AfterIdle. A further alternative would
    // need its own branch above, because std::get throws on a mismatch.
    const std::uint64_t seconds = std::get<AfterIdle>(value).seconds;
    switch (seconds) {
    case 30: return fixedText(FixedText::thirtySeconds);
    case 60: return fixedText(FixedText::oneMinute);
    case 180: return fixedText(FixedText::threeMinutes);
    case 300: return fixedText(FixedText::fiveMinutes);
    case 600: return fixedText(FixedText::tenMinutes);
    // Other whole minutes are shown as minutes, so 120 gives "2", while 90 has a remainder and
    // stays "90" in seconds. Zero divides evenly and is shown as 0 minutes.
    default: break;
    }
    // A count beyond the signed range cannot be shown as a signed number; it is shown in
    // seconds with its unsigned digits.
    if (seconds <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) && seconds % 60 == 0)
        return base::formatLocalized(text("TranscriptionModelUnloadPolicy.MinutesFormat"), {std::to_string(seconds / 60)});
    return base::formatLocalized(text("TranscriptionModelUnloadPolicy.SecondsFormat"), {std::to_string(seconds)});
}

}  // namespace keelbase
