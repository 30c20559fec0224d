/*
 * Holds one loading event as a variant, so a model ID or an error message exists only in the cases
 * that carry it. The factory functions build the cases, and equality, hashing and JSON conversion
 * work on the whole phase.
 */
#pragma once

#include <base/Json.h>

#include <cstddef>
#include <string>
#include <variant>

namespace keelbase {

// The latest loading event of the on-device engine store.
struct LocalTranscriptionEnginePhase {
    struct Unloaded {
        // With no members, two of these are equal; the variant's own comparison needs this
        // operator.
        friend bool operator==(const Unloaded&, const Unloaded&) = default;
    };
    struct LoadingStarted {
        std::string modelID;
        friend bool operator==(const LoadingStarted&, const LoadingStarted&) = default;
    };
    struct LoadingCompleted {
        std::string modelID;
        friend bool operator==(const LoadingCompleted&, const LoadingCompleted&) = default;
    };
    struct LoadingFailed {
        std::string modelID;
        std::string message;
        friend bool operator==(const LoadingFailed&, const LoadingFailed&) = default;
    };

    // Unloaded comes first, which makes it the state of a default-built phase. Reordering the
    // types would change that and the variant's index.
    std::variant<Unloaded, LoadingStarted, LoadingCompleted, LoadingFailed> value;

    static LocalTranscriptionEnginePhase unloaded() { return {Unloaded{}}; }
    static LocalTranscriptionEnginePhase loadingStarted(std::string modelID) { return {LoadingStarted{std::move(modelID)}}; }
    static LocalTranscriptionEnginePhase loadingCompleted(std::string modelID) { return {LoadingCompleted{std::move(modelID)}}; }
    static LocalTranscriptionEnginePhase loadingFailed(std::string modelID, std::string message) {
        return {LoadingFailed{std::move(modelID), std::move(message)}};
    }

    // The active case is compared before its contents, so started and completed phases for the
    // same model are unequal.
    friend bool operator==(const LocalTranscriptionEnginePhase&, const LocalTranscriptionEnginePhase&) = default;
};

void to_json(base::Json& json, const LocalTranscriptionEnginePhase& phase);
void from_json(const base::Json& json, LocalTranscriptionEnginePhase& phase);

}  // namespace keelbase

template <>
struct std::hash<keelbase::LocalTranscriptionEnginePhase> {
    // Phases that compare equal must hash equal.
    std::size_t operator()(const keelbase::LocalTranscriptionEnginePhase& phase) const noexcept;
};
