#pragma once

#include <base/Fields.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace keelbase {

// When the engine store releases a loaded on-device model after a transcription; a stored setting.
struct LocalTranscriptionEngineUnloadPolicy {
    struct Never {
        friend bool operator==(const Never&, const Never&) = default;
    };
    struct Immediately {
        friend bool operator==(const Immediately&, const Immediately&) = default;
    };
    struct AfterIdle {
        std::uint64_t seconds = 0;
        friend bool operator==(const AfterIdle&, const AfterIdle&) = default;
    };

    std::variant<Never, Immediately, AfterIdle> value;

    static LocalTranscriptionEngineUnloadPolicy never() { return {Never{}}; }
    static LocalTranscriptionEngineUnloadPolicy immediately() { return {Immediately{}}; }
    static LocalTranscriptionEngineUnloadPolicy afterIdle(std::uint64_t seconds) { return {AfterIdle{seconds}}; }

    // The choices the settings page offers, in display order.
    static const std::vector<LocalTranscriptionEngineUnloadPolicy>& options();

    // The localized text shown for the policy.
    std::string displayName() const;

    friend bool operator==(const LocalTranscriptionEngineUnloadPolicy&, const LocalTranscriptionEngineUnloadPolicy&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::LocalTranscriptionEngineUnloadPolicy> {
    static constexpr std::string_view names[] = {"never", "immediately", "afterIdle"};
};

template <>
struct base::Fields<keelbase::LocalTranscriptionEngineUnloadPolicy::AfterIdle> {
    using R = keelbase::LocalTranscriptionEngineUnloadPolicy::AfterIdle;
    static constexpr std::tuple list{Field{"seconds", &R::seconds}};
};
