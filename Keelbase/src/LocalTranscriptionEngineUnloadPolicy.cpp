#include <keelbase/LocalTranscriptionEngineUnloadPolicy.h>

#include "HashFeed.h"

#include <base/JsonCoding.h>
#include <base/Localizer.h>

#include <limits>

namespace keelbase {

namespace {

std::string text(std::string_view key) { return base::Localizer::string("Keelbase", key); }

// The texts that take no argument are resolved once and kept for the process.
const std::string& fixedText(std::string_view key) {
    struct Texts {
        std::string never, immediately, thirtySeconds, oneMinute, threeMinutes, fiveMinutes, tenMinutes;
    };
    static const Texts texts{
        base::formatLocalized(text("TranscriptionModelUnloadPolicy.Never"), {}),
        base::formatLocalized(text("TranscriptionModelUnloadPolicy.Immediately"), {}),
        base::formatLocalized(text("TranscriptionModelUnloadPolicy.ThirtySeconds"), {}),
        base::formatLocalized(text("TranscriptionModelUnloadPolicy.OneMinute"), {}),
        base::formatLocalized(text("TranscriptionModelUnloadPolicy.ThreeMinutes"), {}),
        base::formatLocalized(text("TranscriptionModelUnloadPolicy.FiveMinutes"), {}),
        base::formatLocalized(text("TranscriptionModelUnloadPolicy.TenMinutes"), {}),
    };
    if (key == "Never") return texts.never;
    if (key == "Immediately") return texts.immediately;
    if (key == "ThirtySeconds") return texts.thirtySeconds;
    if (key == "OneMinute") return texts.oneMinute;
    if (key == "ThreeMinutes") return texts.threeMinutes;
    if (key == "FiveMinutes") return texts.fiveMinutes;
    return texts.tenMinutes;
}

}  // namespace

const std::vector<LocalTranscriptionEngineUnloadPolicy>& LocalTranscriptionEngineUnloadPolicy::options() {
    static const std::vector<LocalTranscriptionEngineUnloadPolicy> choices{never(),        afterIdle(30),  afterIdle(60),
                                                                           afterIdle(180), afterIdle(300), afterIdle(600)};
    return choices;
}

std::string LocalTranscriptionEngineUnloadPolicy::displayName() const {
    if (std::holds_alternative<Never>(value)) return fixedText("Never");
    if (std::holds_alternative<Immediately>(value)) return fixedText("Immediately");
    const std::uint64_t seconds = std::get<AfterIdle>(value).seconds;
    switch (seconds) {
    case 30: return fixedText("ThirtySeconds");
    case 60: return fixedText("OneMinute");
    case 180: return fixedText("ThreeMinutes");
    case 300: return fixedText("FiveMinutes");
    case 600: return fixedText("TenMinutes");
    default: break;
    }
    // A count beyond the signed range cannot be shown as a signed number; it is shown in
    // seconds with its unsigned digits.
    if (seconds <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) && seconds % 60 == 0)
        return base::formatLocalized(text("TranscriptionModelUnloadPolicy.MinutesFormat"), {std::to_string(seconds / 60)});
    return base::formatLocalized(text("TranscriptionModelUnloadPolicy.SecondsFormat"), {std::to_string(seconds)});
}

void to_json(base::Json& json, const LocalTranscriptionEngineUnloadPolicy& policy) {
    if (std::holds_alternative<LocalTranscriptionEngineUnloadPolicy::Never>(policy.value)) {
        json = base::encodeCase("never");
    } else if (std::holds_alternative<LocalTranscriptionEngineUnloadPolicy::Immediately>(policy.value)) {
        json = base::encodeCase("immediately");
    } else {
        base::Json fields = base::Json::object();
        base::encodeKey(fields, "seconds", std::get<LocalTranscriptionEngineUnloadPolicy::AfterIdle>(policy.value).seconds);
        json = base::encodeCase("afterIdle", std::move(fields));
    }
}

void from_json(const base::Json& json, LocalTranscriptionEngineUnloadPolicy& policy) {
    auto decoded = base::decodeCase(json, {"never", "immediately", "afterIdle"});
    switch (decoded.index) {
    case 0: policy = LocalTranscriptionEngineUnloadPolicy::never(); break;
    case 1: policy = LocalTranscriptionEngineUnloadPolicy::immediately(); break;
    default:
        try {
            policy = LocalTranscriptionEngineUnloadPolicy::afterIdle(base::decodeKey<std::uint64_t>(decoded.payload, "seconds"));
        } catch (const base::DecodingError& error) {
            throw error.prefixed("afterIdle");
        }
        break;
    }
}

}  // namespace keelbase

std::size_t std::hash<keelbase::LocalTranscriptionEngineUnloadPolicy>::operator()(
    const keelbase::LocalTranscriptionEngineUnloadPolicy& policy) const noexcept {
    keelbase::detail::HashFeed feed;
    feed << policy.value.index();
    if (auto* idle = std::get_if<keelbase::LocalTranscriptionEngineUnloadPolicy::AfterIdle>(&policy.value)) feed << idle->seconds;
    return feed.value();
}
